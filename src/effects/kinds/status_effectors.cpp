/*
 * Applies effects to a unit's monster or tower components through raw pointers that the
 * constructors look up once. A null pointer makes `Attach` and `Detach` return early. The lasting
 * kinds remember in a member what they gave, and `Detach` hands that back in one call. The two
 * health kinds act once at `Attach` and have nothing to undo.
 */
#include "effects/kinds/status_effectors.h"

namespace OrvixLogic {

namespace {

constexpr int REVEAL = 1;  ///< The first parameter that reveals.
// The weight goes along with the call and is summed in `m_delta`: two reveals count 20, two
// concealments count 2.
constexpr int REVEAL_WEIGHT = 10;
constexpr int CONCEAL_WEIGHT = 1;
constexpr int WHOLE_SHARE = 1;  ///< The first unit that makes a share of the maximum health.
// A double, so that dividing a whole parameter keeps the fraction: 500 gives 0.05, where integer
// division would give 0.
constexpr double RATIO_UNITS = 10000;

// The result is a plain pointer that keeps nothing alive, so the component has to outlast the
// effector.
template <class Part>
Part* ComponentOf(UnitEntity& unit) {
    return unit.GetComponent<Part>().get();
}

/// The effect's data when the unit has the part, else null.
template <class Part>
Ref<EffectData> DataIf(const Part* part, const Ref<EffectData>& data) {
    // Kinds that go through here answer null from `Data` for a unit without the part; the others
    // keep the data for any unit.
    return part ? data : nullptr;
}

}  // namespace

Effector_Stun::Effector_Stun(const Ref<EffectData>& data, UnitEntity& unit)
    : m_monsterController(ComponentOf<IEffectMonsterController>(unit)) {
    m_data = data;
}

void Effector_Stun::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                           [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_monsterController) return;
    m_monsterController->SetStun(true, 1);
    ++m_delta;
}

// Three applications are released by one call with a count of 3, after which the count starts
// again from zero.
void Effector_Stun::Detach() {
    if (!m_monsterController) return;
    m_monsterController->SetStun(false, m_delta);
    m_delta = 0;
}

Effector_SpeedAdjust::Effector_SpeedAdjust(const Ref<EffectData>& data, UnitEntity& unit)
    : m_controller(ComponentOf<IEffectMonsterController>(unit)) {
    m_data = data;
}

void Effector_SpeedAdjust::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                                  [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_controller) return;
    const float value = Fraction1();
    m_controller->AddAdditiveSpeed(value);
    m_fSpeed += value;
}

// The total keeps its sign: after a parameter of -3000 it is -0.3, and reducing by -0.3 cancels
// the slowdown.
void Effector_SpeedAdjust::Detach() {
    if (!m_controller) return;
    m_controller->ReduceAdditiveSpeed(m_fSpeed);
    m_fSpeed = 0;
}

Effector_Visible::Effector_Visible(const Ref<EffectData>& data, UnitEntity& unit)
    : m_monster(As<IEffectMonster>(&unit)) {
    m_data = DataIf(m_monster, data);
}

bool Effector_Visible::Reveals() const {
    return Params1() == REVEAL;
}

void Effector_Visible::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                              [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_monster) return;
    const int weight = Reveals() ? REVEAL_WEIGHT : CONCEAL_WEIGHT;
    m_monster->SetVisible(Reveals(), weight);
    m_delta += weight;
}

// Sends the opposite visibility with the whole summed weight. `Reveals` is read again here, so the
// effect's first parameter must not change between `Attach` and `Detach`.
void Effector_Visible::Detach() {
    if (!m_monster) return;
    m_monster->SetVisible(!Reveals(), m_delta);
    m_delta = 0;
}

// The component is looked up only on a tower; any other unit leaves `m_controller` and the data
// null.
Effector_IgnoreInvisible::Effector_IgnoreInvisible(const Ref<EffectData>& data, UnitEntity& unit)
    : m_controller(As<IEffectTower>(&unit) ? ComponentOf<IEffectTowerController>(unit) : nullptr) {
    m_data = DataIf(m_controller, data);
}

void Effector_IgnoreInvisible::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                                      [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_controller) return;
    ++m_delta;
    m_controller->SetIgnoreInvisible(true, 1);
}

void Effector_IgnoreInvisible::Detach() {
    if (!m_controller) return;
    m_controller->SetIgnoreInvisible(false, m_delta);
    m_delta = 0;
}

Effector_NoHeal::Effector_NoHeal(const Ref<EffectData>& data, UnitEntity& unit)
    : m_health(ComponentOf<IEffectMonsterHealth>(unit)) {
    m_data = data;
}

void Effector_NoHeal::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                             [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_health) return;
    m_health->SetNoHeal(true);
    m_bApplied = true;
}

// The flag makes a second `Detach` in a row harmless: without it, the no-heal state would be
// lowered for an application that this effect never made.
void Effector_NoHeal::Detach() {
    if (!m_health || !m_bApplied) return;
    m_health->SetNoHeal(false);
    m_bApplied = false;
}

Effector_Vulnerable::Effector_Vulnerable(const Ref<EffectData>& data, UnitEntity& unit)
    : m_health(As<IEffectMonster>(&unit) ? ComponentOf<IEffectMonsterHealth>(unit) : nullptr) {
    m_data = DataIf(m_health, data);
}

void Effector_Vulnerable::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                                 [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_health) return;
    const float value = Fraction1();
    // Adds to the present coefficient instead of replacing it, so the shares of other effects
    // survive. A parameter of 2500 adds 0.25.
    m_health->SetEffectorDamageCoef(m_health->EffectorDamageCoef() + value);
    m_fValue += value;
}

void Effector_Vulnerable::Detach() {
    if (!m_health) return;
    m_health->SetEffectorDamageCoef(m_health->EffectorDamageCoef() - m_fValue);
    m_fValue = 0;
}

Effector_LifeAdjust::Effector_LifeAdjust(const Ref<EffectData>& data, UnitEntity& unit)
    : m_health(ComponentOf<IEffectMonsterHealth>(unit)) {
    m_data = data;
}

void Effector_LifeAdjust::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                                 [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_health) return;
    // With a maximum of 2000 and a parameter of -500 the amount is -100, so the monster loses 100.
    // A first unit other than 1 gives zero, which goes to `Heal`.
    const Value amount = Unit1() == WHOLE_SHARE ? m_health->MaxHealth() * (Params1() / RATIO_UNITS) : Value::ZERO;
    if (amount.IsNegative()) {
        m_health->Lose(-amount);
    } else {
        m_health->Heal(amount);
    }
}

// The health change is final, so there is nothing to give back.
void Effector_LifeAdjust::Detach() {}

Effector_HealthLose::Effector_HealthLose(const Ref<EffectData>& data, UnitEntity& unit)
    : m_health(ComponentOf<IEffectMonsterHealth>(unit)), m_monster(As<IEffectMonster>(&unit)) {
    m_data = DataIf(m_monster, data);
}

void Effector_HealthLose::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                                 [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_monster || !m_health) return;
    // The three numbers of the effect serve as shares for three monster types; another type
    // returns without a loss. A boss with 5000 maximum health and a second parameter of 1000 loses
    // 500.
    int share = 0;
    switch (m_monster->MonsterType()) {
        case EMonsterType::Normal: share = Params1(); break;
        case EMonsterType::Strong: share = Unit1(); break;
        case EMonsterType::Boss: share = Params2(); break;
        default: return;
    }
    m_health->Lose(m_health->MaxHealth() * (share / RATIO_UNITS));
}

void Effector_HealthLose::Detach() {}

}  // namespace OrvixLogic
