-- A whole life of a player, for a check that runs without anybody there, while the preference LIFE is 1: after the
-- second boss it asks the server for the sample's grant of resources and makes each progression request once through
-- the managers' own Try operations, waits for the connection to drop and come back, enters and leaves a world boss
-- and a cycle challenge (playing its levels until the skill panel opens, and choosing a skill there as the panel
-- does), is reborn and chooses the new world's hero. Each step prints a line that begins "Life: ", and each answer of
-- the server a line "Life answer: NAME (VALUES)". A step that sends a request waits for its answer before the next.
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
Life.STEP_SECONDS = 1         -- game time after a step that waits for no answer
Life.ANSWER_SECONDS = 120     -- of real time, at most, for a step's answer: with --fast the frames outrun the server
Life.BOSSES_FIRST = 2         -- the bosses beaten before the requests: an item's level cap grows with them
Life.BOSS_WAIT_SECONDS = 600  -- of game time, for those bosses
Life.CHALLENGE_SECONDS = 10   -- of game time, in each challenge
Life.WORLD_BOSS_HEALTH = 1e9
Life.MAP_COUNT = 3            -- the sample's maps
Life.RELIC_LEVELS = 100       -- asked of each relic's upgrade: the manager takes as many as the breakthrough allows
-- The cycle challenge: its levels start as the panel starts them, and its health is set for this early player. The
-- monsters start at 1.5 to this power times their table health; the game's own exponent is for late players.
Life.CYCLE_BUFF = 1
Life.CYCLE_PREPARE = 3000     -- milliseconds of game time before a level spawns
Life.CYCLE_HEALTH_EXPONENT = 0
Life.CYCLE_WAIT_SECONDS = 400 -- of game time, for the skill panel
Life.CYCLE_QUIET_SECONDS = 15 -- with no monster and the level not done, it is started again

-- The answers of the server that the life prints and waits for.
Life.ANSWERS = {
    "respChangeBattlePet", "respUpLevelPet", "respUseSkill", "respDrawRelictor", "respUpLevelArtifact",
    "respExplodedRelictor", "respRepoRelictor", "respBreakThroughArtifact", "respUplevelArtifactResearch",
    "respUnlockArtifactEnchant", "respSaveEnchantAttrs", "respUpLevelScience", "respResetScience", "respChangeHero",
    "respAutoMerge", "respReborn", "respEquipItem", "respItemLevelUp", "respItemExploded", "respSynthesisItem",
    "respReplaceRuneStone", "respUpgradeRuneStone", "respGrantResources",
}

-- role: the session's Sample.Role.
function Life:ctor(role)
    self.role = role
    self.started = false
    self.reconnected = false
    self.heard = {}  -- how many of each answer came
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

-- Each answer's line shows all its values, the error code first where it has one. The handler is a method (its first
-- parameter is named self), so the event's first value is not taken for the instance.
for _, name in ipairs(Life.ANSWERS) do
    Life["OnAnswer_" .. name] = function(self, ...)
        self.heard[name] = (self.heard[name] or 0) + 1
        print("Life answer: " .. name .. " " .. Life.Shown(...))
    end
end

function Life:OnRelogin(_)
    self.reconnected = true
    print("Life: reconnected")
end

-- One step: its line names it and what the Try operation gave, or the error, and the life goes on once the answer
-- named has come, if one is named, or after a while.
function Life:Step(name, action, answer)
    local before = answer and (self.heard[answer] or 0)
    local ok, result = pcall(action)
    if ok then
        print("Life: " .. name .. ": " .. tostring(result))
    else
        print("Life: " .. name .. " failed: " .. tostring(result))
    end
    if not (ok and answer) then return wait(Life.STEP_SECONDS) end
    local due = FrameClock.RealTime() + Life.ANSWER_SECONDS
    wait(function() return (self.heard[answer] or 0) ~= before or FrameClock.RealTime() >= due end)
end

-- Waits for at most `seconds` of game time until done() is true.
local function waitUntil(done, seconds)
    local waited = 0
    while not done() and waited < seconds do
        wait(1)
        waited = waited + 1
    end
end

