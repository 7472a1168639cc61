/*
 * Makes a player's pets on first use and lets the player fight with or level them. The public
 * methods take the mutex and then go through Of, which fills a new account from PETS, so even a
 * plain read can create a player. The callers get copies, never references into the shared map.
 */
#include "server/game/sample_pets.h"

namespace sample {

namespace {

/// The sample's pet table: each pet's id and rarity (1 to 4).
constexpr std::array<std::array<std::int64_t, 2>, 7> PETS = {{{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 2}, {6, 4}, {7, 3}}};

/// The sample's card table: by level from 0, the cards that a pet of rarity 1 to 4 needs to leave it.
constexpr std::array<std::array<std::int64_t, 4>, SamplePets::MAX_LEVEL> CARDS = {{
    {1, 1, 1, 1},
    {4, 3, 2, 1},
    {8, 6, 4, 2},
    {12, 9, 6, 3},
    {16, 12, 8, 4},
}};

std::int64_t RarityOf(std::int64_t petId) {
    for (const auto& [id, rarity] : PETS) {
        if (id == petId) return rarity;
    }
    return 0;
}

}  // namespace

// Takes no lock itself: the caller must hold m_mutex, also while it uses the returned reference.
SamplePets::Player& SamplePets::Of(const std::string& account) {
    const auto [entry, made] = m_players.try_emplace(account);
    if (made) {
        for (const auto& [id, rarity] : PETS) {
            entry->second.pets[id] = {id, 1, START_CARDS};
        }
    }
    return entry->second;
}

std::vector<SamplePet> SamplePets::Pets(const std::string& account) {
    const std::scoped_lock lock(m_mutex);
    std::vector<SamplePet> pets;
    for (const auto& [id, pet] : Of(account).pets) {
        pets.push_back(pet);
    }
    return pets;
}

std::int64_t SamplePets::BattlePet(const std::string& account) {
    const std::scoped_lock lock(m_mutex);
    return Of(account).battlePet;
}

bool SamplePets::ChangeBattlePet(const std::string& account, std::int64_t petId) {
    const std::scoped_lock lock(m_mutex);
    Player& player = Of(account);
    const auto pet = player.pets.find(petId);
    if (pet == player.pets.end() || pet->second.level <= 0) return false;
    player.battlePet = petId;
    return true;
}

std::optional<SamplePet> SamplePets::UpLevel(const std::string& account, std::int64_t petId) {
    const std::scoped_lock lock(m_mutex);
    Player& player = Of(account);
    const auto found = player.pets.find(petId);
    if (found == player.pets.end()) return std::nullopt;
    SamplePet& pet = found->second;
    const std::int64_t rarity = RarityOf(petId);
    // These checks also keep the CARDS index in range: level 1 to 4, rarity at least 1.
    if (pet.level <= 0 || pet.level >= MAX_LEVEL || rarity < 1) return std::nullopt;
    // Pet 1 has rarity 1, so its 20 cards pay 4 and then 8; the 8 left fall short of the 12 for
    // level 4.
    const std::int64_t needed = CARDS[static_cast<std::size_t>(pet.level)][static_cast<std::size_t>(rarity - 1)];
    if (pet.cards < needed) return std::nullopt;
    pet.cards -= needed;
    ++pet.level;
    return pet;
}

}  // namespace sample
