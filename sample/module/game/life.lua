-- A whole life of a player, for a check that runs without anybody there, while the preference LIFE is 1: after the
-- first boss it makes each progression request once through the managers' own Try operations, waits for the
-- connection to drop and come back, enters and leaves a world boss and a cycle challenge (choosing a skill there), is
-- reborn and chooses the new world's hero. Each step prints a line that begins "Life: ", and each answer of the server
-- a line "Life answer: NAME (VALUES)".
local Life = class "Sample.Life"

local Event = Drovik.Event

local function first(list)
    return list and #list > 0 and list[1] or nil
end

-- The first of the list for which try(entry) is true; else false.
local function any(list, try)
    for _, entry in ipairs(list) do
        if try(entry) then return true end
    end
    return false
end

Life.PREFERENCE = "LIFE"
Life.STEP_SECONDS = 1        -- game time between two requests, for the answer to come
Life.BOSS_WAIT_SECONDS = 600 -- of game time, for the first boss
Life.CHALLENGE_SECONDS = 10  -- of game time, in each challenge
Life.WORLD_BOSS_HEALTH = 1e9
Life.MAP_COUNT = 3           -- the sample's maps
Life.PANEL_WAIT_SECONDS = 120 -- of game time, for the cycle challenge's skill panel

-- The answers of the server that the life waits for.
Life.ANSWERS = {
    "respChangeBattlePet", "respUpLevelPet", "respUseSkill", "respDrawRelictor", "respUpLevelArtifact",
    "respExplodedRelictor", "respRepoRelictor", "respBreakThroughArtifact", "respUplevelArtifactResearch",
    "respUnlockArtifactEnchant", "respSaveEnchantAttrs", "respUpLevelScience", "respResetScience", "respChangeHero",
    "respAutoMerge", "respReborn", "respEquipItem", "respItemLevelUp", "respItemExploded", "respSynthesisItem",
    "respReplaceRuneStone", "respUpgradeRuneStone",
}

-- role: the session's Sample.Role.
function Life:ctor(role)
    self.role = role
    self.started = false
    self.reconnected = false
end

function Life:Game()
    return OrvixLogic.GameManager.Instance()
end

function Life:Get(kind)
    return self:Game():Get(kind)
end

-- At the login's end; the life runs once a process.
function Life:Start()
    if self.started or Preferences.GetInt(Life.PREFERENCE, 0) ~= 1 then return end
    self.started = true
    for _, name in ipairs(Life.ANSWERS) do Event.registerOut(name, self, "OnAnswer_" .. name) end
    Event.registerOut("onReloginBaseappSuccessfully", self, "OnRelogin")
    routine(self.Run, self):Start()
end

-- An answer's values, as its line shows them.
function Life.Shown(...)
    local shown = {}
    for index = 1, select("#", ...) do shown[index] = tostring((select(index, ...))) end
    return "(" .. table.concat(shown, ", ") .. ")"
end

-- Each answer's line shows the error code that it begins with.
for _, name in ipairs(Life.ANSWERS) do
    Life["OnAnswer_" .. name] = function(_, ...) print("Life answer: " .. name .. " " .. Life.Shown(...)) end
end

function Life:OnRelogin(_)
    self.reconnected = true
    print("Life: reconnected")
end

-- One step: its line names it and what the Try operation gave, or the error, and the life goes on.
function Life:Step(name, action)
    local ok, result = pcall(action)
    if ok then
        print("Life: " .. name .. ": " .. tostring(result))
    else
        print("Life: " .. name .. " failed: " .. tostring(result))
    end
    wait(Life.STEP_SECONDS)
end

function Life:Run()
    local stage = self:Get(OrvixLogic.PhaseManager)
    local waited = 0
    while not self:BossBeaten(stage) and waited < Life.BOSS_WAIT_SECONDS do
        wait(1)
        waited = waited + 1
    end
    print("Life: stage " .. stage:CurrentMapMaxLevel() .. " passed")
    self:Progression()
    print("Life: waiting for a dropped connection")
    wait(function() return self.reconnected end)
    self:WorldBoss()
    self:CycleChallenge()
    self:Reborn()
    -- A new world's hero is chosen anew.
    wait(Life.CHALLENGE_SECONDS)
    local heroes = self:Get(OrvixLogic.HeroManager)
    self:Step("hero choice", function()
        for _, hero in ipairs(heroes:HeroList()) do
            if heroes:TrySetBattleHero(hero) then
                self.role:ChangeHero(hero:Hero().ID)
                return "hero " .. hero:Hero().ID
            end
        end
        return "no hero to choose"
    end)
    print("Life: done")
end

-- Onto the first other map that is open, once the map's best level allows it.
function Life:Reborn()
    local map = self:Get(OrvixLogic.GameMapManager)
    local waited = 0
    while not map:CanChallenge() and waited < Life.BOSS_WAIT_SECONDS do
        wait(1)
        waited = waited + 1
    end
    self:Step("reborn", function()
        for mapId = 1, Life.MAP_COUNT do
            if mapId ~= self.role.state.cur_map and map:CanChallengeByMap(mapId) then return map:Challenge(mapId) end
        end
        return "no map open"
    end)
end

