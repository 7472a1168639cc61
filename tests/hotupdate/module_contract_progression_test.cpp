/*
 * Lua scripts here act as both the server and the module, to check the calls through which a
 * module drives the player's progression. A row delivers loads, calls a manager and asserts on its
 * answer; a request the manager sends out is caught by a recorder put in the matching field of
 * `role` and compared as text. Where the server must agree, the row then delivers the answer and
 * checks the new state, as when a science node is at level 1 after `respUpLevelScience`. Listeners
 * derived in Lua from the game's callback classes confirm that news travels back.
 */
#include "hotupdate/module_test_support.h"

namespace {

/// What the module calls of the progression: the inventory, relics, science, heroes, pets and rune stones.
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
};

// The fixture holds no members, so a row cannot lean on what another row loaded: both relic rows
// deliver their own artifacts, relic currency and diamonds. It needs a name of its own although it
// sits in an unnamed namespace, because GoogleTest registers suites by name for the whole program
// and rejects two fixture classes under one name. Tower 0 in the delivered records means the bag:
// of stones (1, 1, 0), (2, 1, 1) and (3, 0, 0), tower 1 counts two and the bag one. Hole indices
// start at 0, so hole 1 gives stone 2 and hole 2 gives Uid 0.
class ModuleContractProgression : public testing::TestWithParam<Contract> {};

// The request texts also prove what was not sent. In the second relic row four requests have
// recorders, but only `reqBreakThroughArtifact` is expected, since research, unlocking and
// refreshing are each refused with their own result. In the same way the refused merge leaves no
// "merge" beside "equip 1 3 1; upgrade 2 1 1 1; resolve 1 3". Order counts as well, and each
// `expectRequests` lists just what came since the one before: the pet row expects "change 1" and
// later "upgrade 1; cast 9 1", without the change again.
TEST_P(ModuleContractProgression, WorksFromTheModule) {
    // A row's second string holds declarations that its first string uses as locals, such as
    // `masks`, `tip` and the listener classes, so it has to come ahead of the first in the same
    // scope. `HideMask` strips the leading space that an empty `masks` would leave, and the row
    // clears `masks` before its equip request so that the pattern sees nothing older. Listeners
    // store what they hear as short values to compare: a merge count going from 3 to 2 reaches
    // `CombineCountChanged` as count 2 and delta -1, kept as "2 -1".
    RunSampleContract(GetParam());
}

// Without this line no row would run, since `TEST_P` alone only describes the test. Each row
// becomes a test of its own, called `Calls/ModuleContractProgression.WorksFromTheModule/` plus the
// text from `ContractName`, so a failure points at one row and a filter can pick it. GoogleTest
// demands that these endings be unique, not empty and made of letters, digits and underscores, so
// a new row needs a name that differs from the others. `ValuesIn` takes the whole array, and a row
// added to the table needs no change here.
INSTANTIATE_TEST_SUITE_P(Calls, ModuleContractProgression, testing::ValuesIn(CONTRACTS), ContractName);

}  // namespace
