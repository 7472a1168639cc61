/*
 * Builds, searches, switches and takes down trees of scene objects. New objects and copies are
 * first linked into place without any component being called; refreshing their activity then makes
 * the calls that are due. Every change of activity takes that same route, destruction included.
 * Lookups walk the tree through the transforms and match component types.
 */
#include "platform/scene/scene_object.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/scene/scenes.h"
#include "platform/scene/tree_copy.h"

namespace {

using ComponentList = std::vector<Ref<SceneComponent>>;

/// Offers `visit` the object and those below it, depth first, until it answers true.
template <class Visit>
bool SearchTree(const SceneObject& object, Inactive inactive, const Visit& visit) {
    if (visit(object)) return true;
    for (const Ref<Transform>& child : object.GetTransform().Children()) {
        // Tests the object's own switch, not its activity in the scene, so templates can be
        // searched too. The object where the search begins is never tested.
        if (inactive == Inactive::Skip && !child->Owner().IsActive()) continue;
        if (SearchTree(child->Owner(), inactive, visit)) return true;
    }
    return false;
}

void Collect(const SceneObject& object, TypeId type, ComponentList& found) {
    for (const Ref<SceneComponent>& component : object.Components()) {
        if (component->IsA(type)) found.push_back(component);
    }
}

}  // namespace

Ref<SceneObject> SceneObject::Create(std::string name, TypeId transformType) {
    return CreateAt(nullptr, &Scenes::Current(), std::move(name), transformType);
}

Ref<SceneObject> SceneObject::CreateTemplate(std::string name, TypeId transformType) {
    return CreateAt(nullptr, &Scenes::Templates(), std::move(name), transformType);
}

Ref<SceneObject> SceneObject::CreateChild(std::string name, TypeId transformType) {
    if (HasBegunDestruction()) throw std::logic_error("A child cannot be added to the destroyed '" + Name() + "'");
    return CreateAt(m_transform, nullptr, std::move(name), transformType);
}

Ref<SceneObject> SceneObject::Instantiate(Transform* parent) {
    const Ref<SceneObject> copy = PlaceCopy(parent);
    copy->RefreshActivity();
    return copy;
}

Ref<SceneObject> SceneObject::InstantiateAt(Vector3 position, Rotation rotation, Transform* parent) {
    const Ref<SceneObject> copy = PlaceCopy(parent);
    // The pose is set between linking and refreshing, so `OnCreate` and `OnEnabled` already see
    // the final position.
    copy->m_transform->SetPosition(position);
    copy->m_transform->SetRotation(rotation);
    copy->RefreshActivity();
    return copy;
}

Scene* SceneObject::GetScene() const {
    // Only a root stores its scene, so any other object has to ask the top of its tree.
    return m_transform->Root().Owner().m_scene;
}

bool SceneObject::IsTemplate() const {
    return GetScene() == &Scenes::Templates();
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(m_active, active) != active) RefreshActivity();
}

void SceneObject::SetLayer(int layer) {
    // Keeps the layer between 0 and 31, the range that `IsInLayers` can shift an `int` mask by.
    if (layer < 0 || layer >= LAYER_COUNT) throw std::out_of_range(fmt::format("There is no layer {}", layer));
    m_layer = layer;
}

Ref<SceneComponent> SceneObject::AddComponentOfType(TypeId type) {
    if (HasBegunDestruction()) throw std::logic_error("A component cannot be added to the destroyed '" + Name() + "'");
    const Ref<SceneComponent> component = ComponentTypes::MakeOfType(type);
    // A transform is made inside an object of its own, whose constructor sets the owner. Any other
    // new component has none yet, so an owner here means the type was a transform.
    if (component->m_owner) throw std::invalid_argument("'" + Name() + "' has its transform already");
    component->m_owner = this;
    // Object and component now hold each other. `Detach`, called when the component is destroyed,
    // breaks that ring.
    component->m_ownerShare = Share(this);
    m_components.push_back(component);
    // Comes after the component is listed and owned, so its `OnCreate` can use `Owner` and find
    // itself among the components.
    component->CatchUp();
    return component;
}

Ref<SceneComponent> SceneObject::FindComponentOfType(TypeId type) const {
    for (const Ref<SceneComponent>& component : m_components) {
        if (component->IsA(type)) return component;
    }
    return nullptr;
}

Ref<SceneComponent> SceneObject::FindComponentAboveOfType(TypeId type) const {
    for (const Transform* node = m_transform; node; node = node->Parent()) {
        if (Ref<SceneComponent> found = node->Owner().FindComponentOfType(type)) return found;
    }
    return nullptr;
}

Ref<SceneComponent> SceneObject::FindComponentBelowOfType(TypeId type, Inactive inactive) const {
    Ref<SceneComponent> found;
    SearchTree(*this, inactive, [&](const SceneObject& object) {
        found = object.FindComponentOfType(type);
        return found != nullptr;
    });
    return found;
}

ComponentList SceneObject::FindComponentsOfType(TypeId type) const {
    ComponentList found;
    Collect(*this, type, found);
    return found;
}

