#pragma once

#include <string>

class ScriptDomain;

namespace OrvixLogic {

/// What the game tells the script runtime at start-up: the entry class, and what module code may stand in for.
class OrvixAdaptor {
public:
    static inline const std::string entryClass = "OrvixHot.OrvixHotFixApp";

    /// One factory for each line of adaptors.txt, in its order.
    static void RegisterAdaptors(ScriptDomain& domain);

    /// The game's own list of the delegates that a module function may serve as.
    static void RegisterDelegates(ScriptDomain& domain);
    /// Those that occur in any declaration of the game.
    static void RegisterDeclaredDelegates(ScriptDomain& domain);
    /// Those that any module may need.
    static void RegisterGeneralDelegates(ScriptDomain& domain);
};

}  // namespace OrvixLogic
