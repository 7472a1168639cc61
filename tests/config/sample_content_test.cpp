/*
 * Checks that the names in the sample's table rows lead to assets that load and have the
 * components and child objects needed. The fixture packs the content and tables, loads the
 * resource configs and then fills the indexes, so the tests can walk the maps of IndexerStatic.
 * Names go through Load, which records a failure and returns null instead of ending the test, so
 * one run can report many broken names. Callers must therefore test what they get before they use
 * it. Names that no row holds are checked by literal lists.
 */
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "config/records/map_data.h"
#include "config/records/monster_data.h"
#include "config/records/pet_data.h"
#include "config/records/skill_data.h"
#include "config/records/summon_data.h"
#include "config/records/tower_data.h"
#include "platform/animation/animator.h"
#include "platform/assets/material.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "presentation/views/monster_root_pack.h"
#include "resources/orvix_resource_mgr.h"
#include "resources/resource_mgr.h"
#include "support/config_tables.h"
#include "support/paths.h"
#include "support/test_content.h"

namespace OrvixLogic {
namespace {

/// The sample's content as the game gets it, and its tables: the names in the rows must be templates that exist,
/// with the anchors that the views look for.
class SampleContent : public testing::Test {
protected:
    // The options are filled in before Pack runs, and the resource configs are loaded before the
    // tables. Keep this order when adding a source.
    SampleContent() {
        content.options.content = SourcePath("sample/content");
        content.options.extras = {{SourcePath("sample/tables"), "@staticjson"}};
        content.Pack();
        ResourceMgr::Instance().LoadConfigs(nullptr, nullptr, false);
        ConfigTables().LoadSample();
    }

    // Takes a path without the "resources/" prefix, so "@prefab/TowerRoot.prefab" is asked for as
    // "resources/@prefab/TowerRoot.prefab". A failed load is an EXPECT, not an ASSERT: the test
    // goes on and the caller receives null.
    template <class T = SceneObject>
    static Ref<T> Load(const std::string& path) {
        const Ref<T> loaded =
            OrvixResourceMgr::Instance().LoadResource<T>("resources/" + path, ResourceCacheType::rctNone);
        EXPECT_TRUE(loaded) << path;
        return loaded;
    }
    // "HitEffect17" becomes "@effect/HitEffect17.prefab". An empty name is not skipped here and
    // would ask for "@effect/.prefab", so optional names go through ExpectEffects.
    static Ref<SceneObject> Effect(const std::string& name) { return Load("@effect/" + name + ".prefab"); }

    /// The effects named, but not the empty names, which mean none.
    static void ExpectEffects(std::initializer_list<std::string> names) {
        for (const std::string& name : names) {
            if (!name.empty()) Effect(name);
        }
    }

    // A null model counts as having no anchor, so the result of Load can be passed straight in.
    // The path may go down several levels, as in "Model/HitPoint".
    static bool HasAnchor(const Ref<SceneObject>& model, const std::string& path) {
        return model && model->GetTransform().FindChild(path);
    }

