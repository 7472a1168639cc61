-- The game server sends plain values: whole numbers, texts, lists and records. The game's handlers of its events take
-- exact types, so each event that the battle listens to has a converter here, which the client applies before it
-- fires the event. A value that does not fit is logged with the event's name, and the event is dropped.
local ServerValues = class "Sample.ServerValues"

local function list(values)
    if type(values) ~= "table" then error("expected a list, got " .. type(values), 0) end
    return values
end

-- A converter of a list of records into a list of `Type`, which takes each field of `fields` ({name, converter}, in
-- order) through its converter.
local function recordsOf(Type, fields)
    return function(records)
        local typed = {}
        for index, record in ipairs(list(records)) do
            local value = Type()
            for _, field in ipairs(fields) do value[field[1]] = field[2](record[field[1]]) end
            typed[index] = value
        end
        return listof(Type)(typed)
    end
end

local keyValuePairs = recordsOf(Drovik.KeyValue, {{"Key", UInt32}, {"Value", UInt32}})

local function keyValues(records)
    return keyValuePairs(records or {})
end

local function fillWeapon(weapon, record)
    weapon.UID = UInt64(record.UID)
    weapon.ResID = Int32(record.ResID)
    weapon.Quality = UInt8(record.Quality)
    weapon.Level = Int32(record.Level)
    weapon.Tower = Int32(record.Tower)
    weapon.PropList = keyValues(record.PropList)
    return weapon
end

local function bagWeapons(records)
    local typed = {}
    for index, record in ipairs(list(records)) do typed[index] = fillWeapon(Drovik.BagWeapon(), record) end
    return listof(Drovik.BagWeapon)(typed)
end

-- Item updates carry `Weapon` records, which the inventory takes as its own items.
local function items(records)
    local typed = {}
    for index, record in ipairs(list(records)) do
        local weapon = fillWeapon(Drovik.Weapon(), record)
        weapon.UpQuality = UInt8(record.UpQuality or 0)
        typed[index] = weapon
    end
    return OrvixLogic.ItemExtensions.ToItemDataList(listof(Drovik.Weapon)(typed))
end

local function uids(values)
    local typed = {}
    for index, value in ipairs(list(values)) do typed[index] = UInt64(value) end
    return listof(UInt64)(typed)
end

local function rewards(records)
    local typed = {}
    for index, record in ipairs(list(records)) do
        local reward = Drovik.RewardValue()
        reward.key = UInt8(record.key)
        reward.value = uids(record.value or {})
        typed[index] = reward
    end
    return listof(Drovik.RewardValue)(typed)
end

local petInfos = recordsOf(Drovik.PetInfo, {{"pet_id", UInt8}, {"level", UInt8}, {"num", UInt16}})

local skillCooldowns = recordsOf(Drovik.SkillCD, {{"Id", UInt8}, {"CD", Int32}})

local runeStones = recordsOf(Drovik.RuneStoneInfo, {
    {"uid", UInt64}, {"stone_type", Int8}, {"quality", Int8}, {"level", Int8}, {"exp", UInt64}, {"damage_type", Int8},
    {"tower", Int32}, {"index", Int8},
})

local sciences = recordsOf(Drovik.Science, {{"Id", UInt32}, {"Level", UInt32}})

local usedTalents = recordsOf(Drovik.UsedTalent, {{"Type", UInt32}, {"Talent", UInt32}})

local artifacts = recordsOf(Drovik.Artifact, {{"ID", Int32}, {"Level", Int32}, {"Star", Int32}, {"Status", UInt8}})

local enchantAttrs = recordsOf(Drovik.EnchantAttr, {{"enchant_id", Int8}, {"quality", Int8}, {"value", Int32}})

local artifactEnchants = recordsOf(Drovik.ArtifactEnchant, {{"artifact_id", Int32}, {"attr_list", enchantAttrs}})

-- One converter a parameter, in order.
ServerValues.EVENTS = {
    ntfAllItemLoad = {bagWeapons},
    respWeaponBagInfo = {bagWeapons},
    ntfForceChangeWeapon = {UInt8, items},
    respEquipItem = {UInt32, UInt64, UInt64, UInt8},
    respItemLevelUp = {UInt32, UInt64, UInt8, UInt32},
    respItemExploded = {UInt32, uids},
    respSynthesisItem = {UInt32, items},
    respSaveWeaponProperty = {UInt32, items},
    ntfRebornSpeed = {Int32, Int32},
    ntfOfflineTime = {Int32},
    ntfDiamondLoad = {UInt32},
    ntfReforgeLoad = {UInt32},
    ntfRelicLoad = {UInt64},
    ntfItemExpLoad = {UInt64},
    ntfDebrisLoad = {UInt32},
    ntfAdsBuilderExp = {Int32, Int32},
    ntfEnchantEssenceLoad = {UInt64},
    ntfEnchantStoneLoad = {UInt32},
    ntfCurrentMapLoad = {Int32},
    respReborn = {UInt32, UInt8, UInt32, UInt32, UInt64},
    ntfMapHistoryStage = {keyValues},
    ntfBossReward = {UInt32, rewards},
    ntfPetList = {petInfos},
    respUpLevelPet = {UInt32, petInfos},
    respChangeBattlePet = {UInt32, Int32},
    ntfSkillCD = {skillCooldowns},
    respUseSkill = {UInt32, Int32, Int32},
    respClearPetSkillCD = {UInt32, UInt8},
    ntfRuneStoneInfo = {runeStones},
    respRuneStoneBagInfo = {runeStones},
    respReplaceRuneStone = {UInt32, UInt64, Int32, Int8},
    respUpgradeRuneStone = {UInt32, runeStones, uids},
    ntfScienceLoad = {Int32},
    ntfScienceList = {sciences, usedTalents},
    respUpLevelScience = {UInt32, UInt8},
    respResetScience = {UInt32},
    ntfAllRelictorLoad = {artifacts},
    ntfArtifactEnchantInfo = {artifactEnchants},
    respDrawRelictor = {UInt32, UInt32},
    respRepoRelictor = {UInt32, UInt32},
    respExplodedRelictor = {UInt32, UInt32},
    respUpLevelArtifact = {UInt32, Int32, Int32, Int32},
    respBreakThroughArtifact = {UInt32, Int32},
    respUplevelArtifactResearch = {Int16},
    respUnlockArtifactEnchant = {Int32, enchantAttrs},
    respSaveEnchantAttrs = {Int32, enchantAttrs},
    ntfResearchLevelChanged = {Int16},
    respAutoMerge = {UInt32, Int32, Int32},
    onAutoMergeCountChanged = {Int32, Int32},
    respChangeHero = {UInt32, Int32},
}

-- The `count` arguments of the event as its handlers take them; those of an event without a converter as they came.
-- Nil, with a log line, when they do not fit.
function ServerValues.Convert(name, arguments, count)
    local converters = ServerValues.EVENTS[name]
    if not converters then return arguments end
    local ok, typed = pcall(function()
        if count ~= #converters then error(#converters .. " values expected, " .. count .. " given", 0) end
        local typed = {}
        for index, convert in ipairs(converters) do typed[index] = convert(arguments[index]) end
        return typed
    end)
    if ok then return typed end
    print("The server's event " .. name .. " is dropped: " .. tostring(typed))
    return nil
end

return ServerValues
