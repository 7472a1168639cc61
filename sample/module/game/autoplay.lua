-- Plays the battle for a player who is not there, while the preference AUTOPLAY is 1: a few times a second it merges
-- equal towers, moves bench towers onto the open stage slots (or in place of a weaker stage tower), builds towers
-- while the coins allow and the bench has room, raises the builder when it can and, held before a boss that beat
-- the towers, challenges it again once they had time to grow. Everything goes through the tower manager's and the
-- economy's own operations. With the preference LIFE at 1 it also runs a whole life (game/life.lua).
local Life = require "game.life"

local Autoplay = class "Sample.Autoplay"

Autoplay.PREFERENCE = "AUTOPLAY"
Autoplay.INTERVAL = 0.25        -- seconds between two turns
Autoplay.BOSS_RETRY_SECONDS = 30
Autoplay.MOVES_PER_TURN = 4     -- so that one turn stays short

-- role: the session's Sample.Role, which the life needs.
function Autoplay:ctor(role)
    self.life = role and Life(role)
    self.running = false
    self.heldFor = 0  -- seconds spent held before a boss
end

function Autoplay:Start()
    self.running = true
    routine(self.Run, self):Start()
end

function Autoplay:Stop()
    self.running = false
end

function Autoplay:Run()
    while self.running do
        wait(Autoplay.INTERVAL)
        if self.running and Preferences.GetInt(Autoplay.PREFERENCE, 0) == 1 then self:Turn() end
    end
end

-- One turn; nothing while logged out.
function Autoplay:Turn()
    local game = OrvixLogic.GameManager.Instance()
    local towers = game:Get(OrvixLogic.TowerManager)
    local economy = game:Get(OrvixLogic.ResourceManager)
    local stage = game:Get(OrvixLogic.PhaseManager)
    if not towers or not economy or not stage then return end
    if self.life then self.life:Start() end
    local moves = 0
    while moves < Autoplay.MOVES_PER_TURN and self:MoveOne(towers) do moves = moves + 1 end
    self:Build(towers, economy, moves == 0)
    if economy:CanUpgradeBuilder() == OrvixLogic.ResourceManager.EUpgradeBuilderResult.Success then
        economy:TryUpgradeBuilder()
    end
    self:RetryBoss(stage)
end

-- The first useful move: a merge, then a tower onto a free stage slot, then a stronger tower in place of a weaker.
function Autoplay:MoveOne(towers)
    return self:Merge(towers) or self:Place(towers) or self:Replace(towers)
end

local function level(tower)
    return tower.m_attacker:Level()
end

-- A copy, since a move changes the manager's lists.
local function listed(list)
    local copy = {}
    for index, tower in ipairs(list) do copy[index] = tower end
    return copy
end

function Autoplay:Merge(towers)
    for _, tower in ipairs(listed(towers:GetStageTowers())) do
        local same = towers:GetSameTowerInStage(tower)
        if #same > 0 then return self:Moved(towers:TryMoveTowerToStage(tower, same[1])) end
    end
    for _, tower in ipairs(listed(towers:GetFactoryTowers())) do
        local onStage = towers:GetSameTowerInStage(tower)
        if #onStage > 0 then return self:Moved(towers:TryMoveTowerToStage(tower, onStage[1])) end
        local onBench = towers:GetSameTowerInFactory(tower)
        if onBench and #onBench > 0 then return self:Moved(towers:TryMoveTowerToFactory(tower, onBench[1], false)) end
    end
    return false
end

function Autoplay:Strongest(list)
    local best
    for _, tower in ipairs(list) do
        if not best or level(tower) > level(best) then best = tower end
    end
    return best
end

function Autoplay:Place(towers)
    local free = towers:GetNoneAndUnlockStageLocationList()
    local tower = self:Strongest(towers:GetFactoryTowers())
    if #free == 0 or not tower then return false end
    return self:Moved(towers:TryMoveTowerToStage(tower, free[1]))
end

function Autoplay:Replace(towers)
    local strongest = self:Strongest(towers:GetFactoryTowers())
    local weakest
    for _, tower in ipairs(towers:GetStageTowers()) do
        if not weakest or level(tower) < level(weakest) then weakest = tower end
    end
    if not strongest or not weakest or level(strongest) <= level(weakest) then return false end
    return self:Moved(towers:TryMoveTowerToStage(strongest, weakest.m_iLocation))
end

function Autoplay:Moved(result)
    return result ~= OrvixLogic.EMoveTowerResult.Invalid
end

function Autoplay.FreeBenchSlot(towers)
    local occupied = towers:FactoryLocation2TowerMap()
    for slot, locked in pairs(towers:FactoryLockMap()) do
        if not locked and not occupied[slot] then return true end
    end
    return false
end

-- Builds while the coins allow and the bench has room. A full bench whose towers could not move gives up its weakest
-- tower, so that a new one may match another.
function Autoplay:Build(towers, economy, stuck)
    while economy:CanBuildTower() and Autoplay.FreeBenchSlot(towers) do
        if not towers:TrySpawnAtFactory() then return end
    end
    if stuck and economy:CanBuildTower() and not Autoplay.FreeBenchSlot(towers) then
        local weakest
        for _, tower in ipairs(towers:GetFactoryTowers()) do
            if not weakest or level(tower) < level(weakest) then weakest = tower end
        end
        if weakest then towers:RecoverTower(weakest) end
    end
end

function Autoplay:RetryBoss(stage)
    if not stage:CanRechallengeBoss() then
        self.heldFor = 0
        return
    end
    self.heldFor = self.heldFor + Autoplay.INTERVAL
    if self.heldFor < Autoplay.BOSS_RETRY_SECONDS then return end
    self.heldFor = 0
    stage:TryRechallengeBoss(1)
end

return Autoplay
