/*
 * Renders the running battle as text, one line for a part, and hashes that text so that two plays
 * can be compared bit for bit. The functions below append to one string through a copied output
 * iterator, and a field begins with its own space, so a caller writes the line's first word before
 * the fields and the line break after them. A manager or component that is not there adds nothing.
 * Section order, field names and list order all go into the hash, so changing one of them changes
 * hashes taken earlier. Reading the state leaves the random generator alone; only the final hash
 * draws from it.
 */
#include "support/state_hash.h"

#include <bit>
#include <climits>
#include <iterator>
#include <vector>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/stage/phase_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_controller.h"
#include "combat/monsters/monster_health.h"
#include "combat/monsters/monster_manager.h"
#include "combat/projectiles/projectile_behavior.h"
#include "combat/projectiles/projectile_manager.h"
#include "combat/summons/summon_behavior.h"
#include "combat/summons/summon_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/records/buff_data.h"
#include "config/records/hero_data.h"
#include "config/records/pet_data.h"
#include "config/records/skill_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/buffs/ubuff_data_store.h"
#include "effects/buffs/unit_buff_controller.h"
#include "effects/pets/pet_manager.h"
#include "effects/skills/skill_manager.h"
#include "framework/value/value.h"
#include "platform/frame/random.h"
#include "progression/auto_combine/auto_combine_manager.h"
#include "progression/heroes/hero_manager.h"

