-- The pages of the progression panel (ui/panel.lua): the player's items, rune stones, relics and enchants, science,
-- pets, heroes, automatic combining, rebirth, the world boss and the cycle challenge with its skill choice. Each page
-- lists a manager's own records and gives each row buttons that call the manager's Try operations, which check the
-- request, send it through the role and change the records when the server answers; a button shows what the call
-- returned, "已发送" only for a request that went out, and the game's tips show on the battle screen. The two
-- challenges are the module's to start and end: the role's flag changes first, then the map manager switches the map.
local Pages = class "Sample.ProgressionPages"

local Logic = OrvixLogic

Pages.MAPS = {1, 2, 3}               -- the sample's maps, the places of a rebirth
Pages.WORLD_BOSS_HEALTH = 500000     -- the boss's health, which a real server would set
Pages.CYCLE_BUFF = 1                 -- the cycle challenge's buff row
Pages.CYCLE_PREPARE = 3000           -- milliseconds of game time before a level of the cycle challenge spawns
Pages.QUALITIES = {"普通", "稀有", "史诗", "传说", "神话"}  -- EItemQuality Normal to Myth
Pages.REFRESH_SCROLL = 1             -- CommMacro.ENCHANTING_SCROLL_TYPE SSR; the sample's server ignores it

-- What the Try operations answer, by their enumerations' order.
local MERGE = {[0] = "成功", "背包已满", "碎片不足"}
local DRAW = {[0] = "成功", "已全部获得", "钻石不足"}
local UPGRADE = {[0] = "成功", "已满级", "需要突破", "圣物不足"}
local BREAKTHROUGH = {[0] = "成功", "遗物不足", "条件不符", "已满级"}
local RESEARCH = {[0] = "成功", "圣物不足", "钻石不足", "关卡不足", "突破等级不足", "已满级"}
local UNLOCK = {[0] = "成功", "附魔位已满", "附魔石不足", "已附魔"}
local REFRESH = {[0] = "成功", "附魔精华不足", "未附魔", "锁定无效"}


local SENT = "已发送"
local REFUSED = "不可"           -- the manager's checks refused; its tip says why
local OFFLINE = "未连接服务器"   -- the request did not go out

-- What a request that the page sends itself gave.
local function sent(went)
    return went and SENT or OFFLINE
end

-- What a manager's operation gave that hands its request to the role: whether one went out, else whether the manager
-- refused (it returned false) or the request could not go out.
local function sentBy(role, operation)
    local went, accepted = role:SentDuring(operation)
    if went then return SENT end
    return accepted == false and REFUSED or OFFLINE
end

-- What a manager's Try operation answered, by its enumeration's names (`names[0]` is success), where success is said
-- only when its request went out.
local function saidBy(role, names, operation)
    local went, result = role:SentDuring(operation)
    if result == 0 and not went then return OFFLINE end
    return names[result] or tostring(result)
end

local function manager(type)
    return Logic.GameManager.Instance():Get(type)
end

-- A record's name, or its id while the game has no texts.
local function named(name, id)
    return name ~= "" and name or "#" .. tostring(id)
end

local function yes(flag, words)
    return flag and (" " .. words) or ""
end

-- A map's keys in order, so that a page's rows keep their places from one refresh to the next.
local function sortedKeys(map)
    local keys = {}
    for key in pairs(map) do table.insert(keys, key) end
    table.sort(keys)
    return keys
end

-- Items --------------------------------------------------------------------------------------------------------------

-- The tower record and slot that take an item of this kind: its own tower's first, else any that needs the kind.
local function slotFor(inventory, item)
    local best
    for _, record in pairs(inventory:TowerItemRelativeMap()) do
        for slot, kind in ipairs(record:NeededItemList()) do
            if item:IsKind(kind) then
                local current = record:CurrentItemList()[slot]
                if current and current.UID == item.UID then return record, slot - 1 end
                best = best or {record, slot - 1}
            end
        end
    end
    if best then return best[1], best[2] end
end

local function itemText(item, where)
    local kind = item.m_rawItem
    return string.format("物品 #%d（%s）%s Lv.%d %s", item.UID, kind and kind.id or "?",
                         Pages.QUALITIES[item.m_eQuality + 1] or "?", item:CurrentLevel(), where)
