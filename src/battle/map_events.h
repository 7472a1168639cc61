#pragma once

#include <cstdint>

#include "platform/core/any.h"
#include "platform/core/signal.h"

namespace OrvixLogic {

/// Why the battle changes its map.
enum class EMapChangedType : std::int32_t {
    Init,
    Reborn,
    SeasonReborn,
    InWorldBoss,
    OutWorldBoss,
    InCycleChallenge,
    OutCycleChallenge,
};

/// What the map manager announces to the managers that follow its changes. The game manager and the entity manager
/// find it in the login's managers through this interface.
class IMapEvents {
public:
    virtual ~IMapEvents() = default;

    /// Just before a map's scene is built: the change and the map's id.
    virtual Signal<EMapChangedType, int>& PreLoadMapEvent() = 0;
    /// When a switch begins: the change and its payload record, or nothing.
    virtual Signal<EMapChangedType, Any>& MapChangingEvent() = 0;
};

}  // namespace OrvixLogic
