/*
 * Runs a table of Lua scripts, each a contract that uses one area of the game from a module and
 * asserts on the result. An entry has a name, a body and, where needed, a third text with
 * declarations that the body relies on, such as a listener class or a replacement for an App
 * method. The parameterised test at the end turns each entry into a test of its own and hands it
 * to RunSampleContract. Many contracts write a value and read it back, or read it through another
 * game method, to show that both sides share the same data.
 */
#include "hotupdate/module_test_support.h"

namespace {

/// What the module calls of the framework, the server client, the tables and the game's statics, texts and sounds.
const Contract CONTRACTS[] = {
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
};

// Carries nothing but the current contract. Whatever a body shares with an App method has to be
// declared in the entry's third text: in the name check, tips is a local there, filled by
// ShowMessageTipByLocalizeId and emptied by the body before each case. The cases sit on the
// limits: fifteen letters are refused, and as wide characters count two, seven of them make 14 and
// pass, while one more digit makes 15 and fails. An accepted name leaves tips empty, so tips[1]
// equals the nil of the missing third column.
class ModuleContractFramework : public testing::TestWithParam<Contract> {};

// The event bus contract depends on its order. Fired events wait in a queue for each direction
// until that direction is processed: {1} is heard only after processInEvents, and fireAll with {2}
// puts one event in both queues, so heard grows from "1" to "1 2 2". {3} is dropped by
// clearFiredEvents, {4} comes after the deregistration and {5} after clear has removed the
// listeners, so the text stays "1 2 2". In the server client's contract, deliver brings 5 to the
// listener, and the 6 sent after deregisterOut must not change it.
TEST_P(ModuleContractFramework, WorksFromTheModule) {
    // In the helpers' contract both calls of Update are needed: the first finds the timers of 100
    // ms not yet due and then moves the clock by 0.2 s, and the second runs them. The removed
    // timer must stay silent, and the list is sorted because the order of the other two is not
    // part of the promise. Some statics outlive a body, so a few are set back within it, such as
    // s_defaultSpeed to 1 and outEventsImmediately to false; a new contract that switches such a
    // value should do likewise.
    RunSampleContract(GetParam());
}

// ContractName supplies the last part of each test's name, and GoogleTest accepts only letters,
// digits and underscores there and wants no duplicates, which is why the entries are named in one
// word. ValuesIn takes the whole array, so a new entry becomes a test without further
// registration.
INSTANTIATE_TEST_SUITE_P(Calls, ModuleContractFramework, testing::ValuesIn(CONTRACTS), ContractName);

}  // namespace