end

function Pages.Items(context)
    local inventory = manager(Logic.InventoryManager)
    if not inventory then return {{text = "物品尚未载入"}} end
    local rows = {{text = "合成物品（碎片 " .. context.role.state.weapon_chips .. "）", actions = {}}}
    for quality = 0, 2 do
        table.insert(rows[1].actions, {Pages.QUALITIES[quality + 1], function()
            return saidBy(context.role, MERGE, function() return inventory:TryMergeItem(quality) end)
        end})
    end
    local records = inventory:TowerItemRelativeMap()
    for _, towerId in ipairs(sortedKeys(records)) do
        local record = records[towerId]
        -- A slot may be empty: the slots are the kinds that the tower needs.
        local current = record:CurrentItemList()
        for slot = 1, #record:NeededItemList() do
            local item = current[slot]
            if item then
                table.insert(rows, {text = itemText(item, "塔" .. towerId .. yes(record:IsBattle(), "出战")), actions = {
                    {"升级", function() inventory:TryUpgradeItem(record, item) end},
                    {"卸下", function()
                        if record:IsBattle() then return "出战的塔不能卸下" end
                        inventory:UnequipItem(record, slot - 1)
                    end},
                }})
            end
        end
    end
    for _, item in ipairs(inventory:ItemList()) do
        table.insert(rows, {text = itemText(item, "背包"), actions = {
            {"装备", function()
                local record, slot = slotFor(inventory, item)
                if not record then return "没有塔需要它" end
                inventory:AddOrReplaceItem(record, slot, item)
            end},
            {"升级", function()
                local record = slotFor(inventory, item)
                if not record then return "没有塔需要它" end
                inventory:TryUpgradeItem(record, item)
            end},
            {"分解", function() inventory:TryExplodedItem({item}) end},
        }})
    end
    return rows
end

-- Rune stones --------------------------------------------------------------------------------------------------------

-- The first unlocked, empty hole of any tower that has items: the tower id and the hole.
local function freeHole(stones)
    local inventory = manager(Logic.InventoryManager)
    for towerId in pairs(inventory and inventory:TowerItemRelativeMap() or {}) do
        for hole = 0, 4 do
            if stones:CheckTowerRuneHoleUnlock(towerId, hole) and stones:CheckTowerRuneHoleEmpty(towerId, hole) then
                return towerId, hole
            end
        end
    end
end

local function stoneText(stone, where)
    return string.format("符石 #%d 类%d %s Lv.%d %s", stone.Uid, stone.StoneType,
                         Pages.QUALITIES[stone.Quality + 1] or "?", stone.Level, where)
end

-- The rune stones have no Try operations: the module sends their requests, and the manager takes the answers.
function Pages.RuneStones(context)
    local stones = manager(Logic.RuneStoneManager)
    if not stones then return {{text = "符石尚未载入"}} end
    local role = context.role
    local rows = {}
    local inventory = manager(Logic.InventoryManager)
    for _, towerId in ipairs(sortedKeys(inventory and inventory:TowerItemRelativeMap() or {})) do
        for hole = 0, 4 do
            local stone = stones:GetRuneStoneByTowerId(towerId, hole)
            if stone and stone.Uid ~= 0 then
                table.insert(rows, {text = stoneText(stone, "塔" .. towerId .. " 孔" .. hole), actions = {
                    {"升级", function()
                        if Logic.RuneStoneExtensions.IsLevelMax(stone) then return "已满级" end
                        return sent(role:Send("reqUpgradeRuneStone", stone.Uid))
                    end},
                    {"卸下", function() return sent(role:Send("reqReplaceRuneStone", 0, towerId, hole)) end},
                }})
            end
        end
    end
    local bag = stones:AllRuneStoneInBag()
    for _, uid in ipairs(sortedKeys(bag)) do
        local stone = bag[uid]
        table.insert(rows, {text = stoneText(stone, "背包"), actions = {
            {"镶嵌", function()
                local towerId, hole = freeHole(stones)
                if not towerId then return "没有空的孔" end
                if not role:Send("reqReplaceRuneStone", uid, towerId, hole) then return OFFLINE end
                return SENT .. "，镶嵌到塔" .. towerId .. " 孔" .. hole
            end},
        }})
    end
    if #rows == 0 then rows[1] = {text = "没有符石"} end
    return rows
