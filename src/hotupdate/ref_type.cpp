/*
 * Creates the module's entry object and calls its methods by name. Both public calls go through
 * Call, which looks the method up anew each time.
 */
#include "hotupdate/ref_type.h"

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "platform/script/script_class.h"

RefType::RefType(std::string fullName, const ScriptClass* type) : m_fullName(std::move(fullName)), m_type(type) {
    if (!type) return;
    try {
        m_instance = type->Instantiate();
    } catch (const std::exception& error) {
        LogSink::Error(fmt::format("type:{}\n{}", m_fullName, error.what()));
        throw;
    }
    // Without an instance the object still stands, and Call then passes null as the method's
    // object.
    if (!m_instance) LogSink::Error(fmt::format("{}: not find Constructor!", type->Name()));
}

void RefType::InvokeMethod(std::string_view name, const std::vector<Any>& arguments) {
    if (!Call("InvokeMethodReturn", name, arguments)) {
        LogSink::Error(fmt::format("type:{} field:{} not find!", m_fullName, name));
    }
}

void RefType::TryInvokeMethod(std::string_view name, const std::vector<Any>& arguments) {
    Call("TryInvokeMethodReturn", name, arguments);
}

bool RefType::Call(std::string_view caller, std::string_view name, const std::vector<Any>& arguments) {
    const Ref<ScriptMethod> method = m_type ? m_type->FindMethod(name) : nullptr;
    if (!method) return false;
    try {
        method->Invoke(m_instance.get(), arguments);
    } catch (const std::exception& error) {
        LogSink::Error(fmt::format("{} type:{} name:{}\n{}", caller, m_fullName, name, error.what()));
    }
    // This is true even after the method threw, so InvokeMethod reports a missing method, never a
    // failed one. A null class gives false for every name.
    return true;
}
