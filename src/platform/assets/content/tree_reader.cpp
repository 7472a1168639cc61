/*
 * Builds a tree of scene objects from JSON, for templates and for scenes. A first pass makes the
 * objects and components, copies nested templates and queues each component with its JSON. A
 * second pass goes through that queue and sets the fields with a FieldReader, whose references
 * Resolve turns into assets or into objects of this tree. The split lets a field point at an
 * object that comes later in the file.
 */
#include "platform/assets/content/tree_reader.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/assets/content/field_reader.h"
#include "platform/assets/scene_asset.h"
#include "platform/scene/tree_copy.h"
#include "platform/text/strings.h"

namespace {

/// Templates that each nest the next several times would otherwise fill the memory from a few small files.
constexpr std::size_t MAX_NESTED_COMPONENTS = 100'000;

// ReadFields drops these before it takes an object's loose keys for fields of the transform. A key
// that Apply handles but that is absent here would be refused as an unknown field.
constexpr std::string_view OBJECT_KEYS[] = {"name", "template", "active", "layer", "children"};

// The capital letter alone tells components from other keys, so every key that begins with one
// must name a component type.
bool NamesComponent(std::string_view key) {
    return !key.empty() && key[0] >= 'A' && key[0] <= 'Z';
}

/// The one that the object names, else its parent's.
TypeId TransformTypeOf(const ContentValue& value, const SceneObject* parent) {
    // Looked up ahead of the other components because the object is created with its transform. An
    // unknown name is skipped here and refused later by ApplyComponents.
    for (const auto& [key, member] : value.Members()) {
        const TypeId type = NamesComponent(key) ? ComponentTypes::Find(key) : TypeId();
        if (type && ComponentTypes::IsTransform(type)) return type;
    }
    return parent ? parent->GetTransform().DynamicType() : TypeId();
}

/// Builds one file's tree. The fields are read last, when all that they may point at is there.
class TreeReader {
public:
    explicit TreeReader(ContentReader& reader) : m_reader(reader) {}

    Ref<SceneObject> Read(const ContentValue& value, const std::string& name) {
        try {
            AddObject(nullptr, name, value);
            for (const Pending& pending : m_pending) {
                ReadFields(pending);
            }
            return m_root;
        } catch (...) {
            // The children hang below the root, so destroying it removes the half-built tree. The
            // root is still null when making it was what failed.
            if (m_root) m_root->DestroyNow();
            throw;
        }
    }

private:
    struct Pending {
        Ref<SceneComponent> component;
        ContentValue value;
        bool isObjectsOwn = false;  ///< The value is an object's, whose loose keys are its transform's fields.
    };

    void AddObject(SceneObject* parent, const std::string& name, const ContentValue& value) {
        Ref<SceneObject> object;
        // A text is itself the reference to a template, while an object may hold one under
        // "template". Any other value fails in Find.
        if (const auto original = value.IsText() ? value : value.Find("template")) {
            object = CopyOf(*original);
            object->SetName(name);
            // Keeping the local pose places the copy relative to its new parent just as the
            // template's root was set up.
            if (parent) object->GetTransform().SetParent(&parent->GetTransform(), KeepPose::Local);
        } else {
            const TypeId transform = TransformTypeOf(value, parent);
            object = parent ? parent->CreateChild(name, transform) : SceneObject::CreateTemplate(name, transform);
        }
        // Set before Apply, so that Read can destroy the tree when Apply throws.
        if (!parent) m_root = object;
        if (!value.IsText()) Apply(*object, value);
    }

    Ref<SceneObject> CopyOf(const ContentValue& reference) {
        const Ref<SceneObject> original = m_reader.Read<SceneObject>(reference);
        if (!original) reference.Fail("expected a template");
        // The sum runs over all templates nested in this file and is checked before the copy is
        // made. With a template of 60,000 components, the first use passes and the second, at
        // 120,000, fails.
        m_nestedComponents += original->FindComponentsBelow<SceneComponent>(Inactive::Include).size();
        if (m_nestedComponents > MAX_NESTED_COMPONENTS) reference.Fail("the nested templates are too large");
        return detail::CopyAsTemplates({original}).front();
    }

    /// The object may be new or part of a nested template, in which case this changes what it has.
    void Apply(SceneObject& object, const ContentValue& value) {
        // The object's present values are the fallbacks, so an object from a nested template keeps
        // what the JSON does not mention.
        object.SetName(value.Get("name", object.Name()));
        object.SetActive(value.Get("active", object.IsActive()));
        object.SetLayer(value.Get("layer", object.Layer()));
        // The transform is queued with the whole object as its value, ahead of the components.
        // Fields given under the transform's own type name are therefore read later and win over
        // the loose keys.
        m_pending.push_back({Share(&object.GetTransform()), value, true});
        for (const auto& [key, member] : value.Members()) {
            if (NamesComponent(key)) ApplyComponents(object, key, member);
        }
        if (const auto children = value.Find("children")) ApplyChildren(object, *children);
    }