end

-- Relics and enchants ------------------------------------------------------------------------------------------------

local function relicText(relic, state)
    local enchants = #relic.m_enchantDataList > 0 and " 附魔" .. #relic.m_enchantDataList or ""
    return string.format("遗物 %s Lv.%d ★%d %s%s", named(relic:m_sRelicName(), relic.m_rawRelic.id), relic:Level(),
                         relic:Star(), state, enchants)
end

function Pages.Relics(context)
    local relics = manager(Logic.RelictorManager)
    if not relics then return {{text = "遗物尚未载入"}} end
    local state = context.role.state
    local function try(names, operation) return saidBy(context.role, names, operation) end
    local rows = {
        {text = string.format("圣物 %d  钻石 %d  附魔石 %d  精华 %d", state.halidom, state.diamond, state.enchant_stone,
                              state.enchant_essence),
         actions = {{"抽取", function() return try(DRAW, function() return relics:TryDrawRelictor() end) end}}},
        {text = "突破 Lv." .. relics:BreakthroughLevel() .. "  研究 Lv." .. relics:ResearchLevel(), actions = {
            {"突破", function() return try(BREAKTHROUGH, function() return relics:TryBreakthrough() end) end},
            {"研究", function() return try(RESEARCH, function() return relics:TryUpgradeResearch() end) end},
        }},
    }
    -- The manager's lists: the relics owned, those dissolved, and those still to be drawn.
    for _, relic in ipairs(relics:RelictorList()) do
        local enchant = #relic.m_enchantDataList == 0 and
            {"附魔", function() return try(UNLOCK, function() return relics:TryUnlockEnchant(relic) end) end} or
            {"洗炼", function()
                return try(REFRESH, function() return relics:TryRefreshEnchant(relic, Pages.REFRESH_SCROLL, 0) end)
            end}
        table.insert(rows, {text = relicText(relic, "持有"), actions = {
            {"升级", function() return try(UPGRADE, function() return relics:TryUpgradeRelictor(relic, 1) end) end},
            {"分解", function() return sentBy(context.role, function() return relics:TryExplodedRelictor(relic) end) end},
            enchant,
        }})
    end
    for _, relic in ipairs(relics:RelictorRepoList()) do
        table.insert(rows, {text = relicText(relic, "已分解"), actions = {
            {"取回", function() return sentBy(context.role, function() return relics:TryRepoRelictor(relic) end) end},
        }})
    end
    rows[1].text = rows[1].text .. "  未抽取 " .. #relics:ValidRelictorList()
    return rows
end

-- Science ------------------------------------------------------------------------------------------------------------

function Pages.Science(context)
    local science = manager(Logic.ScienceTreeManager)
    if not science then return {{text = "科技尚未载入"}} end
    local rows = {{text = "科技点 " .. science:ValidSciencePoint() .. " / " .. science:AllSciencePoint(), actions = {
        {"重置", function()
            -- Nothing is invested: the manager sends nothing.
            if science:GetTotalInvestPoint() == 0 then return "不需要清空科技" end
            return sentBy(context.role, function() science:ClearScience() end)
        end},
    }}}
    for _, node in ipairs(science:AllScienceStoreDataList()) do
        local data = node:Data()
        table.insert(rows, {
            text = string.format("科技 %s Lv.%d 需 %d 点%s", named(data:m_sScienceName(), data:ID()),
                                 node:CurrentLevel(), node:NeedPoint(), yes(not science:CheckUnlock(node), "未解锁")),
            actions = {{"加点", function()
                return sentBy(context.role, function() return science:AddPoint(node) end)
            end}},
        })
    end
    return rows
end

-- Pets ---------------------------------------------------------------------------------------------------------------

