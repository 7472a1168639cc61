/*
 * Builds the scene objects behind the map manager's lookups, from templates. `CreateMap` makes an
 * object for one map and has `BuildMapParts` fill it with terrain, ground and layout, from which
 * the monster paths, summon path, stage slots and named points are read into the `MapCache`.
 * `BuildFactory` does the same once for the bench, squeezing its rows before it records any
 * position. Slot ids are child indices, so the order of nodes in a template is part of its data.
 * Bad templates raise exceptions, which `CreateMap` answers by destroying the unfinished map.
 */
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "battle/map/game_map_manager.h"
#include "battle/map/path_data.h"
#include "battle/map/path_simulation.h"
#include "combat/summons/summon_path_controller.h"
#include "framework/logging/odebug.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "presentation/views/map_view_controller.h"
#include "resources/orvix_resource_mgr.h"

// The map manager's scene: each map's parts, paths and stage slots built from its templates, and the bench.

namespace OrvixLogic {

namespace {

constexpr char FACTORY_FOUNDATION[] = "resources/@prefab/FactoryFoundation.prefab";
constexpr char RECOVER_FOUNDATION[] = "resources/@prefab/RecoverFoundation.prefab";
constexpr char STAGE_FOUNDATION[] = "resources/@prefab/StageFoundation.prefab";

/// The bench was laid out for a screen of 16:9 and is squeezed sideways for the phones' 2.1653333:1.
constexpr float CURRENT_ASPECT = 2.1653333f;
constexpr float DESIGN_ASPECT = 1.7777778f;
// This is the design aspect divided by the current one: 1.7777778 / 2.1653333 = 0.8210181. The two
// aspects are only logged, so a change to either has no effect on the layout unless this number
// changes with it.
constexpr float FACTORY_SQUEEZE = 0.8210181f;
/// The first fifteen bench slots are three rows of five around each row's middle slot.
constexpr int FACTORY_ROWS = 3;
constexpr int FACTORY_ROW_LENGTH = 5;
// Counted from 0 within the row, so the middles of the three rows are slots 2, 7 and 12.
constexpr int FACTORY_ROW_MIDDLE = 2;
/// The node at `path` below `parent`; throws, naming both, when there is none.
Ref<Transform> RequireChild(Transform& parent, std::string_view path) {
    Ref<Transform> child = parent.FindChild(path);
    if (!child) throw std::runtime_error(fmt::format("\"{}\" has no node \"{}\"", parent.Name(), path));
    return child;
}

/// The id in a monster path's name, "3" or "3_b"; throws for a name that does not begin with one.
int MonsterPathId(const std::string& name) {
    // Without an underscore `find` returns `npos` and the whole name is taken: "3_b" and "3" both
    // leave "3".
    const std::string_view digits = std::string_view(name).substr(0, name.find('_'));
    int id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // Parsing has to use up all the digits: "3b" stops after the 3 and is refused. An empty part,
    // as in "_b", and a number too large for an int are refused as well.
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        throw std::runtime_error(fmt::format("the monster path \"{}\" does not begin with its id", name));
    }
    return id;
}

// A node without path data is an error here, because a skipped segment would leave a gap in the
// monsters' route; `BuildSummonPath` passes over such nodes instead.
Ref<PathSimulation> MakePath(const Transform& node) {
    const Ref<PathData> data = node.Owner().FindComponent<PathData>();
    if (!data) throw std::runtime_error(fmt::format("the path \"{}\" has no path data", node.Name()));
    return Make<PathSimulation>(*data);
}

}  // namespace

Ref<GameMapManager::MapCache> GameMapManager::CreateMap(int id, const std::string& terrain, const std::string& ground,
                                                        const std::string& location, const std::string& finishDoor) {
    const std::string name = std::to_string(id);
    const Ref<SceneObject> mapObj =
        Exists(m_gameMapRoot) ? m_gameMapRoot->Owner().CreateChild(name) : SceneObject::Create(name);
    const Ref<MapCache> map = Make<MapCache>(mapObj);
    try {
        BuildMapParts(*map, terrain, ground, location, finishDoor);
    } catch (...) {
        // The parts built so far all hang below this object, so destroying it removes them
        // together. The exception then goes on to `LoadMapInfo`, which has not cached anything
        // yet.
        mapObj->DestroyNow();
        throw;
    }
    return map;
}

