#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A fingerprint of the logged-in battle, for checking that a seeded play comes out the same in every build.
///
/// `BattleState` writes what the battle is as text, one line per part: the stage and its wave, the coins and every
/// resource, each live unit (towers on the stage and the bench, the pet, monsters, shots and summons, each list in its
/// manager's order) with its kind, configuration id, place, health, buffs and level, the battle pet and its
/// skills, the heroes and the automatic merging. Every float and double is written as its bits, so that two builds
/// agree only when every bit does; the text reads as numbers too, for a diff that finds where two plays part.
std::string BattleState();

/// The 64-bit FNV-1a hash.
std::uint64_t Fnv1a64(std::string_view bytes);

/// `Fnv1a64` of `BattleState` and of the shared random generator's next two draws. The draws are the generator's
/// state as far as a test can see it, and they move it on: take this hash at the end of a play.
std::uint64_t FinalStateHash();
