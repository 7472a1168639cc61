/*
 * Keeps one entry per configured hero and applies three inputs to it: the role data at login,
 * player level changes and the server's answer to a hero change. Awake builds the entries and must
 * run before the others, because they all search the lists it fills. Level changes set the
 * unlocked flags, while login and the server's answer move the battle flag. The flag for a choice
 * already made ties the ends together: TrySetBattleHero refuses while it is set, and a rebirth
 * clears it.
 */
#include "progression/heroes/hero_manager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "config/records/hero_data.h"
#include "config/role_data.h"
#include "config/rows/hero_rows.h"
#include "config/tables/config_finder.h"
#include "framework/logging/odebug.h"
#include "presentation/ui_manager.h"

namespace OrvixLogic {

void HeroManager::Login_Sycn_Phase(RoleData& role) {
    // An id without an entry leaves the battle flags of all entries as they were.
    if (const Ref<HeroData> battleHero = GetHeroData(role.battle_hero_id())) {
        for (const Ref<UHeroRelativeData>& entry : m_heroList)
            entry->SetBattle(entry->Hero() == battleHero);
    }
    // Also without a known hero: the server lets the player choose only after a rebirth.
    m_bIsSelectedHero = true;
    // Starting from level 0 replays every level up to the role's, so a role at level 12 gets the
    // unlocks of levels 1 to 12.
    OnPlayerLevelChanged(0, role.level(), false);
}

void HeroManager::Login_Apply_Phase() {
    if (!m_manager || !m_manager->m_role) return;
    // Only announces the hero, since Login_Sycn_Phase sets the flags. An unknown hero is not
    // announced at all.
    if (const Ref<HeroData> battleHero = GetHeroData(m_manager->m_role->battle_hero_id())) {
        NotifyForward(&IHeroManagerCallback::OnHeroChanged, battleHero);
    }
}

void HeroManager::LoginEnd() {}

void HeroManager::Logout() {}

void HeroManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void HeroManager::Start() {}

void HeroManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_economy = manager.FindManager<ResourceManager>();
    if (m_economy) m_economy->Regist<IPlayerChangedCallback>(this);
    m_gameMapManager = manager.FindManager<IMapEvents>();
    if (m_gameMapManager) m_gameMapManager->MapChangingEvent().Add({this, &HeroManager::OnMapChanging});
    // The heroes must be built first: ReadUnlockLevels looks each one up through EntryOf and would
    // log and skip every row on empty lists.
    BuildHeroes();
    ReadUnlockLevels();
}

void HeroManager::OnDestroy() {
    // The member is emptied before deregistering, so a second call finds null and does nothing.
    if (const Ref<ResourceManager> economy = std::exchange(m_economy, nullptr)) {
        economy->Deregist<IPlayerChangedCallback>(this);
    }
    if (const Ref<IMapEvents> mapEvents = std::exchange(m_gameMapManager, nullptr)) {
        mapEvents->MapChangingEvent().Remove({this, &HeroManager::OnMapChanging});
    }
    m_heroList.clear();
    m_heroMap.clear();
    m_hero2UnlockLevel.clear();
}

bool HeroManager::TrySetBattleHero(UHeroRelativeData& relativeData) {
    // Tested before the lock, so once a choice is made even a locked hero gets the tip about the
    // earlier choice.
    if (m_bIsSelectedHero) {
        UIManager::ShowMessageTipByLocalizeId(TIP_ALREADY_CHOSEN);
        return false;
    }
    if (relativeData.IsValid()) return true;
    UIManager::ShowMessageTipByLocalizeId(TIP_LOCKED);
    return false;
}

int HeroManager::GetUnlockHeroLevel(int heroId) const {
    // BuildHeroes enters every hero with 0, so a missing key means an unknown hero and not one
    // without an unlock level.
    const int* level = FindValue(m_hero2UnlockLevel, heroId);
    if (!level) throw std::out_of_range(fmt::format("there is no hero {}", heroId));
    return *level;
}

void HeroManager::OnPlayerLevelChanged(int oldLevel, int newLevel, [[maybe_unused]] bool hasLevelUp) {
    // Going from 3 to 5 visits levels 4 and 5. A drop in level visits none and so locks nothing
    // again, and a negative `oldLevel` ends the loop at once.
    for (int level = oldLevel + 1; level <= newLevel && level > 0; ++level) {
        const Ref<PlayerLevelDataItem> row =
            OrvixStatic::ConfigFinder<PlayerLevelDataItem>::Find(static_cast<std::uint32_t>(level));
        if (!row || row->unlock_hero_id <= 0) continue;
        const Ref<UHeroRelativeData> entry = EntryOf(row->unlock_hero_id, fmt::format("Player level {}", level));
        if (entry) entry->SetValid(true);
    }
}