function Pages.Pets(context)
    local pets = manager(Logic.PetManager)
    if not pets then return {{text = "宠物尚未载入"}} end
    local rows = {}
    for _, pet in ipairs(pets:PetList()) do
        local data = pet:Pet()
        table.insert(rows, {
            text = string.format("宠物 %s Lv.%d 卡 %d/%d%s", named(data:m_sPetName(), data.ID), pet:Level(),
                                 pet:CardCount(), pets:GetNeededCardCount(pet), yes(pet:IsBattle(), "出战")),
            actions = {
                {"出战", function() return sentBy(context.role, function() return pets:TrySetBattlePet(pet) end) end},
                {"升级", function() pets:TryUpgradePet(pet) end},
            },
        })
    end
    return rows
end

-- Heroes -------------------------------------------------------------------------------------------------------------

-- The manager only checks a choice: the request is the module's, and the server's answer makes the hero the battle's.
function Pages.Heroes(context)
    local heroes = manager(Logic.HeroManager)
    if not heroes then return {{text = "英雄尚未载入"}} end
    local rows = {}
    for _, hero in ipairs(heroes:HeroList()) do
        local data = hero:Hero()
        local state = hero:IsBattle() and "出战" or hero:IsValid() and "可选" or
                      "Lv." .. heroes:GetUnlockHeroLevel(data.ID) .. " 解锁"
        table.insert(rows, {text = "英雄 " .. named(data:m_sHeroName(), data.ID) .. " " .. state, actions = {
            {"选择", function()
                if not heroes:TrySetBattleHero(hero) then return REFUSED end
                return sent(context.role:ChangeHero(data.ID))
            end},
        }})
    end
    return rows
end

-- Automatic combining ------------------------------------------------------------------------------------------------

function Pages.AutoCombine(context)
    local combine = manager(Logic.AutoCombineManager)
    if not combine then return {{text = "自动合成尚未载入"}} end
    local left = combine:OnAutoCombine() and math.ceil(combine:CombineTime()) or 0
    return {{
        text = "自动合成 免费 " .. combine:FreeCount() .. " 次" .. (left > 0 and "，剩余 " .. left .. " 秒" or ""),
        actions = {{"开始", function()
            if left > 0 then return "正在合成" end
            return sent(context.role:StartAutoMerge())
        end}},
    }}
end

-- Rebirth ------------------------------------------------------------------------------------------------------------

function Pages.Rebirth(context)
    local maps = manager(Logic.GameMapManager)
    if not maps then return {{text = "地图尚未载入"}} end
    local rows = {{text = string.format("地图 %d，第 %d 关起可转生；已转生 %d 次", maps:CurrentMap(),
                                        maps:ChallengeLevel(), context.role.state.reborn_count)}}
    for _, map in ipairs(Pages.MAPS) do
        if map ~= maps:CurrentMap() then
            table.insert(rows, {text = "转生到地图 " .. map .. yes(not maps:CanChallengeByMap(map), "（未开放）"),
                                actions = {{"转生", function()
                                    return sentBy(context.role, function() return maps:Challenge(map) end)
                                end}}})
        end
    end
    return rows
end

-- The world boss and the cycle challenge ---------------------------------------------------------------------------

local function inChallenge(state)
    return state.in_world_boss or state.in_cycle_challenge
end

function Pages.WorldBoss(context)
    local maps = manager(Logic.GameMapManager)
    local stage = manager(Logic.PhaseManager)
    if not maps or not stage then return {{text = "地图尚未载入"}} end
    local role = context.role
    if role.state.in_world_boss then
        return {{text = "正在挑战世界首领", actions = {{"离开", function()
            role:Set("in_world_boss", false, "the panel")
            maps:EndChallengeWorldBoss()
            return "已离开"
        end}}}}
    end
    return {{text = "世界首领 生命 " .. Pages.WORLD_BOSS_HEALTH, actions = {{"进入", function()
        if inChallenge(role.state) then return "正在挑战中" end
        role:Set("in_world_boss", true, "the panel")
        maps:StartChallengeWorldBoss(maps:CurrentMap(), stage:CurrentMapLevel(), Pages.WORLD_BOSS_HEALTH)
        return "已进入"
    end}}}}
end