void GameMapManager::BuildMapParts(MapCache& map, const std::string& terrain, const std::string& ground,
                                   const std::string& location, const std::string& finishDoor) {
    // All five templates are fetched before the first one is instantiated, so a missing one fails
    // before any part is placed.
    const Ref<SceneObject> terrainTemplate = RequireTemplate("resources/@Map/" + terrain + ".prefab");
    const Ref<SceneObject> groundTemplate = RequireTemplate("resources/@Ground/" + ground + ".prefab");
    const Ref<SceneObject> layoutTemplate = RequireTemplate("resources/@prefab/" + location + ".prefab");
    const Ref<SceneObject> door = LoadEffect("DoorEffect");
    const Ref<SceneObject> finish = LoadEffect(finishDoor);
    Transform& mapTransform = map.m_mapObj->GetTransform();

    const Ref<SceneObject> terrainObj = terrainTemplate->Instantiate(&mapTransform);
    terrainObj->SetActive(!m_bOnTestSwitch);
    // The terrain must have both effect nodes, or the build fails. The layout's nodes further down
    // are optional: without them the matching lookups find nothing.
    door->Instantiate(RequireChild(terrainObj->GetTransform(), "EffectPoint").get());
    finish->Instantiate(RequireChild(terrainObj->GetTransform(), "FinishPoint").get());
    groundTemplate->Instantiate(&mapTransform);
    Transform& layout = layoutTemplate->Instantiate(&mapTransform)->GetTransform();

    if (const Ref<Transform> paths = layout.FindChild("MonsterPath")) BuildMonsterPaths(map, *paths);
    if (const Ref<Transform> summonPath = layout.FindChild("SummonPath")) BuildSummonPath(map, *summonPath);
    if (const Ref<Transform> slots = layout.FindChild("Location/Stage")) BuildStageSlots(map, *slots);
    if (const Ref<Transform> points = layout.FindChild("Location/Custom")) {
        for (const Ref<Transform>& point : std::vector(points->Children())) {
            // `emplace` keeps the first entry and reports the clash. Two points with the same name
            // stop the build, since a lookup by name could only ever reach one of them.
            if (!map.m_customLocationMap.emplace(point->Name(), point->Position()).second) {
                throw std::runtime_error(
                    fmt::format("the map {} has two points \"{}\"", map.m_mapObj->Name(), point->Name()));
            }
        }
    }
    // Set last, so a build that fails does not leave `SetTestSwitch` pointing at the terrain of a
    // destroyed map.
    m_mapTrans = Share(&terrainObj->GetTransform());
}

// A child without children is a path of one segment; otherwise its children are the segments, in
// order. Paths that share an id become variants of it: a plain "3" followed by "3_b" with two
// segments gives id 3 two variants, and `GetMonsterPath(3, 1)` returns the two segments.
void GameMapManager::BuildMonsterPaths(MapCache& map, Transform& paths) {
    for (const Ref<Transform>& path : std::vector(paths.Children())) {
        std::vector<Ref<PathSimulation>> variant;
        if (path->ChildCount() == 0) {
            variant.push_back(MakePath(*path));
        } else {
            for (const Ref<Transform>& segment : path->Children()) {
                variant.push_back(MakePath(*segment));
            }
        }
        map.m_monsterPathMap[MonsterPathId(path->Name())].push_back(std::move(variant));
    }
}

void GameMapManager::BuildSummonPath(MapCache& map, Transform& paths) {
    // The first child with path data wins and later ones are ignored. The path and its controller
    // are set together, so if no child qualifies both stay null.
    for (const Ref<Transform>& path : paths.Children()) {
        const Ref<PathData> data = path->Owner().FindComponent<PathData>();
        if (!data) continue;
        map.m_summonPath = Make<PathSimulation>(*data);
        map.m_SummonPathController = Make<SummonPathController>(*map.m_summonPath);
        return;
    }
}

void GameMapManager::BuildStageSlots(MapCache& map, Transform& slots) {
    const Ref<SceneObject> foundation = RequireTemplate(STAGE_FOUNDATION);
    // A copy: building a slot's foundation runs its components' start, which may change the map's tree.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::vector<Ref<Transform>> children = slots.Children();
    for (int slot = 0; slot < static_cast<int>(children.size()); ++slot) {
        Transform& place = *children[static_cast<std::size_t>(slot)];
        // The slot's id is its index among the children, so reordering the nodes in the layout
        // renumbers the stage slots.
        map.m_towerLocationMap[slot] = place.Position();
        const Ref<SceneObject> built = foundation->Instantiate(&place);
        // The foundation's first child is taken as the lock object, so there must be one before
        // `Child(0)` is called.
        if (built->GetTransform().ChildCount() == 0) {
            throw std::runtime_error(fmt::format("\"{}\" has no lock object", STAGE_FOUNDATION));
        }
        map.m_towerLockObjMap[slot] = Share(&built->GetTransform().Child(0)->Owner());
    }
}

