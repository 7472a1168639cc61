#pragma once

#include "platform/script/script_class.h"

namespace detail {

/// What fills a replacement slot: the module's method, and the form in which it takes its arguments.
class DelegateBridge final : public reflection::Callable {
public:
    DelegateBridge(Ref<ScriptMethod> method, reflection::SlotForm form) : m_method(std::move(method)), m_form(form) {}

    reflection::Box Call(const reflection::Signature& signature, reflection::Arguments arguments) override {
        return m_method->CallAsReplacement(signature, arguments, m_form);
    }

private:
    Ref<ScriptMethod> m_method;
    reflection::SlotForm m_form;
};

}  // namespace detail
