-- The configuration tables of the game, in the order in which they load. Each is named after its row class and loaded
-- from "resources/@staticjson/<name>.json". Its columns are the JSON keys of its rows, in the order in which the row
-- class reads them: the key first. `ResTextItem` and `ResErrCodeItem` have no table.
local Tables = class "Sample.Tables"

Tables.list = {
    {"TowerDataItem", {"id", "tower_nameId", "descId", "prefabViewId", "tower_class", "tower_order", "tower_priority",
        "damage", "range", "crit_chance", "crit_damage", "cooldown", "attack_mode", "attack_params", "damage_count",
        "damage_type", "rotate_speed", "bullet_prefab", "bullet_motion_mode", "bullet_params", "bullet_rotateSpeed",
        "effect_id", "myeffect_id", "view_damage", "view_durative_damage", "view_effect_id"}},
    {"TowerViewEffectDataItem", {"id", "prefab", "selfEffect_prefabStr", "shootEffect_prefabStr",
        "persistAttackEffect_prefabStr", "attackMonsterEffect_prefabStr", "onAttackedEffect_prefabStr", "shootSound",
        "persistSound", "attackSound", "onAattackSound"}},
    {"TowerRelativeDataItem", {"id", "item_id_list"}},
    {"SummonDataItem", {"id", "prefabViewId", "duration", "trigger_range", "summon_type", "effect"}},
    {"SummonViewEffectDataItem", {"id", "prefab", "hitEffectStr", "hitEffectTime", "pastEffectStr", "pastEffectTime",
        "putSound", "boomSound"}},
    {"ViewEffectDataItem", {"id", "selfEffect_prefabStr", "shootEffect_prefabStr", "attackMonsterEffect_prefabStr",
        "callEffect_prefabStr", "onAttackedEffect_prefabStr"}},
    {"MonsterDataItem", {"id", "monster_nameId", "monster_descId", "prefab", "type", "motion_mode", "health",
        "sharp_defence", "blast_defence", "magic_defence", "move_speed", "coin", "canShow", "health_descId",
        "speed_descId"}},
    {"MonsterViewEffectDataItem", {"id", "prefab", "vec", "scale"}},
    {"MonsterHealthCoefResItem", {"id", "coef"}},
    {"MapDataItem", {"id", "map_name", "map_type", "map_icon", "map_newAdColor", "map_screenshot", "terrain_prefab",
        "map_scene", "finishDoorPrefab", "platform_prefab", "location_prefab", "challenge_level", "need_map_id",
        "need_level", "item_drop", "map_params", "reward"}},
    {"SpawnContentItem", {"id", "map_id", "level_min", "level_max", "monster_sequence_list", "bossequence_list"}},
    {"EffectDataItem", {"id", "target_type", "target_range", "range_params", "trigger_type", "trigger_params",
        "effect_type", "effect_params1", "effect_unit1", "effect_params2", "effect_unit2"}},
    {"BuffDataItem", {"id", "buff_type", "cover", "tick_time", "effect", "viewEffects", "buff_status", "buff_param1",
        "buff_param2"}},
    {"BuffViewDataItem", {"id", "viewMode", "oneParams"}},
    {"SkillDataItem", {"id", "skill_nameid", "skill_descid", "skill_icon", "skill_type", "skill_delay", "cooldown",
        "spell_target", "spell_target_type", "spell_range", "skill_sign", "skill_params1", "skill_params2",
        "skill_params3", "effect_list", "heroEffect_name", "onSetEntity_effect"}},
    {"CycleChallengeSkillDataItem", {"id", "skill_nameid", "skill_descid", "skill_icon", "skill_type", "skill_level",
        "skill_paramfor_level"}},
    {"CycleChallengeBuffDataItem", {"id", "Buff_nameid"}},
    {"PetDataItem", {"id", "name_id", "race", "tower_id", "rarity", "skill_id", "passive_effect", "passive_params",
        "passive_param_1", "passive_param_2"}},
    {"RarityResItem", {"id", "rarity_1", "rarity_2", "rarity_3", "rarity_4"}},
    {"HeroDataItem", {"id", "hero_nameid", "hero_descid", "hero_skill", "hero_icon", "hero_head_icon"}},
    {"PlayerLevelDataItem", {"id", "need_exp", "unlock_hero_id", "talent_award"}},
    {"ItemDataItem", {"id", "item_weight", "item_nameID", "item_icon", "item_descID"}},
    {"QualityDataItem", {"id", "exploded_count", "synthesis_count", "quality_attack_coef", "quality_set_coef"}},
    {"RandomStatusDataItem", {"id", "type", "value_min", "value_level", "level_max"}},
    {"RelictorDataItem", {"id", "relic_nameid", "relic_descid", "relic_icon", "level_coef", "damage", "effect",
        "effect_params", "level_max", "effect_params1", "effect_params2"}},
    {"RelictorLevelDataItem", {"id", "relic_count", "relic_level", "additive", "upgrade_cost_coef"}},
    {"RelictorResearchDataItem", {"id", "condition_stage", "condition_level", "unlock_count", "relic_cost",
        "diamond_cost", "ouput_per_min", "reward_arr", "reward_essence", "max_output"}},
    {"RelictorEnchantQualityDataItem", {"id", "set_damage", "weight"}},
    {"RelictorEnchantValueDataItem", {"id", "value_min", "value_level", "level_max"}},
    {"RuneStoneRecipeDataItem", {"id", "suit_effect", "suit_level"}},
    {"RuneStoneSuitDataItem", {"id", "effect", "name_id", "desc_id", "effect_param"}},
    {"RuneStoneUpgradeDataItem", {"id", "exp_need", "exp_provide", "damage_add", "all_add"}},
    {"ScienceDataItem", {"id", "science_nameid", "science_descid", "science_icon", "science_type", "need_science_id",
        "need_science_level", "condition", "condition_params", "need_exp_for_level", "effect_type", "effect_params1",
        "effect_params2", "effect_paramfor_level", "effect_desc_for_level"}},
    {"ResCNSTextItem", {"id", "str"}},
    {"ResCNTTextItem", {"id", "str"}},
    {"ResENTextItem", {"id", "str"}},
    {"ResCNSErrCodeItem", {"id", "text"}},
    {"ResCNTErrCodeItem", {"id", "text"}},
    {"ResENErrCodeItem", {"id", "text"}},
    {"ResNameItem", {"id", "firstName", "secondName"}},
    {"ResTabooWordItem", {"id", "word"}},
    {"ResGlobalCfgItem", {"kname", "value"}},
}

-- Adds every table to the game's registry. Nothing is loaded yet: the boot does that next, one table a frame.
function Tables.Register()
    for _, entry in ipairs(Tables.list) do
        local name, columns = entry[1], entry[2]
        local rowClass = assert(typeof(name), name .. " is no row class")
        local create = function() return TableFactory.CreateOfType(rowClass) end
        OrvixStatic.ConfigManager.RegisterTable(name, OrvixStatic.TableHeaderItem(name, create, columns))
    end
end

return Tables
