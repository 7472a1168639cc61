#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/reflection/type.h"

namespace reflection {

/// A method of a module class, as the script runtime found it.
class ModuleMethod {
public:
    virtual ~ModuleMethod() = default;
};

/// An instance of a class of the hot-update module. The script runtime implements this.
class ModuleObject : public Object {
public:
    /// Its module class.
    TypeId DynamicType() const override = 0;

    /// Inherited ones too; of any parameter count when none is given. The instance does not count. Null for a miss.
    virtual Ref<ModuleMethod> FindMethod(std::string_view name, std::optional<std::size_t> parameterCount) = 0;

    /// Calls `method` on this object, as `Callable::Call` does. The signature and the arguments have no instance.
    virtual Box Invoke(ModuleMethod& method, const Signature& signature, Arguments arguments) = 0;
};

class Adaptor;

/// Makes the adaptors for one interface or base class of the game. tools/weave writes one for each line of
/// src/hotupdate/adaptors.txt.
struct AdaptorFactory {
    const char* name;                        ///< "IManagerAdaptor"
    const Type* adapted;                     ///< A `Class`, or `BYTES_TYPE`.
    const std::type_info* adaptorType;       ///< `IManagerAdaptor::Adaptor`
    Ref<Adaptor> (*makeEmpty)();             ///< One without a module object.
    void* (*adaptedPart)(Adaptor& adaptor);  ///< One of this factory's adaptors as the adapted type.

    Ref<Adaptor> Make(Ref<ModuleObject> instance) const;
};

/// The factories of every list, in the lists' order.
std::span<const AdaptorFactory* const> AdaptorFactories();

/// What the game holds in place of a module object: an `Object` that implements one interface or base class of the
/// game by forwarding its virtual operations. Each is looked up once, by name and parameter count, and does nothing
/// when the module class lacks it or while there is no module object. Main thread only.
///
/// A module class with several game types gets one adaptor, for its base class if it has one, and `AddFacet` for each
/// of the others. To the game they are one object: `ObjectOf` and `Share` lead from any facet to the first adaptor,
/// and `As` leads from any of them to any other.
class Adaptor {
public:
    virtual ~Adaptor() = default;

    /// Null when the object is no adaptor.
    static Adaptor* Of(const Object* object);

    const Ref<ModuleObject>& GetModuleObject() const { return Main().instance; }
    /// Methods that were looked up already stay as they were found.
    void SetModuleObject(Ref<ModuleObject> object) { Main().instance = std::move(object); }

    /// The one object that the game sees.
    Object& WholeObject() const { return Main().m_object; }

    /// Makes the object implement one more interface, unless it does already.
    void AddFacet(const AdaptorFactory& factory);

    /// This object as `type`, whichever adaptor implements that; null when none does.
    void* PartOfType(const Type& type) const;

    /// Declared at namespace scope by generated code.
    class Registration {
    public:
        explicit Registration(std::span<const AdaptorFactory> factories);
    };

protected:
    /// One forwarded operation's lookup.
    struct MethodCache {
        Ref<ModuleMethod> method;
        bool got = false;
    };

    Adaptor(Object& object, const AdaptorFactory& factory) : m_object(object), m_factory(factory) {}

    /// Whether the module object has the method.
    bool LookUpModuleMethod(MethodCache& cache, const char* name, std::size_t parameterCount) const;
    /// Gives the result as `Signature::Run` does.
    Box CallModuleMethod(const MethodCache& cache, const Signature& signature, Arguments arguments) const;

    TypeId ModuleOrAdaptorType() const;
    void* PartOfNativeType(const std::type_info& type) const;

private:
    Adaptor& Main() const { return *m_main; }

    Ref<ModuleObject> instance;  ///< Only the main adaptor's is used.
    Object& m_object;
    const AdaptorFactory& m_factory;
    Adaptor* m_main = this;
    std::vector<Ref<Adaptor>> m_facets;
};

}  // namespace reflection
