#include "hotupdate/module_test_support.h"

namespace {

const Contract CONTRACTS[] = {
    {"InventoryLoadsEquipsUpgradesDissolvesAndMerges", R"(
        local inventory = get(OrvixLogic.InventoryManager)
        deliver("ntfAllItemLoad", listof(Drovik.BagWeapon){weapon(1, 1, 1), weapon(2, 2, 1, 0), weapon(3, 1, 0)})
        assert(#inventory:ItemList() == 1 and #inventory:EquippedItemList() == 2)
        local first = inventory:GetItemRelativeDataByTowerData(IndexerStatic.GetTower(1))
        assert(first:IsValid() and first:IsBattle() and first:ItemCount() == 2)
        assert(inventory:BattleTowerList()[1].ID == 1)
        assert(inventory:ValidBattleTypeList()[1] == true)
        inventory:ValidBattleTypeList()[2] = false
        assert(inventory:ValidBattleTypeList()[2] == false, "the module writes the game's own flags")
        inventory:ValidBattleTypeList()[2] = true
        assert(inventory:RandomActiveTower().ID == 1, "the one battle tower")
        assert(#inventory:GetSameItemList(IndexerStatic.GetRawItem(1)) == 1, "the bag holds one item of kind 1")
        inventory:SetUpgradeToMax(true)
        assert(inventory:UpgradeToMax())
        inventory:SetUpgradeToMax(false)
        assert(inventory:GetTowerItemDamage(1):ToDouble() > 0)

        masks = ""
        role.reqEquipWeapon = recording("equip")
        role.reqUpLevelWeapon = recording("upgrade")
        role.reqResolveWeapon = function(uids) table.insert(requests, "resolve " .. #uids .. " " .. tostring(uids[1])) end
        role.reqMergeWeapon = recording("merge")
        local spare = inventory:Uid2ItemMap()[UInt64(3)]
        inventory:AddOrReplaceItem(first, 0, spare)
        deliver("ntfItemExpLoad", UInt64(1000000))
        inventory:TryUpgradeItem(first, first:CurrentItemList()[2])
        inventory:TryExplodedItem{spare}
        local Result = OrvixLogic.IInventoryManager.ETryMergeItemResult
        assert(inventory:TryMergeItem(EItemQuality.Normal) == Result.OutOfDebris, "the fixture's role has no debris")
        expectRequests("equip 1 3 1; upgrade 2 1 1 1; resolve 1 3")
        deliver("respEquipItem", UInt32(0), UInt64(1), UInt64(3), UInt8(1))
        assert(first:CurrentItemList()[1].UID == 3, "the answer puts the item in")
        assert(masks:find("^%+1001.* %-1001$"), "the wait mask reaches the module's screen by name: " .. masks)
    )",
     R"(
        local masks = ""
        function App:ShowBreakMask(op) masks = masks .. "+" .. op end
        function App:ShowTipMask(op) masks = masks .. "+" .. op end
        function App:HideMask(op) masks = (masks .. " -" .. op):gsub("^ ", "") end
    )"},
    {"RelicsLoadAndTakeTheirRequests", R"(
        local relics = get(OrvixLogic.RelictorManager)
        local function artifact(id, level, status)
            local record = Drovik.Artifact()
            record.ID, record.Level, record.Star, record.Status = id, level, 0, UInt8(status)
            return record
        end
        deliver("ntfAllRelictorLoad", listof(Drovik.Artifact){artifact(1, 3, 1), artifact(2, 2, 3)})
        assert(#relics:RelictorList() == 1 and #relics:RelictorRepoList() == 1)
        local horn = relics:GetRelictor(1)
        assert(horn and relics:IsOwned(horn) and horn:Level() == 3)
        OrvixLogic.UIManager.GetTransStrByID = function(id) return "text " .. id end
        assert(horn:m_sRelicName() == "text 8001", "the records read the module's texts")
        deliver("ntfRelicLoad", UInt64(1000000000))
        deliver("ntfDiamondLoad", UInt32(100000))
        for _, name in ipairs{"reqBuyArtifact", "reqUpLevelArtifact", "reqResolveArtifact", "reqReObtainArtifact"} do
            role[name] = recording(name)
        end
        local Manager = OrvixLogic.IRelictorManager
        assert(relics:TryDrawRelictor() == Manager.ETryDrawRelictorResult.Success)
        assert(relics:TryUpgradeRelictor(horn, 1) == Manager.ETryUpgradeRelictorResult.NeedBreakthrough)
        assert(relics:TryRepoRelictor(relics:GetRelictor(2)))
        assert(relics:TryExplodedRelictor(horn))
        expectRequests("reqBuyArtifact; reqReObtainArtifact 2; reqResolveArtifact 1")
        local cost, allowed = relics:GetUpgradeCost(horn, 1, nil, false)
        assert(cost > 0 and allowed <= 0, "the out count follows the price")
        assert(relics:GetTowerAdditive(IndexerStatic.GetTower(1)) ~= nil)
    )"},
    {"RelicsBreakThroughResearchAndEnchant", R"(
        local relics = get(OrvixLogic.RelictorManager)
        local listener = RelicListener()
        relics:Regist(listener)
        local record = Drovik.Artifact()
        record.ID, record.Level, record.Star, record.Status = 1, 3, 0, UInt8(1)
        deliver("ntfAllRelictorLoad", listof(Drovik.Artifact){record})
        deliver("ntfRelicLoad", UInt64(1000000000))
        deliver("ntfDiamondLoad", UInt32(100000))
        deliver("ntfEnchantStoneLoad", UInt32(1000))
        deliver("ntfEnchantEssenceLoad", UInt64(1000000))
        for _, name in ipairs{"reqBreakThroughArtifact", "reqUplevelArtifactResearch", "reqUnlockArtifactEnchant",
                              "reqRefreshEnchantAttrs"} do
            role[name] = recording(name)
        end
        local horn = relics:GetRelictor(1)
        local Manager = OrvixLogic.IRelictorManager
        assert(relics:TryBreakthrough() == Manager.ECanBreakthroughResult.Success)
        assert(relics:TryUpgradeResearch() == Manager.ECanUpgradeResearchResult.NeedHigherStage)
        assert(relics:TryUnlockEnchant(horn) == Manager.ECanUnlockEnchantResult.OutOfSlot, "no research, no enchants")
        local scroll = CommMacro.ENCHANTING_SCROLL_TYPE(0)
        assert(relics:TryRefreshEnchant(horn, scroll, UInt8(0)) == Manager.ECanRefreshEnchantResult.NotYetUnlock)
        expectRequests("reqBreakThroughArtifact")
        deliver("respBreakThroughArtifact", UInt32(0), 1)
        assert(listener.brokeThrough == 1 and relics:BreakthroughLevel() == 1, "the module's listener hears it")
    )",
     R"(
        local RelicListener = class("Test.RelicListener", OrvixLogic.IRelictorManagerCallback)
        function RelicListener:OnBreakthrough() self.brokeThrough = (self.brokeThrough or 0) + 1 end
    )"},
    {"ScienceNodesTakePointsAndReset", R"(
        local science = get(OrvixLogic.ScienceTreeManager)
        deliver("ntfScienceLoad", 5)
        assert(science:ValidSciencePoint() == 5)
        local nodes = science:AllScienceStoreDataList()
        assert(#nodes > 0)
        role.reqUpLevelScience = recording("up")
        role.reqResetScience = recording("reset")
        local first = nodes[1]
        assert(science:CheckUnlock(first) and science:CheckScienceNeed(first), "the first node is open")
        science:AddPoint(first)
        expectRequests("up " .. first:Data():ID())
        deliver("respUpLevelScience", UInt32(0), UInt8(first:Data():ID()))
        assert(first:CurrentLevel() == 1 and science:GetTotalInvestPoint() > 0, "the answer raises the node")
        science:ClearScience()
        expectRequests("reset")
        local additive = science:GetTowerAdditive(IndexerStatic.GetTower(1))
        additive.m_damagePercent = 0.5
        assert(science:GetTowerAdditive(IndexerStatic.GetTower(1)).m_damagePercent == 0.5, "the module writes the record")
    )"},
    {"HeroesAreListedAndChosen", R"(
        local heroes = get(OrvixLogic.HeroManager)
        assert(#heroes:HeroList() == 2)
        local listener = HeroListener()
        heroes:Regist(listener)
        heroes:SetBattleHero(heroes:HeroList()[1])
        assert(listener.hero == 1, "the module's listener hears the change: " .. tostring(listener.hero))
        assert(heroes:IsSelectedHero() and not heroes:TrySetBattleHero(heroes:HeroList()[2]))
        assert(tip ~= nil, "the refusal's tip reaches the module's screen")
    )",
     R"(
        local HeroListener = class("Test.HeroListener", OrvixLogic.IHeroManagerCallback)
        function HeroListener:OnHeroChanged(hero) self.hero = hero and hero.ID end
        local tip
        function App:ShowMessageTipByLocalizeId(id) tip = id end
    )"},
    {"AutomaticCombiningFollowsTheServersWindow", R"(
        local combine = get(OrvixLogic.AutoCombineManager)
        local listener = CombineListener()
        combine:Regist(listener)
        deliver("onAutoMergeCountChanged", 3, 2)
        assert(combine:FreeCount() == 2, "the new count is kept")
        assert(listener.change == "2 -1", "the module's listener hears it: " .. tostring(listener.change))
        get(OrvixLogic.TowerManager):UpdateCombine()
    )",
     R"(
        local CombineListener = class("Test.CombineListener", OrvixLogic.IAutoCombineCallback)
        function CombineListener:CombineCountChanged(count, delta) self.change = count .. " " .. delta end
    )"},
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
    {"PetsAreChosenAndUpgradedAndTheirSkillsCast", R"(
        local pets = get(OrvixLogic.PetManager)
        local pet = Drovik.PetInfo()
        pet.pet_id, pet.level, pet.num = UInt8(1), UInt8(1), UInt16(50)
        deliver("ntfPetList", listof(Drovik.PetInfo){pet})
        local record = find(pets:PetList(), function(entry) return entry:Pet().ID == 1 end)
        assert(record, "the pet is listed")
        role.reqChangePet = recording("change")
        role.reqUpLevelPet = recording("upgrade")
        role.reqUseSkill = recording("cast")
        pets:TrySetBattlePet(record)
        expectRequests("change 1")
        deliver("respChangeBattlePet", UInt32(0), 1)
        assert(pets:GetCurrentBattlePet():Pet().ID == 1)
        pets:TryUpgradePet(record)
        local skills = get(OrvixLogic.SkillManager)
        assert(#skills:SkillList() > 0, "the battle pet's skills are listed")
        skills:TrySpell(1)
        expectRequests("upgrade 1; cast 9 1")
    )"},
    {"TheFrameworksHelpers", R"(
        local secret = EncryptInt(5) + 3
        assert(secret:GetValue() == 8, "the masked number adds")
        secret.Value = 2
        assert(secret:GetValue() == 2, "and is set as a property")
        local fired, owner = {}, RoleData()
        local timers = TimerManager.Instance()
        InnerTimerHelper.AddTimer(timers, 100, function(sequence) table.insert(fired, "once") end, owner)
        local gone = InnerTimerHelper.AddTimer(timers, 100, function(sequence) table.insert(fired, "removed") end, owner)
        InnerTimerHelper.RemoveTimer(timers, gone, false)
        InnerTimerHelper.AddFrameTask(timers, 1, function(sequence) table.insert(fired, "frame") end, owner)
        InnerTimerHelper.Update(timers, 0.2)  -- Runs what is due, then moves the clock on.
        InnerTimerHelper.Update(timers, 0.2)
        table.sort(fired)
        assert(table.concat(fired, " ") == "frame once", table.concat(fired, " "))

        local heard
        EventHandler.Regist(owner, "module.key", 1, function(a) heard = a end)
        EventHandler.Execute(owner, "module.key", {name = "a module table"})
        assert(heard and heard.name == "a module table", "the argument comes back as it went")
        EventHandler.Execute("module.key", 1)
        assert(heard.name == "a module table", "a key of an owner is not the global key")

        local clock = OrvixLogic.TimeClock.GetClock(4)
        assert(clock == OrvixLogic.TimeClock.GetClock(4.0001) and type(clock:IsTimeUp()) == "boolean", "one clock a rate")
        assert(OrvixLogic.CommonMethodStatic.GetPercentText(0.25, true) ~= "", "a percentage to show")
        ODebugLogger.Init()
        ODebugLogger.OnDestroy()
        ODebug.SetDEBUG_LOG(false)
        assert(not ODebug.DEBUG_LOG())
        ODebug.SetDEBUG_LOG(true)
    )"},
    {"TheServerClientsPieces", R"(
        local stream = Drovik.MemoryStream()
        stream:writeUint32(UInt32(4000000000))
        stream:writeString("hello")
        assert(stream:readUint32() == 4000000000 and stream:readString() == "hello")
        local filter = Drovik.BlowfishFilter()
        assert(#filter:key() == 16, "a key of 16 bytes to send")
        Drovik.DrovikArgs.TCP_SEND_BUFFER_MAX = Drovik.DrovikArgs.TCP_SEND_BUFFER_MAX
        local args = Drovik.DrovikArgs()
        args.ip, args.port = "10.0.0.1", 4000
        assert(args.ip == "10.0.0.1" and args.port == 4000)
        Drovik.Dbg.debugLevel = Drovik.DEBUGLEVEL.WARNING
        assert(Drovik.Dbg.debugLevel == Drovik.DEBUGLEVEL.WARNING)
        local errors = Drovik.ServerErrorDescrs()
        Drovik.ServerErrorDescrs.serverErrs[900] = Drovik.ServerErr{name = "NO_COINS", descr = "Not enough coins", id = 900}
        assert(errors:serverErrStr(900) == "NO_COINS[Not enough coins]", "the table the module fills is the game's")
        errors:Clear()
        local listener = EventListener()
        Drovik.Event.registerOut("moduleEvent", listener, "OnModuleEvent")
        deliver("moduleEvent", 5)
        Drovik.Event.deregisterOut("moduleEvent", listener, "OnModuleEvent")
        deliver("moduleEvent", 6)
        assert(listener.heard == "5", "the bus calls a module object by the method's name: " .. tostring(listener.heard))
        Drovik.Event.outEventsImmediately = true
        assert(Drovik.Event.outEventsImmediately)
        Drovik.Event.outEventsImmediately = false
    )",
     R"(
        local EventListener = class "Test.EventListener"
        function EventListener:OnModuleEvent(value) self.heard = (self.heard and self.heard .. " " or "") .. value end
    )"},
    {"TheIndexAndTheConstantsAnswerAndTakeWrites", R"(
        assert(IndexerStatic.GetTower(1).ID == 1 and IndexerStatic.GetTower(1, 1) ~= nil)
        assert(IndexerStatic.GetPet(1).ID == 1 and IndexerStatic.GetRawItem(1).id == 1)
        assert(IndexerStatic.GetRawRelictor(1).id == 1 and IndexerStatic.GetRawRelicCount() == 30)
        assert(IndexerStatic.GetMapInfo(2).ID == 2 and #IndexerStatic.GetMapInfoMap() == 3)
        assert(IndexerStatic.GetMonster(1).m_iId == 1 and IndexerStatic.GetMonster(999) == nil)
        assert(GlobalValue.Get(CommMacro.GLOBAL_TYPE.WEAPON_BAG_CAP) == 100, "a global value of the table")
        assert(IndexerStatic.GetEnchantValue(ERelictorEnchantType(1)) ~= nil)
        for name, id in pairs{GetSkill = 1, GetBuff = 10102, GetEffect = 1, GetCycleChallengeBuff = 1} do
            assert(IndexerStatic[name](id) ~= nil, name .. " finds a record of the sample's")
        end

        CommonConfig.MonsterSpawn.s_prepareSpawnTime = 2000
        assert(CommonConfig.MonsterSpawn.s_prepareSpawnTime == 2000)
        CommonConfig.BuilderInfo.s_builderLevelUpExp = 4
        assert(CommonConfig.BuilderInfo.s_builderLevelUpExp == 4)
        assert(CommonConfig.Relictor.s_relictorUpgradeLevelArr[2] == 10 and CommonConfig.RuneStone.s_runeStoneExpCoef[4] == 1.5)

        local maps = CommonDicConfig.Instance()
        maps.m_monsterDebuffIncomeCoefMap = {[0] = 1, [1] = 0.5, [2] = 1, [3] = 1}
        assert(maps:GetMonsterDebuffIncomeCoef(EMonsterType.Normal) == 0.5, "the map the module built is the game's")
        assert(maps:GetQualityDataCache(0) ~= nil)

        local names = OrvixLogic.NameConfig.Instance()
        names.m_firstNames = {"Red"}
        names.m_secondNames = {"Fox"}
        assert(names:GetRandomName() == "RedFox", "the lists the module filled are the game's")

        local pet = GameExtensions.ToPetInfo{UInt64(3), UInt64(20)}
        assert(pet.pet_id == 3 and pet.num == 20)
        -- uid, kind, quality, level, a number of no use, the up-quality flag
        local item = OrvixLogic.ItemExtensions.ToItemData{UInt64(77), UInt64(1), UInt64(1), UInt64(2), UInt64(0), UInt64(1)}
        assert(item.UID == 77 and item.m_rawItem.id == 1 and item:CurrentLevel() == 2 and item.m_bUpQuality)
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
    {"TheSwitchesAndStaticsTheModuleReadsAndWrites", R"(
        OrvixLogic.ProjectileViewManager.s_bOnTestSwitch = true
        OrvixLogic.TowerViewManager.s_onEffectTestSwitch = true
        assert(OrvixLogic.ProjectileViewManager.s_bOnTestSwitch and OrvixLogic.TowerViewManager.s_onEffectTestSwitch)
        OrvixLogic.CommonMethodStatic.s_openCloudTime_long = 100
        assert(OrvixLogic.CommonMethodStatic.s_openCloudTime_long == 100)
        OrvixLogic.BigValueCacheManager.s_petLevelDamageCache = Value(2)
        assert(OrvixLogic.BigValueCacheManager.s_petLevelDamageCache:ToDouble() == 2)
        OrvixLogic.GameManager.s_defaultSpeed = 1.5
        assert(OrvixLogic.GameManager.s_defaultSpeed == 1.5)
        OrvixLogic.GameManager.s_defaultSpeed = 1
        assert(OrvixLogic.GameManager.LOGIC_MANAGER_INDEX >= 0)

        OrvixStatic.OrvixServerSelector.s_gameId = 12
        OrvixStatic.OrvixServerSelector.s_serverListFilePath = "servers.json"
        assert(OrvixStatic.OrvixServerSelector.s_gameId == 12 and OrvixStatic.OrvixServerSelector.s_iCurVersion > 0)
        SDKHandler.s_adsCompletedCache = true
        SDKHandler.s_adsTypeCache = 3
        assert(SDKHandler.s_adsCompletedCache and SDKHandler.s_adsTypeCache == 3)
        assert(SDKHandler.HasAdReady("unit", "play") == false, "no host, no advert")
        SDKHandler.LoadAd("role", "unit", "play")
        SDKHandler.ShowAd("unit", "play")
        SDKHandler.Test(1)

        local maps = get(OrvixLogic.GameMapManager)
        local view = maps.m_mapViewController
        assert(view, "the map's view controller")
        view:ShowRangeEffect(false)
        view:SetRange(3)
        view:HideRangeEffect()
        view:ShowRecoverAnimator(true)
        maps:SetTestSwitch(true)
        maps:TestTurnLight()
        maps:SetTestSwitch(false)
        assert(math.type(get(OrvixLogic.MonsterManager):CycleChallengeFinishTime()) == "integer")

        local labels = {}
        OrvixLogic.UIManager.TowerText_CreateText = function(tower, level) labels[tower.m_iLocation] = level end
        OrvixLogic.UIManager.TowerText_SetLevel = function(tower, level) labels[tower.m_iLocation] = level end
        OrvixLogic.UIManager.TowerText_DestroyText = function(tower) labels[tower.m_iLocation] = nil end
        local tower = buildOnStage()
        OrvixLogic.UIManager.TowerText_CreateText(tower, 1)
        OrvixLogic.UIManager.TowerText_SetLevel(tower, 3)
        assert(labels[tower.m_iLocation] == 3, "the game's label delegates are the module's functions")
        OrvixLogic.UIManager.TowerText_DestroyText(tower)
        assert(next(labels) == nil)
        tower.CanAutoCombine_target = false
        assert(tower:OnPlayingCombine(), "the flag the module sets is the tower's")
        tower.CanAutoCombine_target = true
        tower.m_attacker:UpdateCacheDamage()
        assert(tower.m_attacker:SelfDamage():ToDouble() > 0 and OrvixLogic.TowerAttacker.CalculateCoef_Pet(2) > 0)
    )"},
    {"RuneStonesLoadIntoTowersAndTheBag", R"(
        local stones = get(OrvixLogic.RuneStoneManager)
        local listener = StoneListener()
        stones:Regist(listener)
        local function stone(uid, tower, index)
            local record = Drovik.RuneStoneInfo()
            record.uid, record.stone_type, record.quality, record.level = UInt64(uid), Int8(1), Int8(1), Int8(1)
            record.damage_type, record.tower, record.index = Int8(1), tower, Int8(index)
            return record
        end
        deliver("ntfRuneStoneInfo", listof(Drovik.RuneStoneInfo){stone(1, 1, 0), stone(2, 1, 1), stone(3, 0, 0)})
        assert(stones:GetTowerRuneStoneCount(1) == 2 and #stones:AllRuneStoneInBag() == 1)
        assert(stones:GetRuneStoneByTowerId(1, 1).Uid == 2 and stones:GetRuneStoneByTowerId(1, 2).Uid == 0, "an empty hole gives no stone")
        stones:RefreshRuneStoneSuit(1, true)
        assert(listener.refreshed and listener.refreshed[1], "the module's listener hears tower 1's suit")
        stones:Deregist(listener)
    )",
     R"(
        local StoneListener = class("Test.StoneListener", OrvixLogic.IRuneStoneManagerCallback)
        function StoneListener:OnSuitRefresh(tower, effect, lock)
            self.refreshed = self.refreshed or {}
            self.refreshed[tower] = true
        end
    )"},
    {"TheModuleFillsTheGamesTextsSoundsAndHandlers", R"(
        OrvixLogic.UIManager.GetTransStrByID = function(id) return "text " .. id end
        assert(OrvixLogic.UIManager.GetTransStrByID(5) == "text 5")
        local played
        SceneObject.Create("OrvixClient")  -- Where the music and the short sounds play.
        local player = SceneObject.Create("Player"):AddComponent(OrvixLogic.AudioPlayer)
        OrvixLogic.AudioPlayer.Instance = player
        local audio = OrvixLogic.AudioPlayer.Instance()
        assert(audio == player)
        audio:AddFilePathDic(900, "resources/@sound/Click.wav")
        audio:PlaySound(900)
        local loop = audio:GetPersistId()
        audio:PlayPersistSound(loop, 900)
        audio:PausePersistSound(loop)
        audio:ContinuePersistSound(loop)
        audio:StopPersistSound(loop)
        audio:PreInitAudio(900)
        audio:PlayBGM(900)
        audio:SetSoundMute(true)
        audio:SetMusicMute(true)
        assert(audio:GetSoundMute() and audio:GetMusicMute())
        audio:SetSoundMute(false)
        audio:SetMusicMute(false)
        Drovik.Message.messageHandler = function(id, stream) played = id + stream:readUint8() end
        local body = Drovik.MemoryStream()
        body:writeUint8(UInt8(2))
        Drovik.Message.messageHandler(UInt16(40), body)
        assert(played == 42, "the handler the module set is the game's")
        assert(OrvixStatic.OrvixServerSelector.GetGlobalNoticeContent(5) == "")
        SDKHandler.OnRewardAdsLoaded = function() played = "ad" end
        SDKHandler.OnRewardAdsLoaded()
        assert(played == "ad")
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
    {"APlayersNameIsCheckedAndCleaned", R"(
        local names, Common = OrvixLogic.NameConfig.Instance(), OrvixLogic.CommonMethodStatic
        -- name, accepted, the tip of its refusal
        for _, case in ipairs{{"Ann", true}, {"名字", true}, {"", false, 215006}, {"abcdefghijklmno", false, 215007},
                              {"anadminb", false, 215008}, {"a_b", false, 215010}} do
            tips = {}
            local accepted = names:CheckName(case[1])
            assert(accepted == case[2] and tips[1] == case[3], ("'%s': %s, tip %s"):format(case[1],
                   tostring(accepted), tostring(tips[1])))
        end
        assert(names:CheckLength("一二三四五六七") and not names:CheckLength("一二三四五六七8"), "wide ones count two")
        assert(names:Validate("a b\u{1F600}c!") == "abc")
        assert(Common.TrimEmoji("A\u{1F600}B") == "AB")
        local orange = Common.HexToColor("FF8000")
        assert(orange.r == 1 and math.abs(orange.g - 128 / 255) < 1e-6 and orange.b == 0 and orange.a == 1)
    )",
     R"(
        local tips = {}
        function App:ShowMessageTipByLocalizeId(id) table.insert(tips, id) end
    )"},
    {"TheEventBusesInDirectionAndItsClears", R"(
        local Event, listener = Drovik.Event, EventListener()
        assert(Event.registerIn("moduleIn", listener, "OnModuleEvent"))
        Event.fireIn("moduleIn", {1})
        assert(listener.heard == nil, "an event in waits for the drain")
        Event.processInEvents()
        assert(listener.heard == "1")
        Event.registerOut("moduleBoth", listener, "OnModuleEvent")
        Event.registerIn("moduleBoth", listener, "OnModuleEvent")
        Event.fireAll("moduleBoth", {2})
        assert(listener.heard == "1", "both directions wait")
        Event.processOutEvents()
        Event.processInEvents()
        assert(listener.heard == "1 2 2", "one event in each direction: " .. listener.heard)
        Event.fireIn("moduleIn", {3})
        Event.clearFiredEvents()
        Event.processInEvents()
        assert(Event.deregisterIn("moduleIn", listener, "OnModuleEvent"))
        Event.fireIn("moduleIn", {4})
        Event.processInEvents()
        assert(listener.heard == "1 2 2", "nothing after the clear or the deregistration: " .. listener.heard)
        Event.clear()
        Event.fireOut("moduleBoth", {5})
        Event.processOutEvents()
        assert(listener.heard == "1 2 2" and not Event.hasRegisterOut("moduleBoth"), "the clear drops every listener")
    )",
     R"(
        local EventListener = class "Test.EventListener"
        function EventListener:OnModuleEvent(value) self.heard = (self.heard and self.heard .. " " or "") .. value end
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

class ModuleContract : public testing::TestWithParam<Contract> {};

TEST_P(ModuleContract, WorksFromTheModule) {
    BattleFixture battle;
    battle.tables.LoadSample();
    battle.tables.FillLookupMaps();
    RunContract(battle, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Calls, ModuleContract, testing::ValuesIn(CONTRACTS),
                         [](const testing::TestParamInfo<Contract>& info) { return std::string(info.param.name); });

}  // namespace