function Pages.CycleChallenge(context)
    local maps = manager(Logic.GameMapManager)
    local stage = manager(Logic.PhaseManager)
    local skills = manager(Logic.CycleSkillManager)
    if not maps or not stage or not skills then return {{text = "循环挑战尚未载入"}} end
    local role = context.role
    if not role.state.in_cycle_challenge then
        return {{text = "循环挑战：每三个首领可选一个技能", actions = {{"进入", function()
            if inChallenge(role.state) then return "正在挑战中" end
            role:Set("in_cycle_challenge", true, "the panel")
            maps:StartCycleChallenge(maps:CurrentMap(), Pages.CYCLE_BUFF)
            return "已进入"
        end}}}}
    end
    -- The challenge's levels wait for the module: each starts when it is told to, once the last one is cleared.
    local rows = {{text = string.format("循环挑战 第 %d 关，首领 %d", stage:CurrentMapLevel(), skills:MonsterBossCount()),
                   actions = {
                       {"开始本关", function()
                           local monsters = manager(Logic.MonsterManager)
                           if monsters and #monsters:GetAllMonster() > 0 then return "本关的怪物还在" end
                           stage:SetCurrentLevelAndStartSpawn(stage:CurrentMapLevel(), Pages.CYCLE_PREPARE)
                           return "已开始"
                       end},
                       {"离开", function()
                           role:Set("in_cycle_challenge", false, "the panel")
                           maps:EndCycleChallenge()
                           return "已离开"
                       end},
                   }}}
    for _, skill in ipairs(skills:ActivateSkillList()) do
        local data = skill:Data()
        table.insert(rows, {
            text = string.format("技能 %s Lv.%d/%d", named(data:m_sSkillName(), data:ID()), skill:CurrentLevel(),
                                 data.m_iSkillMaxLevel),
            actions = {{"选择", function() skills:TryUpgradeSkillLevel(skill) end}},
        })
    end
    for _, skill in ipairs(skills:SelectedSkillList()) do
        local data = skill:Data()
        table.insert(rows, {text = "技能 " .. named(data:m_sSkillName(), data:ID()) .. " 已满级"})
    end
    return rows
end

-- The panel's tabs, in order, each with the name its log lines give it and the answer of the server to each request
-- that its buttons send.
Pages.LIST = {
    {title = "物品", name = "items", rows = Pages.Items, answers = {
        reqEquipWeapon = "respEquipItem", reqUpLevelWeapon = "respItemLevelUp", reqResolveWeapon = "respItemExploded",
        reqMergeWeapon = "respSynthesisItem"}},
    {title = "符石", name = "rune stones", rows = Pages.RuneStones, answers = {
        reqReplaceRuneStone = "respReplaceRuneStone", reqUpgradeRuneStone = "respUpgradeRuneStone"}},
    {title = "遗物", name = "relics", rows = Pages.Relics, answers = {
        reqBuyArtifact = "respDrawRelictor", reqUpLevelArtifact = "respUpLevelArtifact",
        reqResolveArtifact = "respExplodedRelictor", reqReObtainArtifact = "respRepoRelictor",
        reqBreakThroughArtifact = "respBreakThroughArtifact",
        reqUplevelArtifactResearch = "respUplevelArtifactResearch",
        reqUnlockArtifactEnchant = "respUnlockArtifactEnchant", reqRefreshEnchantAttrs = "respSaveEnchantAttrs"}},
    {title = "科技", name = "science", rows = Pages.Science, answers = {
        reqUpLevelScience = "respUpLevelScience", reqResetScience = "respResetScience"}},
    {title = "宠物", name = "pets", rows = Pages.Pets, answers = {
        reqChangePet = "respChangeBattlePet", reqUpLevelPet = "respUpLevelPet"}},
    {title = "英雄", name = "heroes", rows = Pages.Heroes, answers = {reqChangeHero = "respChangeHero"}},
    {title = "合成", name = "automatic combining", rows = Pages.AutoCombine, answers = {reqAutoMerge = "respAutoMerge"}},
    {title = "转生", name = "rebirth", rows = Pages.Rebirth, answers = {reqReborn = "respReborn"}},
    {title = "世界首领", name = "world boss", rows = Pages.WorldBoss},
    {title = "循环挑战", name = "cycle challenge", rows = Pages.CycleChallenge},
}
Pages.CYCLE_PAGE = 10

return Pages