namespace {

using namespace OrvixLogic;

using Out = std::back_insert_iterator<std::string>;

// Equal bits are a stricter test than `==`: 0.0f and -0.0f compare equal but give 00000000 and
// 80000000, while a NaN, which never equals itself, matches when its bits do.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

/// A float as its bits, and as a number for the reader.
void Put(Out out, std::string_view name, float value) {
    // Eight digits keep the leading zeros of the 32 bits. 1.5f under the name "left" comes out as
    // " left=3fc00000(1.5)".
    fmt::format_to(out, " {}={:08x}({})", name, Bits(value), value);
}

void Put(Out out, std::string_view name, Value value) {
    fmt::format_to(out, " {}={:016x}e{}({})", name, Bits(value.m_innerValue), value.BaseNum(), value.ToDouble());
}

// Bits alone, without a readable number, so a diff shows that a place has changed but not by how
// much.
void Put(Out out, std::string_view name, Vector3 value) {
    fmt::format_to(out, " {}={:08x},{:08x},{:08x}", name, Bits(value.x), Bits(value.y), Bits(value.z));
}

// `IsValid` is written, not used as a filter: a unit that is still in its manager's list gets its
// line even when it is no longer valid. The four rotation parts are compared by their bits, so a
// rotation and its negated twin count as different although they turn a unit alike.
void Put(Out out, const UnitEntity& unit) {
    fmt::format_to(out, " id={} valid={}", unit.m_id, unit.IsValid());
    Put(out, "at", unit.position);
    fmt::format_to(out, " turn={:08x},{:08x},{:08x},{:08x}", Bits(unit.rotation.x), Bits(unit.rotation.y),
                   Bits(unit.rotation.z), Bits(unit.rotation.w));
}

// Takes a plain pointer so that callers can pass on a component lookup that found nothing; the
// line then goes on without buff fields. Buffs stay on their unit's line in list order, so the
// same buffs in another order give another hash.
void Put(Out out, const UnitBuffController* buffs) {
    if (!buffs) return;
    for (const Ref<UBuffDataStore>& buff : buffs->BuffList()) {
        // The id falls back to 0 when the buff has no data record; its three times are written all
        // the same.
        fmt::format_to(out, " buff={}", buff->m_buffData ? buff->m_buffData->m_iId : 0);
        Put(out, "left", buff->m_fRemainTime);
        Put(out, "of", buff->m_fDurationTime);
        Put(out, "tick", buff->m_fIntervalTimer);
    }
}

// `kind` is the line's first word and tells the lists apart, so a tower that moves from one list
// to another changes the text even if nothing else about it does. Without an attacker the level,
// reload and damage fields are left out, not written as zeros.
void PutTowers(Out out, std::string_view kind, const std::vector<Ref<TowerBehavior>>& towers) {
    for (const Ref<TowerBehavior>& tower : towers) {
        fmt::format_to(out, "{}", kind);
        Put(out, *tower);
        fmt::format_to(out, " slot={} stage={}", tower->m_iLocation, tower->m_bInStage);
        if (tower->m_attacker) {
            fmt::format_to(out, " level={}", tower->m_attacker->Level());
            Put(out, "reload", tower->m_attacker->CurrentCooldown());
            Put(out, "damage", tower->m_attacker->CacheDamage());
        }
        // The reference that `GetComponent` returns is a temporary that lives until the end of
        // this statement, so the plain pointer taken from it holds for the whole call.
        Put(out, tower->GetComponent<UnitBuffController>().get());
        fmt::format_to(out, "\n");
    }
}

// The totals line comes first and is written even when no monster is alive. A difference in the
// spawning flag or in the health sums thus shows up between waves as well.
void PutMonsters(Out out, MonsterManager& monsters) {
    fmt::format_to(out, "monsters spawning={}", monsters.IsSpawning());
    Put(out, "total", monsters.TotalMonsterHealth());
    Put(out, "remaining", monsters.RemainingMonsterHealth());
    fmt::format_to(out, "\n");
    for (const Ref<MonsterBehavior>& monster : monsters.GetAllMonster()) {
        fmt::format_to(out, "monster");
        Put(out, *monster);
        // Controller and health are each optional, and a monster without one keeps its line with
        // fewer fields.
        if (monster->Controller()) Put(out, "moved", monster->Controller()->MovedDistance());
        if (monster->Health()) {
            Put(out, "health", monster->Health()->Health());
            Put(out, "max", monster->Health()->MaxHealth());
        }
        Put(out, monster->BuffController().get());
        fmt::format_to(out, "\n");
    }
}

// Shots are written with the common unit fields alone, while summons carry their buffs too. An
// empty list leaves no trace in the text, the same as a missing manager.
void PutShotsAndSummons(Out out, GameManager& game) {
    if (ProjectileManager* shots = game.Get<ProjectileManager>()) {
        for (const Ref<ProjectileBehavior>& shot : shots->AllProjectile()) {
            fmt::format_to(out, "shot");
            Put(out, *shot);
            fmt::format_to(out, "\n");
        }
    }
    if (SummonManager* summons = game.Get<SummonManager>()) {
        for (const Ref<SummonBehavior>& summon : summons->AllSummon()) {
            fmt::format_to(out, "summon");
            Put(out, *summon);
            Put(out, summon->GetComponent<UnitBuffController>().get());
            fmt::format_to(out, "\n");
        }
    }
}

// Coin and price go through `Put` and so are compared by their bits, while the levels and counts
// are formatted as they are. The resources line is built by several calls, and the one that writes
// `debris` ends it.
void PutEconomy(Out out, GameManager& game) {
    if (PhaseManager* phase = game.Get<PhaseManager>()) {
        fmt::format_to(out, "stage level={} max={} map-max={} wave={}\n", phase->CurrentMapLevel(), phase->MaxLevel(),
                       phase->CurrentMapMaxLevel(), phase->GetCurrentSequence());
    }
    if (ResourceManager* resources = game.Get<ResourceManager>()) {
        fmt::format_to(out, "resources");
        Put(out, "coin", resources->Coin());
        Put(out, "price", resources->BuildPrice());
        fmt::format_to(out, " builder={}/{} player={}/{} diamond={} reforge={} relic={} stone={} essence={} exp={}",
                       resources->BuilderLevel(), resources->BuilderExp(), resources->PlayerLevel(),
                       resources->PlayerExp(), resources->Diamond(), resources->ReforgeCoin(), resources->Relic(),
                       resources->EnchantStone(), resources->EnchantEssence(), resources->ItemExp());
        fmt::format_to(out, " debris={}\n", resources->Debris());
    }
}

// Skills and heroes without a data record are written with id 0 and keep their place in the list.
// The pet line appears only while there is a battle pet, and the merging line only when its
// manager exists.
void PutProgress(Out out, GameManager& game) {
    if (SkillManager* skills = game.Get<SkillManager>()) {
        for (const Ref<USkill>& skill : skills->SkillList()) {
            fmt::format_to(out, "skill id={} on={}", skill->m_skillData ? skill->m_skillData->m_iId : 0,
                           skill->m_bOnSkill());
            Put(out, "cooldown", skill->m_cooldown());
            Put(out, "channel", skill->m_fOnSkillTime());
            fmt::format_to(out, "\n");
        }
    }
    if (PetManager* pets = game.Get<PetManager>()) {
        // The reference is held for the length of the `if`, so the pet's data stays alive while
        // its line is written.
        if (const Ref<UPetRelativeData> pet = pets->GetCurrentBattlePet())
            fmt::format_to(out, "pet id={} level={}\n", pet->Pet() ? pet->Pet()->ID : 0, pet->Level());
    }
    if (HeroManager* heroes = game.Get<HeroManager>()) {
        for (const Ref<UHeroRelativeData>& hero : heroes->HeroList()) {
            fmt::format_to(out, "hero id={} open={} fights={}\n", hero->Hero() ? hero->Hero()->ID : 0, hero->IsValid(),
                           hero->IsBattle());
        }
    }
    if (AutoCombineManager* merging = game.Get<AutoCombineManager>()) {
        fmt::format_to(out, "merging on={} free={}", merging->OnAutoCombine(), merging->FreeCount());
        Put(out, "next", merging->NextMergeTime());
        fmt::format_to(out, "\n");
    }
}

}  // namespace

