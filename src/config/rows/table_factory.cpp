/*
 * Keeps one map from the type id of a row class to a function that makes its empty table. The map
 * is built from a single type list when first needed. Creating a table looks its type id up there,
 * and listing the row classes walks the same map, so the two agree.
 */
#include "config/rows/table_factory.h"

#include <stdexcept>

#include "config/rows/effect_rows.h"
#include "config/rows/global_rows.h"
#include "config/rows/hero_rows.h"
#include "config/rows/item_rows.h"
#include "config/rows/map_rows.h"
#include "config/rows/monster_rows.h"
#include "config/rows/pet_rows.h"
#include "config/rows/relic_rows.h"
#include "config/rows/rune_stone_rows.h"
#include "config/rows/science_rows.h"
#include "config/rows/skill_rows.h"
#include "config/rows/text_rows.h"
#include "config/rows/tower_rows.h"

namespace {

using OrvixStatic::ConfigBase;
using Factories = OrderedMap<TypeId, Ref<ConfigBase> (*)()>;

// Expands to one pair per class, so two classes give two entries. `Create<Rows>` is a separate
// static function for each, which is why a plain function pointer can hold it.
template <class... Rows>
Factories FactoriesOf() {
    return {{TypeId::Of<Rows>(), &TableFactory::Create<Rows>}...};
}

const Factories& AllFactories() {
    // Built on the first call, so it does not depend on the order in which static objects of
    // different source files are initialised.
    static const Factories factories =
        FactoriesOf<TowerDataItem, TowerViewEffectDataItem, TowerRelativeDataItem, SummonDataItem,
                    SummonViewEffectDataItem, ViewEffectDataItem, MonsterDataItem, MonsterViewEffectDataItem,
                    MonsterHealthCoefResItem, MapDataItem, SpawnContentItem, EffectDataItem, BuffDataItem,
                    BuffViewDataItem, SkillDataItem, CycleChallengeSkillDataItem, CycleChallengeBuffDataItem,
                    PetDataItem, RarityResItem, HeroDataItem, PlayerLevelDataItem, ItemDataItem, QualityDataItem,
                    RandomStatusDataItem, RelictorDataItem, RelictorLevelDataItem, RelictorResearchDataItem,
                    RelictorEnchantQualityDataItem, RelictorEnchantValueDataItem, RuneStoneRecipeDataItem,
                    RuneStoneSuitDataItem, RuneStoneUpgradeDataItem, ScienceDataItem, ResCNSTextItem, ResCNTTextItem,
                    ResENTextItem, ResTextItem, ResCNSErrCodeItem, ResCNTErrCodeItem, ResENErrCodeItem, ResErrCodeItem,
                    ResNameItem, ResTabooWordItem, ResGlobalCfgItem>();
    return factories;
}

}  // namespace

Ref<ConfigBase> TableFactory::CreateOfType(TypeId rowClass) {
    const auto* create = FindValue(AllFactories(), rowClass);
    if (!create) throw std::invalid_argument("\"" + rowClass.FullName() + "\" is not a row class");
    return (*create)();
}

std::vector<TypeId> TableFactory::RowClasses() {
    std::vector<TypeId> classes;
    for (const auto& [rowClass, create] : AllFactories()) {
        classes.push_back(rowClass);
    }
    return classes;
}
