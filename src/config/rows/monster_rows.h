#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A monster kind. `MonsterData` says what the values mean.
class MonsterDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int monster_nameId = Column(monster_nameId);
    int monster_descId = Column(monster_descId);
    std::string prefab = Column(prefab);
    int type = Column(type);
    int motion_mode = Column(motion_mode);
    int health = Column(health);
    int sharp_defence = Column(sharp_defence);  ///< Ten-thousandths.
    int blast_defence = Column(blast_defence);  ///< Ten-thousandths.
    int magic_defence = Column(magic_defence);  ///< Ten-thousandths.
    int move_speed = Column(move_speed);        ///< Ten-thousandths.
    int coin = Column(coin);
    int canShow = Column(canShow);  ///< Only 1 means yes.
    int health_descId = Column(health_descId);
    int speed_descId = Column(speed_descId);
};

/// How the user interface places a monster's model.
class MonsterViewEffectDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string prefab = Column(prefab);
    std::string vec = Column(vec);      ///< "x,y,z".
    std::string scale = Column(scale);  ///< "x,y,z".
};

/// The health coefficient of a stage, under the stage's number. The game itself reads only the largest key.
class MonsterHealthCoefResItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int coef = Column(coef);
};
