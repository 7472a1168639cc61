#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/delegate.h"
#include "platform/core/process_state.h"

class BufferStream;
class RefType;
class ScriptClass;
class ScriptDomain;

namespace reflection {
class Slot;
}

/// Starts the hot-update module and holds it, once in a process. Main thread only.
class hotMgr {
public:
    static constexpr std::string_view MODULE_RESOURCE = "resources/@dll/orvixhotfix.bytes";

    /// Loads the module, makes its entry object and calls its "Init", fills the replacement slots, and starts the
    /// classes that ask for it. A module that is missing or damaged is logged, and the game goes on without one; only
    /// an error of the entry class's constructor is thrown. `loader` is merely kept.
    static void Init(const Ref<Object>& loader = nullptr);
    /// The same, with the module's bytes from elsewhere than the resources.
    static void InitFrom(const Delegate<Bytes()>& readModule);

    /// Tells the module, empties its slots and closes it. `Init` may then run again.
    static void ReleaseAll();

    static bool IsStarted() { return s_domain != nullptr; }

    static Ref<RefType> refType;
    static std::vector<const ScriptClass*> AllTypes;  ///< The module's classes.
    static Ref<BufferStream> DllStream;
    static std::unordered_set<reflection::Slot*> Fields;  ///< The slots that the module has filled.

private:
    static void LoadModule(const Delegate<Bytes()>& readModule);
    /// Calls the static method of that name in every class marked "jov.AutoInitAndRelease".
    static void RunMarkedClasses(std::string_view methodName);
    /// Lets go of everything, without a word to the module.
    static void Close();

    static Ref<ScriptDomain> s_domain;
    static Ref<Object> s_loader;
    static const ResetHook s_reset;
};
