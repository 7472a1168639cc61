#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "presentation/ui_receiver.h"

class ScriptClass;

namespace reflection {
class ModuleObject;
}

/// The module's entry class and its one object, whose methods the game calls by name alone. An error of the module's
/// is logged and goes no further. It must not outlive the class's script domain.
class RefType : public Object, public IUiReceiver {
public:
    /// `type` is null when the module has no such class. An error of the class's constructor is logged and thrown on.
    RefType(std::string fullName, const ScriptClass* type);

    /// Null when the module has no such class.
    const ScriptClass* GetClass() const { return m_type; }
    /// Null also when the class has no constructor without parameters.
    const Ref<reflection::ModuleObject>& GetInstance() const { return m_instance; }

    /// Logs a method that is missing.
    void InvokeMethod(std::string_view name, const std::vector<Any>& arguments = {}) override;
    /// Passes over a method that is missing.
    void TryInvokeMethod(std::string_view name, const std::vector<Any>& arguments = {});

private:
    /// False when there is no such method.
    bool Call(std::string_view caller, std::string_view name, const std::vector<Any>& arguments);

    std::string m_fullName;
    const ScriptClass* m_type;
    Ref<reflection::ModuleObject> m_instance;
};
