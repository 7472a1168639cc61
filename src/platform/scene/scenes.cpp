/*
 * Keeps the loaded scenes, the objects kept across loads and the templates in one `World`. A load
 * copies the root templates, moves the copies into a new scene and activates them before listeners
 * hear of it. Searches start from `Roots`, which covers the loaded scenes and the kept objects but
 * not the templates. Two reset hooks destroy it all.
 */
#include "platform/scene/scenes.h"

#include <algorithm>

#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/tree_copy.h"

namespace {

struct World {
    std::vector<Ref<Scene>> scenes;  ///< The first is the current one.
    // Not in `scenes`, so neither `Load` nor `Unload` reaches what it holds.
    Ref<Scene> kept = Make<Scene>("");
    Ref<Scene> templates = Make<Scene>("");
    Signal<Scene&, SceneLoadMode> loaded;
};

World& TheWorld() {
    // Built at the first call, so static objects in other files can use it whatever the order of
    // their initialisation.
    static World world;
    return world;
}

/// Goes on until the scene is empty, since a last call may move a child out to be a root of it.
void DestroyObjects(const Scene& scene) {
    for (auto roots = scene.Roots(); !roots.empty(); roots = scene.Roots()) {
        for (const Ref<SceneObject>& root : roots) {
            // Destroying an earlier root may have moved this one to another scene, where it is to
            // stay.
            if (root->GetScene() == &scene) root->DestroyNow();
        }
    }
}

void DestroyEverything() {
    World& world = TheWorld();
    // Listeners go first, so that a load started by a last call no longer reaches them.
    world.loaded.Clear();
    // Last calls may make new objects. The limit only stops components that make each other for ever.
    constexpr int MAX_PASSES = 16;
    for (int pass = 0; pass < MAX_PASSES && !Scenes::Roots().empty(); ++pass) {
        for (const Ref<SceneObject>& root : Scenes::Roots()) {
            root->DestroyNow();
        }
    }
    DestroyObjects(*world.templates);
    world.scenes.clear();
}

const ResetHook destroyScenes(ResetStage::Scenes, &DestroyEverything);
// Hooked to a second stage as well, so that objects made after the first run are destroyed too.
const ResetHook destroyLatecomers(ResetStage::Platform, &DestroyEverything);

}  // namespace

Scene::~Scene() {
    for (const auto& [id, root] : m_roots) {
        // Others may still hold a root when its scene goes, so its plain pointer to the scene must
        // not be left dangling.
        root->m_scene = nullptr;
    }
}

std::vector<Ref<SceneObject>> Scene::Roots() const {
    std::vector<Ref<SceneObject>> roots;
    for (const auto& [id, root] : m_roots) {
        if (!root->HasBegunDestruction()) roots.push_back(root);
    }
    return roots;
}

Ref<Scene> Scenes::Load(std::string name, const std::vector<Ref<SceneObject>>& rootTemplates, SceneLoadMode mode) {
    World& world = TheWorld();
    // Copied before anything is unloaded: when a template no longer exists this throws, and the
    // loaded scenes stay as they were.
    const std::vector<Ref<SceneObject>> roots = detail::CopyAsTemplates(rootTemplates);
    const Ref<Scene> scene = Make<Scene>(std::move(name));
    if (mode == SceneLoadMode::Add) {
        world.scenes.push_back(scene);
    } else {
        // The new scene is in the list before the old ones are destroyed, so `Current` already
        // gives the new one to their last calls. With `Add`, the scene becomes current only if the
        // list was empty.
        for (const Ref<Scene>& replaced : std::exchange(world.scenes, {scene})) {
            DestroyObjects(*replaced);
        }
    }

    // Every root is in place before the first call, so that components find each other.
    std::vector<Ref<SceneComponent>> newcomers;
    for (const Ref<SceneObject>& root : roots) {
        root->MoveTo(nullptr, scene.get());
        root->UpdateActivity(newcomers);
    }
    SceneObject::CatchUp(newcomers);
    FrameLoop::Guard([&] { world.loaded.Raise(*scene, mode); });
    return scene;
}

bool Scenes::Unload(std::string_view name) {
    const Ref<Scene> scene = Find(name);
    if (!scene) return false;
    // Off the list first, so that last calls cannot find the scene by name; the local reference
    // keeps it alive until its objects are gone. If it was the first, the next one becomes
    // current.
    std::erase(TheWorld().scenes, scene);
    DestroyObjects(*scene);
    return true;
}

Signal<Scene&, SceneLoadMode>& Scenes::Loaded() {
    return TheWorld().loaded;
}

Scene& Scenes::Current() {
    std::vector<Ref<Scene>>& scenes = TheWorld().scenes;
    // The list is empty at the start, after a reset and after the last scene is unloaded; a
    // nameless scene then fills the place.
    if (scenes.empty()) scenes.push_back(Make<Scene>(""));
    return *scenes.front();
}

Ref<Scene> Scenes::Find(std::string_view name) {
    const std::vector<Ref<Scene>>& scenes = TheWorld().scenes;
    const auto found = std::ranges::find(scenes, name, &Scene::Name);
    return found == scenes.end() ? nullptr : *found;
}

void Scenes::KeepAcrossLoads(SceneObject& object) {
    SceneObject& root = object.GetTransform().Root().Owner();
    // Templates stay in their own scene, and a tree that is being destroyed is not moved.
    if (!root.HasBegunDestruction() && !root.IsTemplate()) root.MoveTo(nullptr, TheWorld().kept.get());
}

std::vector<Ref<SceneObject>> Scenes::Roots() {
    std::vector<Ref<SceneObject>> roots;
    for (const Ref<Scene>& scene : TheWorld().scenes) {
        std::ranges::move(scene->Roots(), std::back_inserter(roots));
    }
    std::ranges::move(TheWorld().kept->Roots(), std::back_inserter(roots));
    return roots;
}

Ref<SceneObject> Scenes::FindObject(std::string_view path) {
    const bool fromRoot = path.starts_with('/');
    if (fromRoot) path.remove_prefix(1);
    const std::string_view name = path.substr(0, path.find('/'));
    // "Panel/Title" gives "Panel" and "Title". For "Panel" alone, the minimum stops at its end,
    // the rest is empty, and `FindChild` returns the start itself.
    const std::string_view rest = path.substr(std::min(name.size() + 1, path.size()));
    for (const Ref<Transform>& start : FindComponents<Transform>()) {
        if (start->Name() != name || (fromRoot && start->Parent())) continue;
        const Ref<Transform> found = start->FindChild(rest);
        // An inactive match does not end the search, since another start may lead to an active
        // object by the same path.
        if (found && found->Owner().IsActiveInScene()) return Share(&found->Owner());
    }
    return nullptr;
}

Ref<SceneComponent> Scenes::FindComponentOfType(TypeId type) {
    // Collects every match before taking the first, so it costs as much as the search for all.
    const std::vector<Ref<SceneComponent>> found = FindComponentsOfType(type);
    return found.empty() ? nullptr : found.front();
}

std::vector<Ref<SceneComponent>> Scenes::FindComponentsOfType(TypeId type) {
    std::vector<Ref<SceneComponent>> found;
    for (const Ref<SceneObject>& root : Roots()) {
        if (root->IsActive()) std::ranges::move(root->FindComponentsBelowOfType(type), std::back_inserter(found));
    }
    return found;
}

Scene& Scenes::Templates() {
    return *TheWorld().templates;
}
