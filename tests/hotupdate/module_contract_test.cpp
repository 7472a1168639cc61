/*
 * Lua scripts drive a battle the way a module does: they build and move towers, spawn monsters,
 * switch maps and feed small screen widgets, then assert on what the game's own objects hold. Some
 * rows finish in one script, while others set something going and leave the checks to a third
 * string, after shots have flown, a map switch has ended or a burst has arrived. What the later
 * script needs travels in the `shared` table, as locals of the first are out of its reach.
 * Handlers and listeners go into the game by registration, and news comes back through them.
 */
#include "hotupdate/module_test_support.h"

namespace {

/// What the module calls of the battle: the towers, monsters, map, economy and saves, and the screens they feed.
const Contract CONTRACTS[] = {
    {"TheTowerManagerBuildsMovesAndSells", R"(
        local towers = get(OrvixLogic.TowerManager)
        local economy = get(OrvixLogic.ResourceManager)
        deliver("ntfAllItemLoad", listof(Drovik.BagWeapon){weapon(1, 1, 1), weapon(2, 2, 1)})
        economy:AddCoin(Value(1, 3), OrvixLogic.GetCoinType.Other)
        assert(economy:CanBuildTower())
        assert(towers:TrySpawnAtFactory() and #towers:GetFactoryTowers() == 1)
        local open = towers:GetNoneAndUnlockStageLocationList()
        assert(#open > 0)
        local tower = towers:GetFactoryTowers()[1]
        towers:TryMoveTowerToStage(tower, open[1])
        assert(#towers:GetStageTowers() == 1 and #towers:GetAllTowers(false) >= 1)
        assert(towers:GetStageLockByLocation(open[1]) == false)
        towers:SetSellTowerValid(true)
        towers:RecoverTower(tower)
        assert(#towers:GetStageTowers() == 0)
    )"},
    {"TheEconomysCoinsAndCoefficients", R"(
        local economy = get(OrvixLogic.ResourceManager)
        economy:ResetCoin()
        local before = economy:Coin():ToDouble()
        economy:AddCoin(500, OrvixLogic.GetCoinType.Goods)
        assert(economy:Coin():ToDouble() == before + 500 and economy:Coin():Equals(Value(before + 500)))
        local source, kind = OrvixLogic.EDropCoinIncomeCoefSource.Relictor, EMonsterType.Normal
        economy:SetDropCoinCoef(source, kind, 0.5)
        assert(economy:GetDropCoinCoef(source, kind) == 0.5)
        assert(economy:CalculateRelicByExplodedRelictor(3) == economy:CalculateRelicCostByDrawRelictor(3),
               "a dissolved relic gives back its draw's price")
        local level = economy:BuilderLevel()
        economy:AddBuilderExp(100)
        assert(economy:BuilderLevel() >= level)
    )"},
    {"TheSaveStoreKeepsTheModulesKeys", R"(
        local saves = get(OrvixLogic.GameSaveManager)
        saves:SetInt("MODULE_KEY", 7)
        assert(saves:HasKey("MODULE_KEY") and saves:GetInt("MODULE_KEY") == 7)
        saves:DeleteKey("MODULE_KEY")
        assert(not saves:HasKey("MODULE_KEY"))
        saves:SaveUnlockMapList{1, 2}
        local maps = saves:GetUnlockMapList()
        assert(#maps == 2 and maps[2] == 2)
        saves:SetRuneStoneIsUnlock()
        assert(saves:GetRuneStoneIsUnlock())
    )"},
    {"TheMonsterManagerAnswersAndStops", R"(
        buildOnStage()
        shared.spawned = 0
        shared.onSpawn = function(monster, kind) shared.spawned = shared.spawned + 1 end
        OrvixLogic.MonsterManager.OnSpawnMonster:Add(shared.onSpawn)
    )",
     "", R"(
        local monsters = get(OrvixLogic.MonsterManager)
        OrvixLogic.MonsterManager.OnSpawnMonster:Remove(shared.onSpawn)
        assert(shared.spawned > 0 and shared.spawned >= #monsters:GetAllMonster(), "the handler hears each spawn")
        local first = monsters:GetFirstMonster()
        assert(first.m_health:Health():ToDouble() > 0 and first:Data().m_iId > 0 and first.m_buffController)
        assert(monsters:TotalMonsterHealth():ToDouble() >= first.m_health:MaxHealth():ToDouble())
        assert(monsters:CalculateMonsterHealth(first:Data()):ToDouble() > 0)
        local buff = IndexerStatic.GetBuff(10102)
        first.m_buffController:AttachBuff(buff, nil, 5)
        local attached = first.m_buffController:GetBuff(buff)
        assert(attached.m_buffData == buff and attached.m_fDurationTime == 5)
        attached.m_fRemainTime = 1
        assert(first.m_buffController:GetBuff(buff).m_fRemainTime == 1, "the module shortens the game's own buff")
        monsters:ClearAndStopSpawn()
        assert(#monsters:GetAllMonster() == 0)
        local units = get(OrvixLogic.EntityManager)
        units:Clear()
        assert(units:Count() == 0, "the module clears every unit")
    )"},
    {"AModuleListenerChangesATowersHits", R"(
        shared.tower = buildOnStage()
        shared.listener = HitListener()
        shared.tower.m_attacker:Regist(shared.listener)
        shared.shots = ShotListener()
        get(OrvixLogic.ProjectileManager):Regist(shared.shots)
    )",
     R"(
        local ShotListener = class("Test.ShotListener", OrvixLogic.IProjectileManagerCallback)
        function ShotListener:OnSpawnProjectile(projectile) self.shots = (self.shots or 0) + 1 end
        local HitListener = class("Test.HitListener", OrvixLogic.ITowerAttackerCallback)
        function HitListener:ctor() self.hits = 0 self.attacks = 0 end
        function HitListener:OnBeginAttack(attacker) self.attacks = self.attacks + 1 end
        function HitListener:OnFire(attacker, projectile, value)
            assert(value.m_value:ToDouble() > 0, "the shot's damage, which the listener may replace")
            value.m_value = Value(0)
            self.fires = (self.fires or 0) + 1
        end
        function HitListener:OnPreDamagePhase2(attacker, source, target, detail)
            assert(detail.m_attacker == attacker:entity() and detail.m_victim == target)
            assert(type(detail.m_bIsCritical) == "boolean")
            assert(attacker:Level() >= 1 and attacker:Range() > 0)
            self.hits = self.hits + 1
            assert(detail.m_damage:ToDouble() == 0, "the shot carries the damage the listener gave it")
            detail.m_damage = Value(1)
        end
    )",
     R"(
        assert(shared.listener.attacks > 0 and shared.listener.fires > 0 and shared.listener.hits > 0,
               "the module hears the attacks, shots and hits")
        for _, monster in ipairs(get(OrvixLogic.MonsterManager):GetAllMonster()) do
            local health = monster.m_health
            local lost = health:MaxHealth():ToDouble() - health:Health():ToDouble()
            assert(lost <= shared.listener.hits, "each hit took what the listener wrote into the record")
        end
        shared.tower.m_attacker:Deregist(shared.listener)
        get(OrvixLogic.ProjectileManager):Deregist(shared.shots)
        assert(shared.shots.shots == shared.listener.fires, "each shot fired is a projectile spawned")
    )"},
    {"TheMapSwitchesIntoAChallenge", R"(
        local maps = get(OrvixLogic.GameMapManager)
        role.in_world_boss = function() return true end
        maps:StartChallengeWorldBoss(2, 5, Value(1000))
    )",
     "", R"(
        local maps = get(OrvixLogic.GameMapManager)
        assert(maps:CurrentMap() == 2, "the switch is over: " .. maps:CurrentMap())
        role.in_world_boss = function() return false end
        maps:EndChallengeWorldBoss()
    )"},
    {"ARebirthTellsTheModuleItsRewards", R"(
        local maps = get(OrvixLogic.GameMapManager)
        shared.onSwitch = function(kind, data)
            if kind == OrvixLogic.EMapChangedType.Reborn then
                shared.world = ("%d %d %d"):format(data.m_iNewMap, data.m_iScienceReward, data.m_iRelicReward)
            end
        end
        maps.OnMapChanging:Add(shared.onSwitch)
        role.cur_map = function() return 2 end
        deliver("respReborn", UInt32(0), UInt8(2), UInt32(21), UInt32(4), UInt64(7))
    )",
     "", R"(
        local maps = get(OrvixLogic.GameMapManager)
        maps.OnMapChanging:Remove(shared.onSwitch)
        assert(shared.world == "2 4 7", "the module reads the new world's record: " .. tostring(shared.world))
        assert(maps:CurrentMap() == 2)
    )"},
    {"TheCycleChallengesPanelTakesTheModulesChoice", R"(
        local maps, cycle = get(OrvixLogic.GameMapManager), get(OrvixLogic.CycleSkillManager)
        local monsters = get(OrvixLogic.MonsterManager)
        role.in_cycle_challenge = function() return true end
        maps:StartCycleChallenge(2, 1)
        assert(cycle:InCycleChallenge())
        local panels = 0
        local function choose()
            panels = panels + 1
            cycle:TryUpgradeSkillLevel(cycle:ActivateSkillList()[1])
        end
        cycle.OnShowSkillPanel:Add(choose)
        for _ = 1, 3 do
            local Manual = OrvixLogic.IMonsterManager.ESpawnMonsterType.Manual
            local boss = monsters:Spawn(5, maps:GetMonsterPath(0, 0), 15, Manual)
            monsters:GetAllMonster():Add(boss)
            boss.m_health:Lose(boss.m_health:MaxHealth())
        end
        cycle.OnShowSkillPanel:Remove(choose)
        assert(panels == 1, "the third boss's death asks the module for the panel")
        local chosen = cycle:ActivateSkillList()[1]
        assert(chosen.m_iLevelIndex == 1 and chosen:IsActive(), "the module's choice is raised")
        role.in_cycle_challenge = function() return false end
        maps:EndCycleChallenge()
    )"},
    {"TheTowersSavesAndEconomyAnswerTheScreens", R"(
        local towers = get(OrvixLogic.TowerManager)
        local economy = get(OrvixLogic.ResourceManager)
        local saves = get(OrvixLogic.GameSaveManager)
        local listener = CoinListener()
        OrvixLogic.PowerCallbackBase.RegistOfType(economy, OrvixLogic.IResourceCallback, listener)
        economy:AddCoin(Value(1, 3), OrvixLogic.GetCoinType.SignIn)
        assert(listener.kind == OrvixLogic.GetCoinType.SignIn, "the module hears the coins")
        assert(listener.now:Equals(economy:Coin()), "a value it keeps is a copy, good after the call")
        assert(economy:CalculateEachWaveIncome(5, 5):ToDouble() > 0)

        local tower = buildOnStage()
        assert(towers:TrySpawnAtFactory())
        local bench = towers:GetFactoryTowers()[1]
        local sameOnStage, sameOnBench = towers:GetSameTowerInStage(bench), towers:GetSameTowerInFactory(bench)
        for _, location in ipairs(sameOnStage) do
            assert(location == tower.m_iLocation, "only the stage tower can be like the new one")
        end
        assert(sameOnBench == nil or #sameOnBench == 0, "no other equal tower on the bench")
        bench.m_bIsDragging = true
        assert(bench.m_bIsDragging)
        bench.m_bIsDragging = false
        towers:SetMoveTowerToStageValid(false)
        towers:TryMoveTowerToStage(bench, tower.m_iLocation)
        assert(towers:GetStageTowers()[1] == tower, "a blocked move to the stage moves nothing")
        towers:SetMoveTowerToStageValid(true)
        towers:TryMoveTowerToFactory(tower, 4, false)
        assert(#towers:GetFactoryTowers() == 2 and towers:GetFactoryLockByLocation(4) == false)

        saves:SaveDisplayedMonsterEffectList{3, 5}
        assert(#saves:GetDisplayedMonsterEffectList() == 2)
        saves:SaveCycleChallengeLevelRecord(12)
        assert(saves:GetInt("CURRENT_MAX_LEVEL") == 12)
        saves:SaveLastPetPoint(Vector3(1, 2, 3))
        local found, point = saves:GetLastPetPoint()
        assert(found and point.x == 1 and point.z == 3, "the out value follows the result")
        saves:SaveAll()
    )",
     R"(
        local CoinListener = class("Test.CoinListener", OrvixLogic.IResourceCallback)
        function CoinListener:OnCoinChanged(now, old, kind) self.kind, self.now = kind, now end
    )"},
    {"TheModuleHearsTheWaveAffixesAndWhereTheyLand", R"(
        local monsters = get(OrvixLogic.MonsterManager)
        local listener = AffixListener()
        OrvixLogic.PowerCallbackBase.RegistOfType(monsters, OrvixLogic.IMonsterEffectCallback, listener)
        get(OrvixLogic.PhaseManager):SetCurrentLevelAndStartSpawn(51, 500)
        assert(listener.changed and #listener.changed == 1, "level 51 has one affix")
        local affix = listener.changed[1]
        assert(affix == monsters:CurrentEffectList()[1] and IndexerStatic.GetEffect(affix), "the manager's own affix")
        local carriers = {}
        for id, effects in pairs(listener.placed) do
            assert(IndexerStatic.GetMonster(id), "a monster id of the wave: " .. id)
            assert(monsters:CurrentMonsterToEffectListMap()[id][1] == effects[1])
            for _, effect in ipairs(effects) do carriers[#carriers + 1] = effect end
        end
        assert(#carriers == 1 and carriers[1] == affix, "the one affix is placed on one monster id")
    )",
     R"(
        local AffixListener = class("Test.AffixListener", OrvixLogic.IMonsterEffectCallback)
        function AffixListener:OnMonsterEffectChanged(effectIdList) self.changed = effectIdList:ToTable() end
        -- The map and its lists are lent for the call: keep plain tables.
        function AffixListener:OnMonsterEffectSpawn(monsterIdToEffectMap)
            self.placed = {}
            for id, effects in pairs(monsterIdToEffectMap) do self.placed[id] = effects:ToTable() end
        end
    )"},
    {"SummonsTellTheModuleOfTheirSpawnsBlastsAndEnds", R"(
        local summons = get(OrvixLogic.SummonManager)
        shared.tower = buildOnStage()
        shared.listener, shared.trigger = SummonListener(), TriggerListener()
        summons:Regist(shared.listener)
        -- A trap on the monsters' path, and one aside that no monster comes near, whose life the module shortens.
        shared.trap = summons:SpawnSummon(1, shared.tower, Vector3(2, 0, 0), Rotation.IDENTITY)
        shared.aside = summons:SpawnSummon(1, shared.tower, Vector3(2, 0, 100), Rotation.IDENTITY)
        shared.aside.m_overTime = 1
        summons:Deregist(shared.listener)
        assert(shared.listener.spawned == 2 and #summons:AllSummon() == 2, "the module hears each spawn")
        for _, summon in ipairs{shared.trap, shared.aside} do
            assert(summon:Owner() == shared.tower, "the summon's owner is the tower that placed it")
            summon:Regist(shared.listener)
            summon:Controller():Regist(shared.trigger)
        end
    )",
     R"(
        local SummonListener = class("Test.SummonListener", OrvixLogic.ISummonManagerCallback,
                                     OrvixLogic.ISummonBehaviorCallback)
        function SummonListener:ctor() self.spawned, self.ended = 0, {} end
        function SummonListener:OnSpawnSummon(summon) self.spawned = self.spawned + 1 end
        function SummonListener:OnPreAttachEffect(source, effectDataList)
            self.effect = #effectDataList == 1 and effectDataList[1]
        end
        function SummonListener:OnBlast(source, targetList)
            self.blasted, self.targets = source, #targetList
            for _, target in ipairs(targetList) do assert(target.m_health, "a blast reaches monsters") end
        end
        function SummonListener:OnOverTime(source) table.insert(self.ended, source) end
        -- The trigger's own listener: the summon is one, the module may be another.
        local TriggerListener = class("Test.TriggerListener", OrvixLogic.ISummonControllerCallback)
        function TriggerListener:ctor() self.triggers = 0 end
        function TriggerListener:OnBlast() self.triggers = self.triggers + 1 end
    )",
     R"(
        local listener, summons = shared.listener, get(OrvixLogic.SummonManager)
        assert(shared.trigger.triggers == 1 and listener.blasted == shared.trap, "only the trap is triggered, once")
        assert(listener.effect == IndexerStatic.GetEffect(3), "the row's effect, shared with the module")
        assert(listener.targets > 0, "it reaches the monsters in range")
        assert(#listener.ended == 1 and listener.ended[1] == shared.aside, "only the summon aside outlives its life")
        assert(#summons:AllSummon() == 0, "both are gone")
        assert(shared.trap:Owner() == shared.tower, "a summon that is gone still names its owner")
    )"},
    {"TheRewardBurstTellsTheScreenAsItsGemsArrive", R"(
        local counter = SceneObject.Create("Counter")
        counter:GetTransform():SetPosition(Vector3(10, 0, 0))
        local burst = SceneObject.Create("Gems")
        local particles = burst:AddComponent(ParticleSystem)
        local gem = burst:AddComponent(GemEffect)
        gem.lizi = particles
        particles:Stop(true)  -- The burst is these five alone.
        particles:SetParticles{Particle{lifetime = 0.6}, Particle{lifetime = 0.6}, Particle{lifetime = 1.2},
                               Particle{lifetime = 1.2}, Particle{lifetime = 1.2}}
        shared.gem, shared.heard = gem, {}
        gem.particleChangedAction = function() table.insert(shared.heard, gem.parNumber) end
        gem.endAction = function() table.insert(shared.heard, "end") end
        gem:Init(counter:GetTransform(), 20, 0.1)
        assert(particles:MaxParticles() == 20)
    )",
     "", R"(
        local heard = table.concat(shared.heard, " ")
        assert(heard == "3 0 end", "each change of the count, then the end once: " .. heard)
        assert(not shared.gem.isFly)
    )"},
    {"TheSmallWidgetsOfTheModulesScreens", R"(
        OrvixLogic.UIManager.GetTransStrByID = function(id) return "text " .. id end
        local page = SceneObject.Create("Page")
        for _, id in ipairs{1012, 1013} do
            page:CreateChild("Label"):AddComponent(TextEX).textID = id
        end
        local labels = page:FindComponentsBelowOfType(TextEX)
        for _, label in ipairs(labels) do label:SetText(OrvixLogic.UIManager.GetTransStrByID(label.textID)) end
        assert(#labels == 2 and labels[2].textID == 1013 and labels[2]:Text() == "text 1013", "a page filled by ids")
        assert(labels[1].textComponent == labels[1], "the text is its own text component")

        local row = page:CreateChild("Row")
        local mark = row:CreateChild("Tick")
        local button = row:AddComponent(UiButton)
        local box, clicks = TickBox(row, mark:GetTransform(), button), 0
        box:InitBtn(function() clicks = clicks + 1 end)
        button:Clicked():Raise()
        box:SetActive(true)
        assert(clicks == 1 and box:active() and mark:IsActive())
        box:SetActive(false)
        assert(not box:active() and not mark:IsActive(), "the box hides its tick")

        shared.field = page:CreateChild("Name"):AddComponent(UIInputField)
    )",
     "", R"(
        shared.field:SetText("Ann\u{1F600}a")
        assert(shared.field:Text() == "Anna", "the name field drops what lies outside the basic plane")
    )"},
    {"TheViewsPoolHandsOutAndTakesBackCopies", R"(
        local Pool = OrvixLogic.SimpleObjPool
        local template = SceneObject.CreateTemplate("Marker")
        local pool = Pool.GetPool(template, 2, 4)
        assert(pool:Count() == 2 and Pool.GetPool(template, 9, 9):Count() == 2, "made once, with two copies")
        local first = Pool.Spawn(template)
        assert(first:IsActive() and pool:Count() == 1)
        assert(Pool.Despawn(template, first) and not first:IsActive() and pool:Count() == 2)
        assert(not Pool.Despawn(template, first) and pool:Count() == 2, "a copy given back twice is kept once")
        local lane = SceneObject.Create("Lane"):GetTransform()
        lane:SetPosition(Vector3(5, 0, 0))
        local placed = Pool.Spawn(template, lane, Vector3(1, 0, 0), Rotation.IDENTITY, PoseSpace.Local)
        assert(placed:GetTransform():Parent() == lane and placed:GetTransform():Position().x == 6)
        local reset = Pool.SpawnAndReset(template, lane, true)
        assert(reset:GetTransform():LocalPosition().x == 0 and pool:Count() == 0)
        Pool.Spawn(template)
        assert(pool:MadeCount() == 3 and pool:OutCount() == 3, "an empty stack makes a new copy")
        Pool.Despawn(template, placed)
        assert(placed:GetTransform():Parent() == nil and pool:Count() == 1)
    )"},
    {"AMonstersHealthAnswersTheModulesBarsAndWrites", R"(
        shared.tower = buildOnStage()
        shared.hits, shared.deaths = 0, {}
        shared.onHit = function(detail, dealt, beyond) shared.hits = shared.hits + 1 end
        shared.onSpawn = function(monster, kind) monster.m_health.OnPostDamage:Add(shared.onHit) end
        shared.onDead = function(monster, attacker, coin) table.insert(shared.deaths, monster) end
        OrvixLogic.MonsterManager.OnSpawnMonster:Add(shared.onSpawn)
        OrvixLogic.MonsterManager.OnMonsterDead:Add(shared.onDead)
    )",
     "", R"(
        local monsters = get(OrvixLogic.MonsterManager)
        OrvixLogic.MonsterManager.OnSpawnMonster:Remove(shared.onSpawn)
        assert(shared.hits > 0, "a health bar hears the towers' hits")
        local monster = monsters:GetFirstMonster()
        local health = monster.m_health
        assert(monsters:MonsterIdToMaxHealthMap()[monster:Data().m_iId]:ToDouble() > 0, "the wave's health by id")

        -- The families' overloads take the same count of enumerations: exact types choose among them.
        local ByDamage = OrvixLogic.EMonsterDamageCoefOfDamageTypeSource
        local ByTower = OrvixLogic.EMonsterDamageCoefOfTowerTypeSource
        local season, seasonOfTowers = ByDamage(ByDamage.SeasonBuffEffector), ByTower(ByTower.SeasonBuffEffector)
        health:SetDamageCoef(season, EDamageType(EDamageType.Blast), 0.25)
        health:SetDamageCoef(seasonOfTowers, ETowerType(ETowerType.Magic), 0.5)
        assert(health:GetDamageCoef(season, EDamageType(EDamageType.Blast)) == 0.25)
        assert(health:GetDamageCoef(season, EDamageType(EDamageType.Magic)) == 0, "one damage type's alone")
        assert(health:GetDamageCoef(seasonOfTowers, ETowerType(ETowerType.Magic)) == 0.5, "one tower type's alone")

        local heard = {}
        health.OnHeal:Add(function(unit, point) table.insert(heard, "heal " .. point:ToIntString()) end)
        health.OnLose:Add(function(unit, point) table.insert(heard, "lose " .. point:ToIntString()) end)
        health:SetMaxHealth(Value(100))
        assert(health:MaxHealth():ToDouble() == 100 and health:Health():ToDouble() == 100, "a new maximum fills it")
        health:SetHealth(Value(500))
        assert(health:Health():ToDouble() == 100, "never above the maximum")
        health:Lose(Value(30))
        health:Heal(Value(10))
        assert(table.concat(heard, ", ") == "lose 30, heal 10", table.concat(heard, ", "))
        local deaths = #shared.deaths
        health:Lose(Value(1000))
        OrvixLogic.MonsterManager.OnMonsterDead:Remove(shared.onDead)
        assert(health:HealthStatus() == OrvixLogic.EHealthStatus.Dead, "the loss kills it")
        assert(#shared.deaths == deaths + 1 and shared.deaths[#shared.deaths] == monster, "the death is heard once")
    )"},
    {"TheViewCachesAndLoadersAnswerByName", R"(
        local Common, loader = OrvixLogic.CommonMethodStatic, OrvixResourceMgr.Instance()
        local gate = Common.GetEffect("Gate")
        assert(gate and gate == Common.GetEffect("Gate"), "an effect template is loaded once and kept")
        local door = "resources/@effect/DoorEffect.prefab"
        local loaded = loader:LoadResource(SceneObject, door, ResourceCacheType.rctRefAdd)
        assert(loaded and loaded:Name() == "DoorEffect")
        assert(Common.GetMonsterPrefab("Nobody") == nil and Common.GetMaterial("Nothing") == nil, "none is nil")
        assert(Common.GetTowerModelPrefab("None", false) == nil and Common.GetEffect("Missing") == nil)
        assert(Common.GetLastFormat("a {0} b {2:0.00}") == "{0:0.00}" and Common.GetLastFormat("plain") == "{0}")
        local look = IndexerStatic.GetMonsterViewEffect("Runner")
        assert(look and look.m_iId == 2 and look.m_uiPos.y == -0.5, "a monster's look by its model")
    )"},
    {"TheTowerManagersBlocksNest", R"(
        local towers = get(OrvixLogic.TowerManager)
        local tower = buildOnStage()
        towers:SetSellTowerValid(false)
        towers:SetSellTowerValid(false)
        towers:SetSellTowerValid(true)
        towers:RecoverTower(tower)
        assert(#towers:GetStageTowers() == 1, "one of two blocks is still up")
        towers:SetSellTowerValid(true)
        towers:SetSellTowerValid(true)
        towers:SetSellTowerValid(false)
        towers:RecoverTower(tower)
        assert(#towers:GetStageTowers() == 1, "a lowering beyond none is not kept for later")
        towers:SetSellTowerValid(true)
        towers:RecoverTower(tower)
        assert(#towers:GetStageTowers() == 0, "no block, and the tower is sold")

        towers:SetMoveTowerToStageValid(false)
        towers:SetMoveTowerToStageValid(false)
        towers:SetMoveTowerToStageValid(true)
        assert(towers:TrySpawnAtFactory())
        local bench = towers:GetFactoryTowers()[1]
        local open = towers:GetNoneAndUnlockStageLocationList()[1]
        towers:TryMoveTowerToStage(bench, open)
        assert(#towers:GetStageTowers() == 0, "the move to the stage is blocked too")
        towers:SetMoveTowerToStageValid(true)
        towers:TryMoveTowerToStage(bench, open)
        assert(#towers:GetStageTowers() == 1)
    )"},
};

// The fixture is empty, and whatever a row must carry between its own scripts goes into `shared`.
// That includes handlers: `shared.onSpawn` is stored so that the later script can hand `Remove`
// the very function that `Add` received, as a new function with the same body would be a different
// value. Blocks on selling are counted: two calls with false and one with true leave one block, so
// `RecoverTower` sells nothing. Two more with true stop at none instead of saving a credit, so the
// next false blocks again, and one last true lets the sale through.
class ModuleContract : public testing::TestWithParam<Contract> {};

// The hit row follows one shot through two callbacks. `OnFire` replaces the shot's damage with 0,
// `OnPreDamagePhase2` finds that 0 in the detail and writes 1, so no monster may have lost more
// than the number of hits. That is an upper bound, because the hits can be spread over several
// monsters. In the summon row the trap at x = 2 is triggered once by the monsters, while the one
// at z = 100 meets none and ends through `m_overTime` = 1. The manager's listener is taken off
// after both spawns, then registered on each summon for its blast and end.
TEST_P(ModuleContract, WorksFromTheModule) {
    // Expected values can be traced from the inputs. The rebirth answer carries 2, 21, 4 and 7
    // after its result, and the handler writes map, science and relics as "2 4 7". Five particles,
    // two with lifetime 0.6 and three with 1.2, give the counts 3 and 0 and then one "end"; the
    // burst is stopped first so that no others join them. A pool made with two copies goes 2, 1,
    // 2, 1, 0 as they leave and return, and the next spawn makes a third. Health at 100 loses 30
    // and gains 10, so the loss of 1000 kills it from 80.
    RunSampleContract(GetParam());
}

// Both test files may use the prefix `Calls`, because the suite name after it differs. The filter
// `Calls/ModuleContract.*` picks the rows of this table alone, while `Calls/ModuleContract*` also
// takes in the progression rows. GoogleTest can run one row by itself or shuffle them, so a row
// must not count on its neighbours and should undo what it changes: the handlers on
// `OnSpawnMonster`, which is reached through the class and not through one manager, are removed in
// the later script, and `role.in_world_boss` answers false again before the challenge is ended.
INSTANTIATE_TEST_SUITE_P(Calls, ModuleContract, testing::ValuesIn(CONTRACTS), ContractName);

}  // namespace