Ref<SceneObject> GameMapManager::LoadTemplate(const std::string& path) const {
    return OrvixResourceMgr::Instance().LoadResource<SceneObject>(path, ResourceCacheType::rctRefAdd);
}

Ref<SceneObject> GameMapManager::RequireTemplate(const std::string& path) const {
    Ref<SceneObject> loaded = LoadTemplate(path);
    if (!loaded) throw std::runtime_error(fmt::format("there is no template \"{}\"", path));
    return loaded;
}

Ref<SceneObject> GameMapManager::LoadEffect(const std::string& name) {
    // The reference points into the map, so the assignment below fills the cache entry itself. If
    // loading throws, an empty entry remains, and the next call tries again.
    Ref<SceneObject>& effect = m_effectTemplates[name];
    if (!Exists(effect)) effect = RequireTemplate("resources/@effect/" + name + ".prefab");
    return effect;
}

void GameMapManager::BuildFactory(Transform& factory) {
    const Ref<SceneObject> fullEffect = LoadEffect("FullEffect");
    const Ref<SceneObject> foundation = RequireTemplate(FACTORY_FOUNDATION);
    const Ref<SceneObject> recover = RequireTemplate(RECOVER_FOUNDATION);
    ODebug::Log(fmt::format("cur: {}, def: {}, scale: {}", CURRENT_ASPECT, DESIGN_ASPECT, FACTORY_SQUEEZE));
    // This must come before the loop, which records each slot's position and would otherwise keep
    // the unsqueezed ones.
    SqueezeFactoryRows(factory);
    const std::vector<Ref<Transform>> children = factory.Children();
    for (int slot = 0; slot < static_cast<int>(children.size()); ++slot) {
        Transform& place = *children[static_cast<std::size_t>(slot)];
        // The last child is the recover point, not a slot: it gets its own foundation and no entry
        // in the maps. Sixteen children therefore give slots 0 to 14 and a count of 15.
        if (slot + 1 == static_cast<int>(children.size())) {
            m_mapViewController->SetRecoverAnimator(recover->Instantiate(&place)->GetTransform());
            break;
        }
        m_factoryLocationMap[slot] = place.Position();
        Transform& built = foundation->Instantiate(&place)->GetTransform();
        const Ref<Transform> unlock = RequireChild(built, "Unlock");
        m_factoryLockObjMap[slot] = Share(&RequireChild(built, "Lock")->Owner());
        m_factoryUnLockObjMap[slot] = Share(&unlock->Owner());
        const Ref<SceneObject> effect = fullEffect->Instantiate(unlock.get());
        effect->GetTransform().SetLocalPosition(Vector3::ZERO);
        // Hidden from the start; `ShowLocationFull` switches on what is in this list.
        effect->SetActive(false);
        m_fullEffectObjList.push_back(effect);
    }
    m_factoryLocationCount = static_cast<int>(m_factoryLocationMap.size());
}

void GameMapManager::SqueezeFactoryRows(Transform& factory) {
    const auto squeezeCollider = [](Transform& slot) {
        const Ref<BoxCollider> collider = slot.Owner().FindComponent<BoxCollider>();
        if (!collider) throw std::runtime_error(fmt::format("the bench slot \"{}\" has no box collider", slot.Name()));
        const Vector3 size = collider->Size();
        collider->SetSize({size.x * FACTORY_SQUEEZE, size.y, size.z});
    };
    const int slots = factory.ChildCount() - 1;  // The last child is the recover point.
    for (int row = 0; row < FACTORY_ROWS; ++row) {
        const int first = row * FACTORY_ROW_LENGTH;
        // A row is squeezed only when it is complete, and the first incomplete one ends the work.
        // With 13 slots the rows starting at 0 and 5 are squeezed, while the third would need 15
        // and stays as laid out.
        if (slots < first + FACTORY_ROW_LENGTH) return;
        Transform& middle = *factory.Child(first + FACTORY_ROW_MIDDLE);
        squeezeCollider(middle);
        for (int place = first; place < first + FACTORY_ROW_LENGTH; ++place) {
            if (place == first + FACTORY_ROW_MIDDLE) continue;
            Transform& side = *factory.Child(place);
            // The middle slot stays put and the others move towards it: with the middle at x = 5,
            // a slot at x = 7 goes to 5 + 2 * 0.8210181, about 6.64. The factor applies to the
            // whole offset, so a difference in y or z shrinks too, whereas the colliders shrink in
            // x alone.
            side.SetPosition(middle.Position() + (side.Position() - middle.Position()) * FACTORY_SQUEEZE);
            squeezeCollider(side);
        }
    }
}

}  // namespace OrvixLogic
