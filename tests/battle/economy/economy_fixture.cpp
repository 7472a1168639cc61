/*
 * Sets up a login in which the economy is real and its neighbours are fakes that a test can steer.
 * The constructor prepares tables, role and manager list, all of which the login reads, so `LogIn`
 * comes after it.
 */
#include "economy_fixture.h"

namespace OrvixLogic {

void GiveEconomyRole(RoleData& role) {
    role.ntfSycnStageInfo = [](std::uint32_t /*mapLevel*/, std::uint32_t /*playerLevel*/, std::uint64_t /*exp*/) {};
}

EconomyTest::EconomyTest() {
    battle.tables.LoadSample();
    battle.tables.FillLookupMaps();
    RoleData& role = *battle.role;
    // Functions that read a member let a test change the amount later; the fixed amounts differ
    // from each other, so a mix-up shows.
    role.diamond = [this] { return diamond; };
    role.prop_coin = [] { return std::uint32_t{3}; };
    role.halidom = [this] { return relic; };
    role.weapon_essences = [] { return std::uint64_t{9}; };
    role.weapon_chips = [] { return std::uint32_t{10}; };
    role.enchant_stone = [] { return std::uint32_t{11}; };
    role.enchant_essence = [] { return std::uint64_t{12}; };
    role.ads_build_exp = [this] { return adsBuildExp; };
    role.ntfSycnStageInfo = [this](std::uint32_t mapLevel, std::uint32_t playerLevel, std::uint64_t exp) {
        reports.push_back({mapLevel, playerLevel, exp});
    };
    const Ref<FakeNeighbours> fake = neighbours;
    // Holds its own reference to the fake, and adds that same object at each login.
    GameManager::OnBeforeInitManager = [fake] {
        BattleFixture::KeepOnlyManagers<GameSaveManager, ResourceManager, EntityManager>();
        AddManagerUnlessListed<GameSaveManager>();
        AddManagerUnlessListed<ResourceManager>();
        GameManager::Instance().AddManager(fake);
    };
}

void EconomyTest::LogIn() {
    battle.Login();
    ResourceManager& economy = Economy();
    // The journal joins after the login and before the towers are placed, so it records only what
    // follows from there.
    economy.Regist<IResourceCallback>(journal.get());
    economy.Regist<IBuilderChangedCallback>(journal.get());
    economy.Regist<IPlayerChangedCallback>(journal.get());
    economy.OnFinishInitTower();
}

void EconomyTest::LogInAgain() {
    battle.Logout();
    journal->lines.clear();
    LogIn();
}

}  // namespace OrvixLogic
