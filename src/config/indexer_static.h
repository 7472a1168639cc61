#pragma once

#include <cstdint>
#include <string>

#include "config/enums/item_enums.h"
#include "framework/enums/additive_status.h"
#include "framework/singleton_static.h"
#include "platform/core/ordered_map.h"

class BuffData;
class CycleBuffData;
class EffectData;
class EnchantValueData;
class ItemDataItem;
class MapData;
class MonsterData;
class MonsterViewEffectData;
class PetData;
class RandomStatusData;
class RelictorDataItem;
class SkillData;
class SummonData;
class TowerData;

/// The records that the battle reads, made from the tables' rows with their units converted and their lists parsed.
/// It is built once, at the first lookup, so the tables must be loaded by then. The maps keep file order.
///
/// A lookup gives the shared record, or null. The module may change a record's fields, so read them at each use.
class IndexerStatic : public SingletonStatic<IndexerStatic> {
public:
    /// A row that cannot be used throws an error naming it. What was built until then stays; the rest never comes.
    void Init() override;

    static Ref<RelictorDataItem> GetRawRelictor(std::uint32_t id);
    static int GetRawRelicCount();
    static Ref<ItemDataItem> GetRawItem(std::uint32_t id);
    static int GetRawItemCount();
    static Ref<MapData> GetMapInfo(int id);
    static OrderedMap<int, Ref<MapData>>& GetMapInfoMap();
    static Ref<EffectData> GetEffect(int id);
    /// By the full id: the group followed by two digits of priority.
    static Ref<BuffData> GetBuff(int id);
    static Ref<SkillData> GetSkill(int id);
    static Ref<RandomStatusData> GetRandomStatus(EValidRandomStatus status);
    static Ref<RandomStatusData> GetRandomStatus(ETowerAdditiveStatus status);
    static Ref<EnchantValueData> GetEnchantValue(ERelictorEnchantType type);
    static Ref<PetData> GetPet(int id);
    static Ref<TowerData> GetTower(int id);
    /// The last of that class and tier. Scans the towers.
    static Ref<TowerData> GetTower(int classID, int order);
    static Ref<SummonData> GetSummon(int id);
    static Ref<MonsterData> GetMonster(int id);
    static OrderedMap<int, Ref<MonsterData>>& GetMonsterMap();
    /// By model name.
    static Ref<MonsterViewEffectData> GetMonsterViewEffect(const std::string& monster);
    static Ref<::CycleBuffData> GetCycleChallengeBuff(int id);

    /// These two are the tables' own maps, and keep their tables alive.
    Ref<OrderedMap<std::uint32_t, Ref<RelictorDataItem>>> RawRelictorMap;
    Ref<OrderedMap<std::uint32_t, Ref<ItemDataItem>>> RawItemMap;

    OrderedMap<int, Ref<MapData>> MapInfoMap;
    OrderedMap<int, Ref<EffectData>> EffectMap;
    OrderedMap<int, Ref<BuffData>> BuffMap;
    OrderedMap<int, Ref<SkillData>> SkillMap;
    OrderedMap<int, Ref<RandomStatusData>> RandomStatusMap;
    OrderedMap<int, Ref<EnchantValueData>> EnchantValueMap;
    OrderedMap<int, Ref<PetData>> PetMap;
    OrderedMap<int, Ref<TowerData>> TowerMap;
    OrderedMap<int, Ref<SummonData>> SummonMap;
    OrderedMap<int, Ref<MonsterData>> MonsterMap;
    OrderedMap<std::string, Ref<MonsterViewEffectData>> MonsterViewEffectMap;
    OrderedMap<int, Ref<::CycleBuffData>> CycleBuffData;
};
