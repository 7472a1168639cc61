#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A tower kind. `TowerData` says what the values mean.
class TowerDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int tower_nameId = Column(tower_nameId);
    int descId = Column(descId);
    int prefabViewId = Column(prefabViewId);  ///< A `TowerViewEffectDataItem` id.
    int tower_class = Column(tower_class);
    int tower_order = Column(tower_order);
    int tower_priority = Column(tower_priority);
    int damage = Column(damage);
    int range = Column(range);              ///< Ten-thousandths.
    int crit_chance = Column(crit_chance);  ///< Ten-thousandths.
    int crit_damage = Column(crit_damage);  ///< Ten-thousandths.
    int cooldown = Column(cooldown);        ///< Milliseconds.
    int attack_mode = Column(attack_mode);
    int attack_params = Column(attack_params);
    int damage_count = Column(damage_count);
    int damage_type = Column(damage_type);
    int rotate_speed = Column(rotate_speed);            ///< Ten-thousandths.
    std::string bullet_prefab = Column(bullet_prefab);  ///< Only the module reads it.
    int bullet_motion_mode = Column(bullet_motion_mode);
    int bullet_params = Column(bullet_params);
    int bullet_rotateSpeed = Column(bullet_rotateSpeed);  ///< Ten-thousandths.
    std::string effect_id = Column(effect_id);            ///< A "," list.
    std::string myeffect_id = Column(myeffect_id);        ///< A "," list.
    int view_damage = Column(view_damage);
    int view_durative_damage = Column(view_durative_damage);
    std::string view_effect_id = Column(view_effect_id);  ///< A "," list.
};

/// The model, effect names and sound ids (0 for none) of a tower kind.
class TowerViewEffectDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string prefab = Column(prefab);
    std::string selfEffect_prefabStr = Column(selfEffect_prefabStr);
    std::string shootEffect_prefabStr = Column(shootEffect_prefabStr);
    std::string persistAttackEffect_prefabStr = Column(persistAttackEffect_prefabStr);
    std::string attackMonsterEffect_prefabStr = Column(attackMonsterEffect_prefabStr);
    std::string onAttackedEffect_prefabStr = Column(onAttackedEffect_prefabStr);
    int shootSound = Column(shootSound);
    int persistSound = Column(persistSound);
    int attackSound = Column(attackSound);
    int onAattackSound = Column(onAattackSound);
};

/// The item set of a tower kind, under the tower's id.
class TowerRelativeDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string item_id_list = Column(item_id_list);  ///< A "," list; its reader skips what is not an unsigned number.
};

/// A summon kind.
class SummonDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int prefabViewId = Column(prefabViewId);    ///< A `SummonViewEffectDataItem` id.
    int duration = Column(duration);            ///< Milliseconds.
    int trigger_range = Column(trigger_range);  ///< Ten-thousandths.
    int summon_type = Column(summon_type);
    std::string effect = Column(effect);  ///< A "," list.
};

/// The model, effect names and sound ids of a summon kind.
class SummonViewEffectDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string prefab = Column(prefab);
    std::string hitEffectStr = Column(hitEffectStr);    ///< Shown when it goes off.
    int hitEffectTime = Column(hitEffectTime);          ///< Milliseconds.
    std::string pastEffectStr = Column(pastEffectStr);  ///< Shown when its time runs out.
    int pastEffectTime = Column(pastEffectTime);        ///< Milliseconds.
    int putSound = Column(putSound);
    int boomSound = Column(boomSound);
};

/// A set of effect names. Only the module reads it.
class ViewEffectDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string selfEffect_prefabStr = Column(selfEffect_prefabStr);
    std::string shootEffect_prefabStr = Column(shootEffect_prefabStr);
    std::string attackMonsterEffect_prefabStr = Column(attackMonsterEffect_prefabStr);
    std::string callEffect_prefabStr = Column(callEffect_prefabStr);
    std::string onAttackedEffect_prefabStr = Column(onAttackedEffect_prefabStr);
};