    // Lives as long as the fixture, and gtest makes a new fixture for each test, so the content is
    // packed anew for each one.
    TestContent content;
};

TEST_F(SampleContent, TowerAndPetModelsHaveTheirAnchorsAnAttackClipAndTheEffectsTheirRowsName) {
    const IndexerStatic& index = IndexerStatic::Instance();
    // Must be complete before the towers are walked, since it decides both the folder of a tower's
    // model and where its shoot point may be.
    std::set<int> petTowers;
    for (const auto& [id, pet] : index.PetMap) {
        petTowers.insert(pet->m_iTowerId);
        // The effects are numbered one below the rarity: a pet of rarity 3 needs
        // PetQualityEffect2.
        Effect(fmt::format("PetQualityEffect{}", static_cast<int>(pet->m_iRarity) - 1));
    }
    for (const auto& [id, tower] : index.TowerMap) {
        const bool isPet = petTowers.contains(id);
        const Ref<SceneObject> model = Load((isPet ? "@Pet/" : "@towermodel/") + tower->m_sPrefab + ".prefab");
        // Load has already recorded the failure, so the loop just moves on to the next tower.
        if (!model) continue;
        const Ref<Animator> animator = model->FindComponent<Animator>();
        // The animator has to be on the model's own object, not on a child. A clip whose length is
        // 0 fails too.
        EXPECT_TRUE(animator && animator->ClipLength("Attack") > 0) << tower->m_sPrefab;
        // A pet may have the point at any depth, while another tower needs it at exactly this
        // path, directly under RotationPoint. The spelling "ShootEffetPoint" is the one looked up,
        // so it must stay the same in the templates.
        EXPECT_TRUE(isPet ? model->GetTransform().FindDescendant("ShootEffetPoint")
                          : model->GetTransform().FindChild("RotationPoint/ShootEffetPoint"))
            << tower->m_sPrefab;
        ExpectEffects({tower->selfEffect_prefabStr, tower->shootEffect_prefabStr, tower->attackMonsterEffect_prefabStr,
                       tower->onAttackedEffect_prefabStr});
        // This effect needs more than to exist: a "Fire" child, an animator and at least one
        // particle system. Inactive::Include lets the parts be switched off in the template.
        // HasAnchor comes first because it is false for a null effect, which stops the calls after
        // it.
        if (!tower->persistAttackEffect_prefabStr.empty()) {
            const Ref<SceneObject> persist = Effect(tower->persistAttackEffect_prefabStr);
            EXPECT_TRUE(HasAnchor(persist, "Fire") && persist->FindComponentBelow<Animator>(Inactive::Include) &&
                        !persist->FindComponentsBelow<ParticleSystem>(Inactive::Include).empty())
                << tower->persistAttackEffect_prefabStr;
        }
    }
}

TEST_F(SampleContent, MonsterModelsHaveTheirAnchorPackAnAnimatorAndAnOriginMaterial) {
    for (const auto& [id, monster] : IndexerStatic::Instance().MonsterMap) {
        const Ref<SceneObject> model = Load("@monstermodel/" + monster->m_sPrefab + ".prefab");
        // Loaded before the model is tested for null, so a missing model does not hide a missing
        // material.
        Load<Material>("@MonsterMat/" + monster->m_sPrefab + ".mat");
        if (!model) continue;
        const Ref<MonsterRootPack> pack = model->FindComponent<MonsterRootPack>();
        // The pack is tested first, so a model without one fails here instead of being
        // dereferenced. An empty renderer list is a failure as well.
        EXPECT_TRUE(pack && pack->m_hitPoint && pack->m_healthPoint && !pack->m_skinMeshRenderers.empty())
            << monster->m_sPrefab;
        EXPECT_TRUE(model->FindComponentBelow<Animator>()) << monster->m_sPrefab;
    }
    // No monster row names this material, so the loop above would not notice its loss.
    Load<Material>("@MonsterMat/Hide.mat");
}

TEST_F(SampleContent, SummonsBuffsSkillsAndMapsNameTemplatesThatExist) {
    const IndexerStatic& index = IndexerStatic::Instance();
    for (const auto& [id, summon] : index.SummonMap) {
        // The prefab goes to Effect and not to ExpectEffects, so an empty name fails: a summon
        // must have a model, while its two effects below may be left empty.
        const Ref<SceneObject> model = Effect(summon->m_sPrefab);
        const Ref<Animator> animator = model ? model->FindComponent<Animator>() : nullptr;
        // The return value of Play is the check here: it must be true for "Start".
        EXPECT_TRUE(animator && animator->Play("Start")) << summon->m_sPrefab;
        ExpectEffects({summon->m_sHitEffectStr, summon->m_sOverTimeEffectStr});
    }
    for (const auto& [id, buff] : index.BuffMap) {
        for (const Ref<BuffViewData>& view : buff->m_buffViewDatas) {
            // What m_sOneParam names depends on the view type: an effect for IntantiateObj, a
            // monster model for ChangeObj, a material for ChangeMaterial. Views of other types are
            // not checked.
            if (view->m_eBuffViewType == BuffViewType::IntantiateObj) Effect(view->m_sOneParam);
            if (view->m_eBuffViewType == BuffViewType::ChangeObj) {
                EXPECT_TRUE(HasAnchor(Load("@monstermodel/" + view->m_sOneParam + ".prefab"), "Model/HitPoint"));
            }
            if (view->m_eBuffViewType == BuffViewType::ChangeMaterial) {
                Load<Material>("@monstermat/" + view->m_sOneParam + ".mat");
            }
        }
    }
    for (const auto& [id, skill] : index.SkillMap) {
        ExpectEffects({skill->m_effectStr, skill->m_sOnSetEntityEffect});
    }
    // The door may be empty and is then skipped. The terrain, platform and location must be named
    // and must load.
    for (const auto& [id, map] : index.MapInfoMap) {
        ExpectEffects({map->m_sFinishDoorPrefab});
        Load("@Map/" + map->m_sTerrainPrefab + ".prefab");
        Load("@Ground/" + map->m_sPlatformPrefab + ".prefab");
        Load("@prefab/" + map->m_sLocationPrefab + ".prefab");
    }
    const Ref<SceneObject> recover = Load("@prefab/RecoverFoundation.prefab");
    const Ref<Animator> pit = recover ? recover->FindComponentBelow<Animator>() : nullptr;
    std::set<std::string> pitParameters;
    // Without an animator or a controller the loop runs over an empty list, so the comparison
    // below fails instead of a null being dereferenced.
    for (const ControllerParameter& parameter :
         pit && pit->Controller() ? pit->Controller()->Parameters() : std::vector<ControllerParameter>()) {
        pitParameters.insert(parameter.name);
    }
    // Sets are compared, so the order of the parameters is free, but an extra one fails just as a
    // missing one does.
    EXPECT_EQ(pitParameters, (std::set<std::string>{"Open", "Sell"}));
    for (const char* root : {"TowerRoot", "PetRoot", "MonsterRoot", "BulletRoot", "SummonRoot"}) {
        Load(fmt::format("@prefab/{}.prefab", root));
    }
    ExpectEffects(
        {"MergeEffect", "TowerUpLevelEffect", "PetSkillEffect", "HitEffect17", "OnClickEffect", "SameEffect"});
    // The range rings must be switched off in their templates, which is why the particle search
    // has to include inactive objects.
    for (const char* range : {"AttackRangeEffect", "PetAttackRangeEffect"}) {
        const Ref<SceneObject> ring = Effect(range);
        EXPECT_TRUE(ring && !ring->IsActive() && ring->FindComponentBelow<ParticleSystem>(Inactive::Include)) << range;
    }
}

}  // namespace
}  // namespace OrvixLogic