function Life:Run()
    local stage = self:Get(OrvixLogic.PhaseManager)
    waitUntil(function() return self:BossesBeaten(stage) >= Life.BOSSES_FIRST end, Life.BOSS_WAIT_SECONDS)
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
    end, "respChangeHero")
    print("Life: done")
end

-- Onto the first other map that is open, once the map's best level allows it.
function Life:Reborn()
    local map = self:Get(OrvixLogic.GameMapManager)
    waitUntil(function() return map:CanChallenge() end, Life.BOSS_WAIT_SECONDS)
    self:Step("reborn", function()
        for mapId = 1, Life.MAP_COUNT do
            if mapId ~= self.role.state.cur_map and map:CanChallengeByMap(mapId) then return map:Challenge(mapId) end
        end
        return "no map open"
    end, "respReborn")
end

-- How many boss levels lie below the best level passed.
function Life:BossesBeaten(stage)
    local bosses = 0
    for level = 1, stage:CurrentMapMaxLevel() - 1 do
        if stage:CheckBossLevel(level) then bosses = bosses + 1 end
    end
    return bosses
end

function Life:Progression()
    self:Step("resource grant", function()
        self.role:Send("reqGrantResources")
        return "asked"
    end, "respGrantResources")
    local inventory = self:Get(OrvixLogic.InventoryManager)
    self:Items(inventory)
    self:RuneStones(inventory)

    -- A skill of the new player's battle pet, which finds its targets, before the pet changes.
    local skills = self:Get(OrvixLogic.SkillManager)
    self:Step("skill cast", function()
        local result = "no skill"
        for index = 0, #skills:SkillList() - 1 do
            result = skills:TrySpell(index)
            if result == OrvixLogic.ESkillSpellResult.Success then break end
        end
        return result
    end, "respUseSkill")
    local pets = self:Get(OrvixLogic.PetManager)
    self:Step("pet change", function()
        return any(pets:PetList(), function(pet) return pets:TrySetBattlePet(pet) end)
    end, "respChangeBattlePet")
    self:Step("pet level-up", function() return pets:TryUpgradePet(first(pets:PetList())) end, "respUpLevelPet")

    self:Relics()

    local science = self:Get(OrvixLogic.ScienceTreeManager)
    self:Step("science add point", function()
        for _, node in ipairs(science:AllScienceStoreDataList()) do
            if science:CheckUnlock(node) and science:CheckScienceNeed(node) then return science:AddPoint(node) end
        end
        return "no node to raise"
    end, "respUpLevelScience")
    self:Step("science reset", function() return science:ClearScience() end, "respResetScience")

    self:Step("automatic merge start", function() return self.role:StartAutoMerge() end, "respAutoMerge")
end

-- The tower record and slot (from 0) that need an item of this kind.
local function slotFor(inventory, item)
    for _, record in pairs(inventory:TowerItemRelativeMap()) do
        for slot, kind in ipairs(record:NeededItemList()) do
            if item:IsKind(kind) then return record, slot - 1 end
        end
    end
end

-- A new player's items are all on towers, so debris of the grant is merged into one for the bag; it goes onto a tower
-- in place of one of its kind and is raised, and the item that it replaced is dissolved.
function Life:Items(inventory)
    self:Step("item merge", function() return inventory:TryMergeItem(0) end, "respSynthesisItem")
    local item = first(inventory:ItemList())
    local record, slot
    if item then record, slot = slotFor(inventory, item) end
    self:Step("item equip", function()
        if not record then return "no item for a tower" end
        inventory:AddOrReplaceItem(record, slot, item)
        return "item " .. item.UID .. " into slot " .. slot
    end, "respEquipItem")
    self:Step("item upgrade", function()
        if not record then return "no item on a tower" end
        inventory:TryUpgradeItem(record, item)
        return "item " .. item.UID
    end, "respItemLevelUp")
    self:Step("item dissolve", function()
        local replaced = first(inventory:ItemList())
        if not replaced then return "no item in the bag" end
        inventory:TryExplodedItem({replaced})
        return "item " .. replaced.UID
    end, "respItemExploded")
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
    end, "respReplaceRuneStone")
    self:Step("rune stone upgrade", function()
        if not uid then return "no stone" end
        self.role:Send("reqUpgradeRuneStone", uid)
        return "stone " .. uid
    end, "respUpgradeRuneStone")
