/*
 * Lets a test build a module object out of lambdas: Define stores a body under a name, FindMethod
 * hands it out, and Invoke unpacks the arguments and runs it.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/any.h"
#include "platform/reflection/adaptor.h"

/// Stands for an object of the module that listens on the event bus. Its methods are lambdas.
class FakeListener : public reflection::ModuleObject {
public:
    using Body = std::function<void(const std::vector<Any>& args)>;

    void Define(const std::string& name, Body body) { m_methods[name] = std::make_shared<Method>(std::move(body)); }

    // This name appears in the log lines that the event tests expect.
    TypeId DynamicType() const override { return TypeId::OfModuleClass("Hot.Listener"); }

    // The parameter count is ignored, and an unknown name gives null.
    Ref<reflection::ModuleMethod> FindMethod(std::string_view name, std::optional<std::size_t>) override {
        return m_methods[std::string(name)];
    }

    reflection::Box Invoke(reflection::ModuleMethod& method, const reflection::Signature& signature,
                           reflection::Arguments arguments) override {
        std::vector<Any> args;
        args.reserve(signature.parameters.size());
        for (std::size_t i = 0; i < signature.parameters.size(); ++i) {
            args.push_back(*static_cast<Any*>(arguments[i]));
        }
        // The cast relies on the method having come from FindMethod, which returns nothing but
        // this class's own Method type.
        static_cast<Method&>(method).body(args);
        return std::make_shared<Any>();
    }

private:
    struct Method : reflection::ModuleMethod {
        explicit Method(Body body) : body(std::move(body)) {}
        Body body;
    };

    std::map<std::string, Ref<Method>> m_methods;
};
