-- The lookup maps of `CommonDicConfig` that the battle reads. They are built from the loaded tables where there is
-- one, and from the few numbers below where there is not. Filling them again replaces them whole.
local LookupMaps = class "Sample.LookupMaps"

local NO_LEVEL_LIMIT = 2147483647

-- The colour and the name of each item quality, by `EItemQuality`.
LookupMaps.qualityLooks = {
    [0] = {color = Color(0.75, 0.75, 0.75, 1), nameId = 7900},
    [1] = {color = Color(0.25, 0.75, 0.25, 1), nameId = 7901},
    [2] = {color = Color(0.25, 0.5, 1, 1), nameId = 7902},
    [3] = {color = Color(0.75, 0.25, 1, 1), nameId = 7903},
    [4] = {color = Color(1, 0.5, 0, 1), nameId = 7904},
}

-- From each summed item level on, the bonus factor of the items.
LookupMaps.itemLevelBonus = {{key = 0, value = 1}, {key = 100, value = 1.2}, {key = 300, value = 1.5}}

-- How long a debuff lasts on each kind of monster, by `EMonsterType`.
LookupMaps.debuffFactors = {[0] = 1, [1] = 1, [2] = 0.8, [3] = 0.5}

-- The waves, "monster,path|monster,path". The stage flow goes round as many normal and boss waves as
-- `CommonConfig.MonsterSpawn` says, under the keys from 1 and from 1001; these few take turns in them.
LookupMaps.normalWaves = {"1,0|1,0|2,0|1,0|2,0", "2,0|3,0|2,0|3,0", "3,0|4,0|3,0|4,0|3,0"}
LookupMaps.bossWaves = {"5,0", "4,0|5,0|4,0"}
-- The cycle challenge draws its waves from its own two maps.
LookupMaps.cycleWaves = {"1,0|2,0|3,0", "3,0|4,0"}
LookupMaps.cycleBossWaves = {"5,0|5,0", "4,0|5,0"}

-- The wave effects that every tenth level brings, and how the screens show them.
LookupMaps.levelEffects = {[10] = 20023, [20] = 20024, [30] = 20025, [40] = 20026, [50] = 20027, [60] = 20028}
LookupMaps.effectColor = Color(1, 0.5, 0, 1)
LookupMaps.effectNameId = 4201

-- Fills every map. The tables must have loaded.
function LookupMaps.Fill()
    local maps = CommonDicConfig.Instance()
    maps.m_qualityDataCacheMap = LookupMaps.Qualities()
    maps.m_itemLevelAdditiveMap = LookupMaps.itemLevelBonus
    maps.m_monsterDebuffIncomeCoefMap = LookupMaps.debuffFactors
    maps.m_monsterSequenceMap = LookupMaps.Sequences({
        {LookupMaps.normalWaves, 1, CommonConfig.MonsterSpawn.s_monsterValidCount},
        {LookupMaps.bossWaves, 1001, CommonConfig.MonsterSpawn.s_bossValidCount},
    })
    maps.m_cycleChallengeMonsterSequenceMap = LookupMaps.Sequences({{LookupMaps.cycleWaves, 1, 2}})
    maps.m_cycleChallengeMonsterBossSequencMap = LookupMaps.Sequences({{LookupMaps.cycleBossWaves, 1001, 2}})
    maps.m_effectDataCacheMap = LookupMaps.Effects()
    maps.m_monsterConstLevelToEffect = LookupMaps.levelEffects
    maps.m_monsterHealthCoefOfLevelList = LookupMaps.HealthFactors()
end

-- One entry per row of `QualityDataItem`, with the enchant-set damage of `RelictorEnchantQualityDataItem`.
function LookupMaps.Qualities()
    local config = OrvixStatic.ConfigManager.Instance()
    local qualities = {}
    for _, row in ipairs(config:GetAllOfType(QualityDataItem)) do
        local look = LookupMaps.qualityLooks[row.id]
        local enchant = config:FindOfType(RelictorEnchantQualityDataItem, row.id)
        local cache = CommonDicConfig.UQualityDataCache()
        cache.m_qualityData = QualityData(row)
        cache.m_enchantSetDamage = enchant and enchant.set_damage or 0
        cache.m_color = look.color
        cache.m_iNameId = look.nameId
        qualities[row.id] = cache
    end
    return qualities
end

-- Each run is {waves, first key, count}: the keys from the first on take the waves in turn.
function LookupMaps.Sequences(runs)
    local sequences = {}
    for _, run in ipairs(runs) do
        local waves, firstKey, count = run[1], run[2], run[3]
        for i = 0, count - 1 do
            sequences[firstKey + i] = SpawnSequence(waves[i % #waves + 1])
        end
    end
    return sequences
end

function LookupMaps.Effects()
    local effects = {}
    for _, level in ipairs(LookupMaps.SortedKeys(LookupMaps.levelEffects)) do
        local effectId = LookupMaps.levelEffects[level]
        effects[effectId] = CommonDicConfig.UEffectDataCache(LookupMaps.effectColor, LookupMaps.effectNameId, 0, {})
    end
    return effects
end

function LookupMaps.SortedKeys(map)
    local keys = {}
    for key in pairs(map) do
        keys[#keys + 1] = key
    end
    table.sort(keys)
    return keys
end

-- The rows of `MonsterHealthCoefResItem` start the ranges: each runs from its stage to the next row's.
function LookupMaps.HealthFactors()
    local rows = OrvixStatic.ConfigManager.Instance():GetAllOfType(MonsterHealthCoefResItem)
    local factors = {}
    for i, row in ipairs(rows) do
        local factor = CommonDicConfig.UMonsterHealthCoef()
        factor.m_levelBound = {x = row.id, y = rows[i + 1] and rows[i + 1].id or NO_LEVEL_LIMIT}
        factor.m_coef = row.coef / 10000
        factors[i] = factor
    end
    return factors
end

return LookupMaps
