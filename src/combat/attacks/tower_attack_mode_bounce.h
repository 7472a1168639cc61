#pragma once

#include <map>
#include <set>
#include <vector>

#include "combat/attacks/tower_attack_mode.h"

class BuffData;

namespace OrvixLogic {

/// The bounce: a homing projectile that, on each landing, hits the monster it follows and jumps to the nearest
/// monster within `BOUNCE_RADIUS` that it can see and has not hit yet, for 1 + the row's attack parameter hits. A
/// tower with a bounce bonus (a rune-stone suit) has more hits, may jump back to a monster marked with the special
/// buff, and multiplies the damage at each jump. Each projectile keeps its own damage.
class TowerAttackModeBounce : public ATowerAttackMode {
public:
    /// How far a bounce looks for its next monster.
    static constexpr float BOUNCE_RADIUS = 3;
    /// How many monsters near a landing it considers, the first found.
    static constexpr int BOUNCE_QUERY_SIZE = 5;
    /// Farther than any jump, squared.
    static constexpr float NO_DISTANCE = 9999;

    struct UProjectileData {
        int m_hitCount = 0;               ///< Hits left.
        Value m_damage;                   ///< Of the next hit.
        std::vector<ObjectId> m_hitList;  ///< The monsters it hit, by id.
    };

    /// A tower's bounce bonus.
    struct UBounceAdditiveData {
        float m_rateEach = 0;   ///< Factor of the damage at each jump; none at 0 or less.
        int m_bounceCount = 0;  ///< Extra hits.
    };

    /// The buff that marks the monsters a tower with a bonus has hit.
    static inline int s_specialBuff = 12801;
    /// The towers with a bounce bonus by id, kept by the suit effect that grants it; shared by every bounce tower.
    static inline std::set<int> s_validTowerIdSet;
    static inline std::map<int, UBounceAdditiveData> s_validTowerAdditiveDict;

    explicit TowerAttackModeBounce(TowerBehavior& tower);

    void TryAttack(int batch, const Ref<MonsterBehavior>& monster) override;
    void Finish(ProjectileBehavior& projectile) override;

protected:
    void Forget(ObjectId projectile) override;

private:
    /// The bonus of the tower, or null.
    const UBounceAdditiveData* Bonus() const;
    /// The nearest monster of the last query that the shot can see and has not hit; null for none.
    Ref<UnitEntity> NearestUnhit(const ProjectileBehavior& projectile, const UProjectileData& data, int count) const;
    /// The first monster of the last query that the shot can see and that carries the special buff; null for none.
    Ref<UnitEntity> FirstMarked(int count) const;
    void End(ProjectileBehavior& projectile);

    std::unordered_map<ObjectId, UProjectileData> m_projectileDataMap;
    Ref<BuffData> m_specialBuffData;
};

}  // namespace OrvixLogic