    void ApplyComponents(SceneObject& object, const std::string& typeName, const ContentValue& value) {
        const TypeId type = ComponentTypes::Find(typeName);
        if (!type) value.Fail("there is no such component");

        auto present = object.FindComponentsOfType(type);
        if (!ComponentTypes::IsTransform(type)) {
            // Only components of exactly this type are changed, not those of types derived from
            // it. A transform is exempt, so that a key for a base transform type reaches the one
            // the object has.
            std::erase_if(present, [&](const auto& component) { return component->DynamicType() != type; });
        }
        std::size_t index = 0;
        for (const ContentValue& fields : value.IsList() ? value.Items() : std::vector{value}) {
            // Values are matched to present components by position. If the object has one of this
            // type and the list holds two, the first changes it and the second adds another.
            m_pending.push_back({index < present.size() ? present[index] : object.AddComponentOfType(type), fields});
            ++index;
        }
    }

    void ApplyChildren(SceneObject& object, const ContentValue& children) {
        // A list makes new objects, each with a "name", and the same name may occur twice. In an
        // object the keys are the names, and one that is present already is changed instead.
        if (children.IsList()) {
            for (const ContentValue& child : children.Items()) {
                AddObject(&object, child.At("name").As<std::string>(), child);
            }
            return;
        }
        for (const auto& [name, child] : children.Members()) {
            const Ref<Transform> present = object.GetTransform().FindChild(name);
            if (!present) {
                // A name with "/" is a path to an object further down, which can be changed but
                // not created this way.
                if (ContainsText(name, "/")) child.Fail("there is no such object to change");
                AddObject(&object, name, child);
            } else if (child.Find("template")) {
                child.Fail("an object of that name is there already");
            } else {
                Apply(present->Owner(), child);
            }
        }
    }

    void ReadFields(const Pending& pending) {
        SceneComponent& component = *pending.component;
        FieldReader fields([&](const ContentValue& value, TypeId type) { return Resolve(component, value, type); });
        if (!pending.isObjectsOwn) return fields.Read(component, pending.value);

        FieldReader::Members members = pending.value.Members();
        // What is left are the loose keys. A misspelt "layr" stays among them, and the FieldReader
        // refuses it as an unknown field of the transform.
        std::erase_if(members, [](const auto& member) {
            return NamesComponent(member.first) || std::ranges::count(OBJECT_KEYS, member.first) > 0;
        });
        fields.Read(component, pending.value, std::move(members));
    }

    Ref<PlatformObject> Resolve(const SceneComponent& from, const ContentValue& value, TypeId type) {
        // A text is taken for a path to an object only when it names no file and the type cannot
        // be spelled out inline.
        if (!value.IsText() || ContentReader::IsReference(value) || FindInlineReader(type)) {
            return m_reader.ReadOfType(value, type);
        }
        const auto path = value.As<std::string>();
        const Transform* target = FindObject(from.GetTransform(), path);
        if (!target) value.Fail(fmt::format("there is no object \"{}\"", path));
        // The object itself is tried before its components.
        if (target->Owner().IsA(type)) return Share(&target->Owner());

        const Ref<SceneComponent> component = target->Owner().FindComponentOfType(type);
        if (!component) value.Fail(fmt::format("\"{}\" has no {}", path, type.Name()));
        return component;
    }

    /// A path begins at the file's root, unless its first step is "." or "..".
    Transform* FindObject(Transform& from, std::string_view path) const {
        // "door/handle" starts at the root's child "door", without the root's own name, and
        // "../door" looks for a sibling of the object that holds the component. An empty path is
        // the root itself.
        Transform* node = path.starts_with('.') ? &from : &m_root->GetTransform();
        for (const std::string& step : SplitNonEmpty(path, '/')) {
            // Once a step finds nothing, the node stays null through the remaining steps, and
            // Resolve reports the whole path.
            if (node && step != ".") node = step == ".." ? node->Parent() : node->FindChild(step).get();
        }
        return node;
    }

    ContentReader& m_reader;
    Ref<SceneObject> m_root;
    std::vector<Pending> m_pending;
    std::size_t m_nestedComponents = 0;
};

}  // namespace

Ref<SceneObject> ReadTemplate(const ContentValue& value, const std::string& name, ContentReader& reader) {
    return TreeReader(reader).Read(value, name);
}

Ref<SceneAsset> ReadScene(const ContentValue& value, const std::string& name, ContentReader& reader) {
    // The scene's root is only a holder for its children: it can have no template, components or
    // transform fields of its own.
    value.AllowOnly({"children"});
    return Make<SceneAsset>(name, TreeReader(reader).Read(value, name));
}