void HeroManager::OnPlayerExpChanged([[maybe_unused]] int exp) {}

void HeroManager::SetBattleHero(UHeroRelativeData& relativeData) {
    // A copy of the reference keeps the hero alive through the loop and the announcement.
    const Ref<HeroData> hero = relativeData.Hero();
    for (const Ref<UHeroRelativeData>& entry : m_heroList)
        entry->SetBattle(entry->Hero() == hero);
    // Made before the listeners hear of it, so that they read the new state.
    m_bIsSelectedHero = true;
    NotifyForward(&IHeroManagerCallback::OnHeroChanged, hero);
}

Ref<HeroData> HeroManager::GetHeroData(int id) const {
    const Ref<HeroData>* hero = FindValue(m_heroMap, id);
    return hero ? *hero : nullptr;
}

void HeroManager::respChangeHero(std::uint32_t errorCode, int hero) {
    // A refused change leaves the current battle hero and the choice untouched.
    if (errorCode != 0) {
        ODebug::LogError(fmt::format("切换英雄回调: {}", errorCode), true);
        return;
    }
    const Ref<HeroData> known = GetHeroData(hero);
    const auto entry = std::ranges::find(m_heroList, known, &UHeroRelativeData::Hero);
    // The answer is applied through SetBattleHero, so the listeners have heard of the hero before
    // the tip appears. An id without an entry clears the choice instead.
    if (known && entry != m_heroList.end()) {
        SetBattleHero(**entry);
        UIManager::ShowMessageTipByLocalizeId(TIP_CHANGED);
    } else {
        ClearChoice();
    }
}

void HeroManager::OnMapChanging(EMapChangedType changedType, [[maybe_unused]] Any data) {
    if (changedType != EMapChangedType::Reborn && changedType != EMapChangedType::SeasonReborn) return;
    ClearChoice();
    NotifyForward(&IHeroManagerCallback::OnHeroChanged, Ref<HeroData>());
}

void HeroManager::BuildHeroes() {
    for (const auto& [id, row] : OrvixStatic::ConfigFinder<HeroDataItem>::GetAll()) {
        Ref<HeroData> hero;
        // Caught per row, so one bad row costs only its own hero. The `continue` also keeps that
        // hero out of all three containers, which must hold the same heroes.
        try {
            hero = Make<HeroData>(*row);
        } catch (const std::exception& error) {
            ODebug::LogError(fmt::format("Hero {} is left out: {}", id, error.what()));
            continue;
        }
        m_heroList.push_back(Make<UHeroRelativeData>(hero));
        m_heroMap[static_cast<int>(id)] = hero;
        m_hero2UnlockLevel[static_cast<int>(id)] = 0;
    }
}

void HeroManager::ReadUnlockLevels() {
    for (const auto& [level, row] : OrvixStatic::ConfigFinder<PlayerLevelDataItem>::GetAll()) {
        const int hero = row->unlock_hero_id;
        if (hero <= 0) continue;
        if (!EntryOf(hero, fmt::format("Player level {}", level))) continue;
        // A later row for the same hero wins.
        m_hero2UnlockLevel[hero] = static_cast<int>(level);
    }
}

Ref<UHeroRelativeData> HeroManager::EntryOf(int heroId, std::string_view what) const {
    // Goes from id to record and from record to entry, because the entries carry no id of their
    // own here. Both steps must succeed.
    const Ref<HeroData> hero = GetHeroData(heroId);
    const auto entry = std::ranges::find(m_heroList, hero, &UHeroRelativeData::Hero);
    if (hero && entry != m_heroList.end()) return *entry;
    ODebug::LogError(fmt::format("{} unlocks hero {}, which the hero table lacks", what, heroId));
    return nullptr;
}

void HeroManager::ClearChoice() {
    for (const Ref<UHeroRelativeData>& entry : m_heroList)
        entry->SetBattle(false);
    // With this false, TrySetBattleHero lets the player choose again.
    m_bIsSelectedHero = false;
}

}  // namespace OrvixLogic
