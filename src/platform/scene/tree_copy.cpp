/*
 * Copies trees of objects into new templates, with references between the copied objects pointing
 * at the copies. `TreeCopy` first builds all objects and components and notes which copy belongs
 * to which original. `Finish` then sends each pair through `FieldCopier`, which needs that
 * complete map to redirect references. A failure at any point destroys what was built.
 */
#include "platform/scene/tree_copy.h"

#include <stdexcept>
#include <unordered_map>
#include <variant>

#include "platform/core/ordered_map.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace detail {
namespace {

using CopiesByOriginal = std::unordered_map<ObjectId, Ref<PlatformObject>>;

/// Notes one component's fields in the order it lists them, and then gives them to another of its type.
class FieldCopier : public FieldVisitor {
public:
    explicit FieldCopier(const CopiesByOriginal& copies) : m_copies(copies) {}

    // Describes the source to record its values, then the target to write them. Both must list the
    // same fields in the same order: a plain `Transform` fills slots 0 to 2, and its copy reads 0
    // to 2.
    void Copy(SceneComponent& from, SceneComponent& to) {
        m_values.clear();
        m_next = 0;
        m_writing = false;
        from.DescribeFields(*this);
        m_writing = true;
        to.DescribeFields(*this);
    }

private:
    // Declared only for `decltype`: it turns the variant of field pointers into one of field
    // values, with a list size and a reference added.
    template <class... Fields>
    static std::variant<std::size_t, Ref<PlatformObject>, Fields...> ValueOf(std::variant<Fields*...>);
    using Value = decltype(ValueOf(Plain()));

    template <class T>
    void Transfer(T& value) {
        if (m_writing) {
            // A field of another type makes `std::get` throw, and one field too many makes `at`
            // throw, so a mismatch is not written silently.
            value = std::get<T>(std::move(m_values.at(m_next++)));
        } else {
            m_values.emplace_back(std::in_place_type<T>, value);
        }
    }

    std::size_t VisitListSize(std::size_t size) override {
        Transfer(size);
        // When writing, this is the recorded size and not the target's: a source list of 3 gives 3
        // even if the target's is empty.
        return size;
    }

    void VisitPlain(Plain value) override {
        std::visit([this](auto* field) { Transfer(*field); }, value);
    }

    void VisitReference(Ref<PlatformObject>& target, TypeId) override {
        Transfer(target);
        if (!m_writing || !target) return;
        // A target outside the copied trees is not in the map, so the copy goes on referring to
        // the original target.
        if (const auto* copy = FindValue(m_copies, target->InstanceId())) target = *copy;
    }

    const CopiesByOriginal& m_copies;
    std::vector<Value> m_values;
    std::size_t m_next = 0;
    bool m_writing = false;
};

/// Builds all objects and components first, so that every reference has its target when the fields are copied.
class TreeCopy {
public:
    void AddRoot(const SceneObject& original) {
        // Listed before it is filled, so that `Discard` also finds a root whose filling threw.
        m_roots.push_back(SceneObject::CreateTemplate(original.Name(), original.GetTransform().DynamicType()));
        Fill(*m_roots.back(), original);
    }

    std::vector<Ref<SceneObject>> Finish() {
        FieldCopier copier(m_copies);
        for (const auto& [original, copy] : m_components) {
            copier.Copy(*original, *copy);
        }
        return std::move(m_roots);
    }

    void Discard() {
        for (const Ref<SceneObject>& root : m_roots) {
            root->DestroyNow();
        }
    }

private:
    void Fill(SceneObject& copy, const SceneObject& original) {
        m_copies.emplace(original.InstanceId(), Share(&copy));
        copy.SetActive(original.IsActive());
        copy.SetLayer(original.Layer());
        for (const Ref<SceneComponent>& component : original.Components()) {
            // A new object already has its transform as its first component, so that one is paired
            // and not added again.
            const bool isTransform = component.get() == &original.GetTransform();
            Pair(component,
                 isTransform ? copy.Components().front() : copy.AddComponentOfType(component->DynamicType()));
        }
        for (const Ref<Transform>& child : original.GetTransform().Children()) {
            Fill(*copy.CreateChild(child->Name(), child->DynamicType()), child->Owner());
        }
    }

    void Pair(const Ref<SceneComponent>& original, const Ref<SceneComponent>& copy) {
        copy->SetEnabled(original->IsEnabled());
        m_copies.emplace(original->InstanceId(), copy);
        m_components.emplace_back(original.get(), copy.get());
    }

    std::vector<Ref<SceneObject>> m_roots;
    CopiesByOriginal m_copies;
    // Plain pointers are enough while the caller holds the originals and `m_roots` the copies.
    std::vector<std::pair<SceneComponent*, SceneComponent*>> m_components;
};

}  // namespace

std::vector<Ref<SceneObject>> CopyAsTemplates(const std::vector<Ref<SceneObject>>& originals) {
    // One `TreeCopy` serves all originals, so references from one root's tree to another's are
    // redirected too.
    TreeCopy copy;
    try {
        for (const Ref<SceneObject>& original : originals) {
            if (!Exists(original)) throw std::logic_error("The object to instantiate does not exist");
            copy.AddRoot(*original);
        }
        return copy.Finish();
    } catch (...) {
        // The template scene holds template roots as well, so letting go of this list would not
        // remove the unfinished copies.
        copy.Discard();
        throw;
    }
}

}  // namespace detail