ComponentList SceneObject::FindComponentsBelowOfType(TypeId type, Inactive inactive) const {
    ComponentList found;
    SearchTree(*this, inactive, [&](const SceneObject& object) {
        Collect(object, type, found);
        // Never true, so the search goes on through the whole tree.
        return false;
    });
    return found;
}

void SceneObject::SetTransform(Transform& transform) {
    m_transform = &transform;
    transform.m_owner = this;
}

void SceneObject::Dismantle() {
    // Destruction has begun by now, which makes this object and all below it inactive. Every
    // running component in the tree thus gets `OnDisabled` before the first one gets `OnDestroy`.
    RefreshActivity();
    for (const Ref<SceneComponent>& component : FindComponentsBelow<SceneComponent>(Inactive::Include)) {
        // An earlier one's last call may have moved this one to safety.
        if (component->GetTransform().IsWithin(*m_transform)) component->RunLastCalls();
    }
    // The parts go after all last calls. `m_ended` keeps `RunLastCalls` from repeating them when
    // each part is destroyed in turn.
    DestroyParts();
    MoveTo(nullptr, nullptr);
}

Ref<SceneObject> SceneObject::CreateAt(Transform* parent, Scene* scene, std::string name, TypeId transformType) {
    if (!transformType) transformType = TypeId::Of<Transform>();
    const Ref<SceneComponent> transform = ComponentTypes::MakeOfType(transformType);
    if (!transform->m_owner) throw std::invalid_argument("'" + transformType.FullName() + "' is not a transform");
    // The factory returned the transform, but its memory belongs to the whole object, so sharing
    // the owner keeps both alive.
    const Ref<SceneObject> object = Share(transform->m_owner);
    object->SetName(std::move(name));
    // Added before anything else can be, which is what keeps the transform first in `Components`.
    object->m_components.push_back(transform);
    object->MoveTo(parent, scene);
    object->RefreshActivity();
    return object;
}

Ref<SceneObject> SceneObject::PlaceCopy(Transform* parent) {
    const Ref<SceneObject> copy = detail::CopyAsTemplates({Share(this)}).front();
    // A parent that is being destroyed takes no more children, so the copy becomes a root of the
    // current scene instead.
    if (parent && parent->Owner().HasBegunDestruction()) parent = nullptr;
    copy->MoveTo(parent, &Scenes::Current());
    return copy;
}

void SceneObject::MoveTo(Transform* parent, Scene* scene) {
    // The scene's roots or the old parent's children may hold the last reference. This one keeps
    // the object alive between unlinking and linking.
    const Ref<Transform> transform = Share(m_transform);
    if (m_scene) m_scene->m_roots.erase(InstanceId());
    if (transform->m_parent) std::erase(transform->m_parent->m_children, transform);

    transform->m_parent = parent;
    m_scene = parent ? nullptr : scene;
    // Goes to the end, so moving an object to the parent it already has makes it the last child.
    if (parent) parent->m_children.push_back(transform);
    if (m_scene) m_scene->m_roots.try_emplace(InstanceId(), Share(this));
}

void SceneObject::Detach(const SceneComponent& component) {
    std::erase_if(m_components, [&](const Ref<SceneComponent>& attached) { return attached.get() == &component; });
}

void SceneObject::RefreshActivity() {
    // Holds references, so a component destroyed by an earlier call in the list can still be asked
    // to catch up. Each one reads the state at its own turn, and if a call has switched the tree
    // back meanwhile, nothing is due for the rest.
    ComponentList affected;
    UpdateActivity(affected);
    CatchUp(affected);
}

void SceneObject::UpdateActivity(ComponentList& affected) {
    const Transform* parent = m_transform->Parent();
    const bool placeIsActive = parent ? parent->Owner().m_activeInScene : m_scene && m_scene != &Scenes::Templates();
    const bool active = m_active && placeIsActive && !HasBegunDestruction();
    // Children depend on what is above them only through this flag, so an unchanged flag ends the
    // descent. With the root on, a child off and a grandchild on, switching off the root stops at
    // the child, which was inactive already.
    if (std::exchange(m_activeInScene, active) == active) return;
    // Added before the descent, so the components of a parent are called before those of its
    // children.
    affected.insert(affected.end(), m_components.begin(), m_components.end());
    for (const Ref<Transform>& child : m_transform->Children()) {
        child->Owner().UpdateActivity(affected);
    }
}

void SceneObject::CatchUp(const ComponentList& affected) {
    for (const Ref<SceneComponent>& component : affected) {
        component->CatchUp();
    }
}

void SceneObject::DestroyParts() {
    // Iterates over a copy, because each destroyed component removes itself from `m_components`
    // through `Detach`.
    for (const Ref<SceneComponent>& component : ComponentList(m_components)) {
        component->DestroyNow();
    }
    // Asks for the count again each round, since destroying one child may add, move or remove
    // others.
    while (m_transform->ChildCount() > 0) {
        const Ref<Transform> child = m_transform->Children().back();
        child->Owner().DestroyNow();
        // A child whose own destruction led to this one is still linked.
        child->Owner().MoveTo(nullptr, nullptr);
    }
}
