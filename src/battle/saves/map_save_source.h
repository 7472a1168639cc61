#pragma once

#include <string_view>

#include "battle/map_events.h"
#include "platform/core/any.h"
#include "platform/core/signal.h"
#include "platform/math/vector.h"
#include "platform/text/date_time.h"

namespace OrvixLogic {

/// What the save store reads of the map manager, which implements it under the same names as in its own interface.
/// The store finds it among the login's managers.
class IMapSaveSource {
public:
    virtual ~IMapSaveSource() = default;

    /// When the current map began, on the server's clock.
    virtual DateTime MapStartTime() const = 0;
    /// The current map's named point; the zero vector for an unknown name.
    virtual Vector3 GetCustomLocation(std::string_view name) const = 0;
    /// A map switch has finished: the change and its payload record, or nothing.
    virtual Signal<EMapChangedType, Any>& MapChangeFinishEvent() = 0;
};

}  // namespace OrvixLogic