end

-- Every relic is raised to the breakthrough's level cap, which then opens the breakthrough and the research; a relic
-- without enchants has them unlocked, and the first relic's are rolled anew before it is dissolved and taken back.
function Life:Relics()
    local relics = self:Get(OrvixLogic.RelictorManager)
    local Result = OrvixLogic.IRelictorManager
    local relic = function() return first(relics:RelictorList()) end
    self:Step("relic draw", function() return relics:TryDrawRelictor() end, "respDrawRelictor")
    local owned = {}
    for index, each in ipairs(relics:RelictorList()) do owned[index] = each end
    for _, each in ipairs(owned) do
        self:Step("relic upgrade", function() return relics:TryUpgradeRelictor(each, Life.RELIC_LEVELS) end,
                  "respUpLevelArtifact")
    end
    self:Step("relic enchant unlock", function()
        return any(relics:RelictorList(), function(each)
            return #each.m_enchantDataList == 0 and
                relics:TryUnlockEnchant(each) == Result.ECanUnlockEnchantResult.Success
        end)
    end, "respUnlockArtifactEnchant")
    self:Step("relic enchant refresh", function()
        return relics:TryRefreshEnchant(relic(), 1, 0)  -- the lowest scroll, no slot locked
    end, "respSaveEnchantAttrs")
    self:Step("relic breakthrough", function() return relics:TryBreakthrough() end, "respBreakThroughArtifact")
    self:Step("relic research", function() return relics:TryUpgradeResearch() end, "respUplevelArtifactResearch")
    self:Step("relic dissolve", function() return relics:TryExplodedRelictor(relic()) end, "respExplodedRelictor")
    self:Step("relic re-obtain", function() return relics:TryRepoRelictor(first(relics:RelictorRepoList())) end,
              "respRepoRelictor")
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

-- The challenge's levels are started one after another, each once the last is done and no monster is left, until the
-- third boss's death opens the skill panel; the skill is the first that it offers.
function Life:CycleChallenge()
    local map = self:Get(OrvixLogic.GameMapManager)
    local stage = self:Get(OrvixLogic.PhaseManager)
    local skills = self:Get(OrvixLogic.CycleSkillManager)
    local monsters = self:Get(OrvixLogic.MonsterManager)
    local Monsters = OrvixLogic.MonsterManager
    local exponent = Monsters.m_cycleChallengeInitHealthCoefCache
    Monsters.m_cycleChallengeInitHealthCoefCache = Life.CYCLE_HEALTH_EXPONENT
    self.role.state.in_cycle_challenge = true
    self:Step("cycle challenge enter", function()
        return map:StartCycleChallenge(self.role.state.cur_map, Life.CYCLE_BUFF)
    end)
    local started, quiet, waited = nil, 0, 0
    while #skills:ActivateSkillList() == 0 and waited < Life.CYCLE_WAIT_SECONDS do
        local level = stage:CurrentMapLevel()
        quiet = #monsters:GetAllMonster() == 0 and quiet + 1 or 0
        if quiet > 0 and (level ~= started or quiet > Life.CYCLE_QUIET_SECONDS) then
            print("Life: cycle challenge level " .. level .. ", bosses beaten " .. skills:MonsterBossCount())
            stage:SetCurrentLevelAndStartSpawn(level, Life.CYCLE_PREPARE)
            started, quiet = level, 0
        end
        wait(1)
        waited = waited + 1
    end
    print("Life: the panel offers " .. #skills:ActivateSkillList() .. " skills")
    self:Step("cycle challenge skill", function()
        local skill = first(skills:ActivateSkillList())
        if not skill then return "the panel did not open" end
        skills:TryUpgradeSkillLevel(skill)
        return "skill " .. skill:Data():ID() .. " at level " .. skill:CurrentLevel()
    end)
    wait(Life.CHALLENGE_SECONDS)
    self:Step("cycle challenge leave", function() return map:EndCycleChallenge() end)
    self.role.state.in_cycle_challenge = false
    Monsters.m_cycleChallengeInitHealthCoefCache = exponent
end

return Life