// The speed line has no condition, so the text is never empty, even when none of the managers is
// found.
std::string BattleState() {
    GameManager& game = GameManager::Instance();
    std::string text;
    // The iterator keeps a pointer to `text`, so its copies in the functions below all append to
    // this same string, and none may be used after `text` is gone.
    const Out out(text);
    fmt::format_to(out, "speed={:08x}\n", Bits(game.GameSpeed()));
    PutEconomy(out, game);
    if (TowerManager* towers = game.Get<TowerManager>()) {
        PutTowers(out, "stage", towers->GetStageTowers());
        PutTowers(out, "bench", towers->GetFactoryTowers());
        PutTowers(out, "other", towers->GetOtherTowers());
    }
    if (MonsterManager* monsters = game.Get<MonsterManager>()) PutMonsters(out, *monsters);
    PutShotsAndSummons(out, game);
    PutProgress(out, game);
    return text;
}

// FNV-1a mixes in the byte before it multiplies; swapping the two steps would give FNV-1, a
// different hash. The product wraps at 64 bits by design. Empty input returns the offset basis
// itself, and "a" gives af63dc4c8601ec8c.
std::uint64_t Fnv1a64(std::string_view bytes) {
    constexpr std::uint64_t OFFSET_BASIS = 0xcbf29ce484222325;
    constexpr std::uint64_t PRIME = 0x100000001b3;
    std::uint64_t hash = OFFSET_BASIS;
    for (const char byte : bytes) {
        // Where `char` is signed, a byte of 0x80 or more would be widened with ones and flip the
        // upper 56 bits as well. The cast keeps the result the same on every platform.
        hash ^= static_cast<unsigned char>(byte);
        hash *= PRIME;
    }
    return hash;
}

// The battle is written out before the numbers are drawn, so the draws cannot influence the state
// text they are appended to. A second call in the same play starts from a generator that has moved
// on and should not be expected to match the first.
std::uint64_t FinalStateHash() {
    std::string text = BattleState();
    fmt::format_to(std::back_inserter(text), "random={},{}\n", Random::Range(INT_MIN, INT_MAX),
                   Random::Range(INT_MIN, INT_MAX));
    return Fnv1a64(text);
}
