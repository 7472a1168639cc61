#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sample {

/// One pet as the game server holds it for a player, with the fields of the client's pet record.
struct SamplePet {
    std::int64_t id = 0;
    std::int64_t level = 0;  ///< 0 while not owned.
    std::int64_t cards = 0;
};

/// The pets of the sample's players, by account, for as long as the server runs. A new player owns every pet of the
/// sample's pet table at level 1, with cards for a few levels, and fights with pet 1. Each operation is atomic and may
/// come from any thread.
class SamplePets {
public:
    /// The highest level of the sample's pets: the number of their per-level passive values.
    static constexpr std::int64_t MAX_LEVEL = 5;
    /// The cards that a new player holds of each pet.
    static constexpr std::int64_t START_CARDS = 20;
    /// The first battle pet.
    static constexpr std::int64_t START_BATTLE_PET = 1;

    /// The player's pets in id order, made for a new player.
    std::vector<SamplePet> Pets(const std::string& account);
    std::int64_t BattlePet(const std::string& account);
    /// False, with nothing changed, for a pet that the player does not own.
    bool ChangeBattlePet(const std::string& account, std::int64_t petId);
    /// The pet after one more level, paid in cards as the sample's card table asks; none, with nothing changed, for
    /// a pet not owned, at its highest level or short of cards.
    std::optional<SamplePet> UpLevel(const std::string& account, std::int64_t petId);

private:
    struct Player {
        std::map<std::int64_t, SamplePet> pets;
        std::int64_t battlePet = START_BATTLE_PET;
    };

    Player& Of(const std::string& account);

    std::mutex m_mutex;
    std::map<std::string, Player> m_players;
};

}  // namespace sample
