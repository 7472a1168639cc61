#include "platform/script/script_class.h"

#include <algorithm>

std::string ScriptType::FullName() const {
    if (module) return module->fullName;
    return game ? game->name : "";
}

Ref<ScriptMethod> ScriptClass::FindMethod(std::string_view name, std::optional<std::size_t> parameterCount) const {
    for (const Ref<ScriptMethod>& method : methods) {
        if (method->name == name && (!parameterCount || method->Takes(*parameterCount))) return method;
    }
    return base ? base->FindMethod(name, parameterCount) : nullptr;
}

const ScriptField* ScriptClass::FindField(std::string_view name) const {
    const auto field = std::ranges::find(fields, name, &ScriptField::name);
    return field == fields.end() ? nullptr : &*field;
}

std::string ScriptClass::Name() const {
    return fullName.substr(fullName.find_last_of("./") + 1);
}
