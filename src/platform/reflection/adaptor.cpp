/*
 * Lets one module object stand in for several game types. Registrations fill a process-wide list
 * of factories, and a factory makes an empty adaptor before giving it the module object. Adaptors
 * for further types become facets of the main one, whose module object and facet list serve them
 * all. CallModuleMethod needs a cache in which LookUpModuleMethod has found a method.
 */
#include "platform/reflection/adaptor.h"

#include "platform/reflection/foreign_call.h"
#include "platform/reflection/registry.h"

namespace reflection {
namespace {

// The list is built on first use, so registrations at namespace scope can run in any order across
// source files.
std::vector<const AdaptorFactory*>& RegisteredFactories() {
    static std::vector<const AdaptorFactory*> factories;
    return factories;
}

/// One call of a module method. It holds the object and the method, whatever the call does to the adaptor.
class MethodCall final : public Callable {
public:
    MethodCall(Ref<ModuleObject> object, Ref<ModuleMethod> method)
        : m_object(std::move(object)), m_method(std::move(method)) {}

    Box Call(const Signature& signature, Arguments arguments) override {
        return m_object->Invoke(*m_method, signature, arguments);
    }

private:
    Ref<ModuleObject> m_object;
    Ref<ModuleMethod> m_method;
};

}  // namespace

Ref<Adaptor> AdaptorFactory::Make(Ref<ModuleObject> instance) const {
    Ref<Adaptor> adaptor = makeEmpty();
    adaptor->SetModuleObject(std::move(instance));
    return adaptor;
}

std::span<const AdaptorFactory* const> AdaptorFactories() {
    return RegisteredFactories();
}

// Only addresses are stored, so the factories must live as long as the list.
Adaptor::Registration::Registration(std::span<const AdaptorFactory> factories) {
    for (const AdaptorFactory& factory : factories) {
        RegisteredFactories().push_back(&factory);
    }
}

Adaptor* Adaptor::Of(const Object* object) {
    return dynamic_cast<Adaptor*>(const_cast<Object*>(object));
}

void Adaptor::AddFacet(const AdaptorFactory& factory) {
    if (PartOfType(*factory.adapted)) return;
    Ref<Adaptor> facet = factory.makeEmpty();
    // Also when called on a facet, this links straight to the main adaptor, so `Main()` is one
    // step from anywhere.
    facet->m_main = m_main;
    Main().m_facets.push_back(std::move(facet));
}

void* Adaptor::PartOfType(const Type& type) const {
    const auto partOf = [&type](Adaptor& adaptor) -> void* {
        // The exact match comes first because `adapted` may be `BYTES_TYPE`, which has no cast.
        // The cast below also finds other types that the adaptor's object derives from.
        if (adaptor.m_factory.adapted == &type) return adaptor.m_factory.adaptedPart(adaptor);
        const bool castable = type.IsClassOrStruct() && type.As<Class>().castObject;
        return castable ? type.As<Class>().castObject(&adaptor.m_object) : nullptr;
    };
    if (void* part = partOf(Main())) return part;
    for (const Ref<Adaptor>& facet : Main().m_facets) {
        if (void* part = partOf(*facet)) return part;
    }
    return nullptr;
}

void* Adaptor::PartOfNativeType(const std::type_info& type) const {
    if (Main().m_facets.empty()) return nullptr;
    const Type* described = FindType(TypeId(type));
    return described ? PartOfType(*described) : nullptr;
}

bool Adaptor::LookUpModuleMethod(MethodCache& cache, const char* name, std::size_t parameterCount) const {
    const Ref<ModuleObject>& object = GetModuleObject();
    if (!object) return false;
    // A miss is cached too, as `got` with a null method, so the search is not repeated. Without a
    // module object the cache stays untouched, and one set later is still searched.
    if (!cache.got) cache = {object->FindMethod(name, parameterCount), true};
    return cache.method != nullptr;
}

Box Adaptor::CallModuleMethod(const MethodCache& cache, const Signature& signature, Arguments arguments) const {
    MethodCall call(GetModuleObject(), cache.method);
    return CallKeepingResult(call, signature, arguments);
}

TypeId Adaptor::ModuleOrAdaptorType() const {
    return GetModuleObject() ? GetModuleObject()->DynamicType() : TypeId(*m_factory.adaptorType);
}

}  // namespace reflection
