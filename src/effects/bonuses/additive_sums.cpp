/*
 * Combines one stat over a list of bonus records into a single number. The status is first mapped
 * to a pointer to a field, which is then read from each record; null records are skipped. A status
 * without a field of the requested form throws, even when the list is empty.
 */
#include <stdexcept>

#include "effects/bonuses/additive_fields.h"
#include "framework/game_extensions.h"

using OrvixLogic::MonsterAdditive;
using OrvixLogic::TowerAdditive;

namespace {

/// What the combination rule says of a stat it does not handle.
constexpr char WRONG_STATUS[] = "你选错了亲";

template <class Field>
Field Require(Field field) {
    if (!field) throw std::invalid_argument(WRONG_STATUS);
    return field;
}

template <class Record, class Number>
Number Sum(const std::vector<Ref<Record>>& list, Number Record::*field) {
    Number total = 0;
    for (const Ref<Record>& record : list) {
        if (record) total += (*record).*field;
    }
    return total;
}

}  // namespace

float GameExtensions::Sum_Float(const std::vector<Ref<TowerAdditive>>& list, ETowerAdditiveStatus status) {
    const auto field = Require(OrvixLogic::detail::FloatField(status));
    if (!OrvixLogic::detail::IsProduct(status)) return Sum(list, field);
    // Starts at 1, the neutral factor, so an empty list gives 1 where a sum gives 0. Bonuses of
    // 0.5 and 0.2 give 1.5 * 1.2 = 1.8, with the base already included.
    float product = 1;
    for (const Ref<TowerAdditive>& record : list) {
        if (record) product *= 1 + (*record).*field;
    }
    return product;
}

int GameExtensions::Sum_Int(const std::vector<Ref<TowerAdditive>>& list, ETowerAdditiveStatus status) {
    return Sum(list, Require(OrvixLogic::detail::IntField(status)));
}

int GameExtensions::Sum_Int(const std::vector<Ref<MonsterAdditive>>& list, EMonsterAdditiveStatus status) {
    return Sum(list, Require(OrvixLogic::detail::IntField(status)));
}

float GameExtensions::Sum_Float(const std::vector<Ref<MonsterAdditive>>& list, EMonsterAdditiveStatus status) {
    return Sum(list, Require(OrvixLogic::detail::FloatField(status)));
}
