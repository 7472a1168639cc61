#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/delegate.h"
#include "platform/script/script_class.h"
#include "platform/script/script_error.h"

/// One interpreter with at most one module, which reaches the game through the reflection registry; docs/module.md
/// tells how that looks from the module. Set it up and free it on the main thread.
///
/// Freeing the domain closes the interpreter. Delegates, adaptors and routines of the module that the game still
/// holds do nothing from then on.
class ScriptDomain {
public:
    static std::unique_ptr<ScriptDomain> Create();
    virtual ~ScriptDomain() = default;

    /// Lets module code mark its classes and methods with an attribute of this full name.
    virtual void RegisterAttribute(std::string fullName) = 0;

    /// Lets module classes implement the factory's interface, or derive from its class.
    virtual void RegisterAdaptor(const reflection::AdaptorFactory& factory) = 0;

    /// Lets a function of the module serve as a `Routine`.
    virtual void RegisterRoutineAdaptor() = 0;

    /// Lets a function of the module serve as a delegate of this type. Registering it again changes nothing.
    virtual void RegisterDelegateType(TypeId delegateType) = 0;

    template <class Signature>
    void RegisterDelegateKind() {
        RegisterDelegateType(TypeId::Of<Delegate<Signature>>());
    }

    /// Runs the module's files, which declare its classes. Throws `ScriptError`, and then has no classes.
    virtual void LoadModule(ByteView module) = 0;

    /// In the order of their declarations.
    virtual std::vector<const ScriptClass*> Classes() const = 0;
};