-- Whether the best level passed is beyond the first boss.
function Life:BossBeaten(stage)
    for level = 1, stage:CurrentMapMaxLevel() - 1 do
        if stage:CheckBossLevel(level) then return true end
    end
    return false
end

function Life:Progression()
    local inventory = self:Get(OrvixLogic.InventoryManager)
    local item = first(inventory:ItemList())
    local relative = first(inventory:TowerItemRelativeMap():ToTable())
    self:Step("item equip", function() return inventory:AddOrReplaceItem(relative, 0, item) end)
    self:Step("item upgrade", function() return inventory:TryUpgradeItem(relative, item) end)
    self:Step("item dissolve", function() return inventory:TryExplodedItem({item}) end)
    self:Step("item merge", function() return inventory:TryMergeItem(0) end)

    self:RuneStones(inventory)

    local pets = self:Get(OrvixLogic.PetManager)
    self:Step("pet change", function()
        return any(pets:PetList(), function(pet) return pets:TrySetBattlePet(pet) end)
    end)
    self:Step("pet level-up", function() return pets:TryUpgradePet(first(pets:PetList())) end)
    self:Step("skill cast", function() return self:Get(OrvixLogic.SkillManager):TrySpell(1) end)

    local relics = self:Get(OrvixLogic.RelictorManager)
    self:Step("relic draw", function() return relics:TryDrawRelictor() end)
    local relic = function() return first(relics:RelictorList()) end
    self:Step("relic upgrade", function() return relics:TryUpgradeRelictor(relic(), 1) end)
    self:Step("relic enchant unlock", function() return relics:TryUnlockEnchant(relic()) end)
    self:Step("relic enchant refresh", function()
        return relics:TryRefreshEnchant(relic(), 1, 0)  -- the lowest scroll, no slot locked
    end)
    self:Step("relic dissolve", function() return relics:TryExplodedRelictor(relic()) end)
    self:Step("relic re-obtain", function() return relics:TryRepoRelictor(first(relics:RelictorRepoList())) end)
    self:Step("relic breakthrough", function() return relics:TryBreakthrough() end)
    self:Step("relic research", function() return relics:TryUpgradeResearch() end)

    local science = self:Get(OrvixLogic.ScienceTreeManager)
    self:Step("science add point", function()
        for _, node in ipairs(science:AllScienceStoreDataList()) do
            if science:CheckUnlock(node) and science:CheckScienceNeed(node) then return science:AddPoint(node) end
        end
        return "no node to raise"
    end)
    self:Step("science reset", function() return science:ClearScience() end)

    self:Step("automatic merge start", function() return self.role:StartAutoMerge() end)
end

-- The rune stones have no Try operations: the module sends their requests, as the progression panel does, and the
-- manager takes the answers. The first stone of the bag goes into the first open empty hole, and is raised.
function Life:RuneStones(inventory)
    local stones = self:Get(OrvixLogic.RuneStoneManager)
    local uid = next(stones:AllRuneStoneInBag():ToTable())
    self:Step("rune stone socket", function()
        for towerId in pairs(inventory:TowerItemRelativeMap():ToTable()) do
            for hole = 0, 4 do
                if uid and stones:CheckTowerRuneHoleUnlock(towerId, hole)
                    and stones:CheckTowerRuneHoleEmpty(towerId, hole) then
                    self.role:Send("reqReplaceRuneStone", uid, towerId, hole)
                    return "stone " .. uid .. " into tower " .. towerId .. ", hole " .. hole
                end
            end
        end
        return "no stone or no open hole"
    end)
    self:Step("rune stone upgrade", function()
        if not uid then return "no stone" end
        self.role:Send("reqUpgradeRuneStone", uid)
        return "stone " .. uid
    end)
end

function Life:WorldBoss()
    local map = self:Get(OrvixLogic.GameMapManager)
    local stage = self:Get(OrvixLogic.PhaseManager)
    self.role.state.in_world_boss = true
    self:Step("world boss enter", function()
        return map:StartChallengeWorldBoss(self.role.state.cur_map, stage:CurrentMapLevel(), Life.WORLD_BOSS_HEALTH)
    end)
    wait(Life.CHALLENGE_SECONDS)
    self:Step("world boss leave", function() return map:EndChallengeWorldBoss() end)
    self.role.state.in_world_boss = false
end

-- The skill is the first that the challenge's panel offers.
function Life:CycleChallenge()
    local map = self:Get(OrvixLogic.GameMapManager)
    local skills = self:Get(OrvixLogic.CycleSkillManager)
    self.role.state.in_cycle_challenge = true
    self:Step("cycle challenge enter", function() return map:StartCycleChallenge(self.role.state.cur_map, 1) end)
    local waited = 0
    while #skills:ActivateSkillList() == 0 and waited < Life.PANEL_WAIT_SECONDS do
        wait(1)
        waited = waited + 1
    end
    print("Life: the panel offers " .. #skills:ActivateSkillList() .. " skills")
    self:Step("cycle challenge skill", function()
        local skill = first(skills:ActivateSkillList())
        if not skill then return "the panel did not open" end
        skills:TryUpgradeSkillLevel(skill)
        return "skill " .. skill:Data():ID()
    end)
    wait(Life.CHALLENGE_SECONDS)
    self:Step("cycle challenge leave", function() return map:EndCycleChallenge() end)
    self.role.state.in_cycle_challenge = false
end

return Life
