/*
 * Builds the table that leads from a call's name to the code that answers it: check the arguments,
 * change the state of the client's account, fire events back. Requests that carry numbers pass
 * through `Integers` first, so the rules behind them see integers within stated ranges. The
 * answers hold the players, pets, skills and progression rules through shared pointers, which
 * keeps that state alive as long as the table. Progression requests are described as data and
 * share one routine, and a name without an answer goes to a fallback that logs it.
 */
#include "server/game/sample_answers.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "config/constants/common_config.h"
#include "platform/core/log_sink.h"
#include "server/game/game_session.h"
#include "server/game/sample_bag.h"
#include "server/game/sample_pets.h"
#include "server/game/sample_progression.h"
#include "server/game/sample_skills.h"

namespace sample {

namespace {

constexpr std::int64_t DONE = 0;
constexpr std::int64_t FAILED = 1;  ///< "The request failed." of the error table.
constexpr std::int64_t REBORN_LEVEL = 1;
constexpr std::int64_t MILLISECONDS_PER_SECOND = 1000;
/// How many names of unanswered calls are remembered, so as to log each once: past them, calls go unlogged.
constexpr std::size_t UNANSWERED_NAMES_LIMIT = 256;

using Answer = void (*)(SamplePlayers& players, GameSession& client, const CallList& arguments);

// Both ends belong to the range.
struct Range {
    std::int64_t min;
    std::int64_t max;
};
// Still demands that the argument is there and is an integer; just its size is free.
constexpr Range ANY_INTEGER = {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
// Starts at 1, which matters to `ntfPassStage`: a level of 0 would count as a boss level, because
// 0 % n is 0.
constexpr Range LEVEL = {1, SamplePlayers::MAX_LEVEL};
constexpr Range PET_ID = {0, std::numeric_limits<std::uint8_t>::max()};  ///< The client sends a pet id as a byte.
constexpr Range SKILL_ID = PET_ID;                                       ///< And a skill id.
constexpr Range NODE_ID = PET_ID;                                        ///< And a science node's.
constexpr Range INT32 = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
constexpr Range INT8 = {std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max()};

// Wall clock time since the epoch, since the value leaves the process, as `server_ms_time` for
// one. It can jump when the system's clock is set.
std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t NowSeconds() {
    // Drops the part of a second: 1999 ms give 1.
    return NowMilliseconds() / MILLISECONDS_PER_SECOND;
}

/// The client's own: it waits for the reward of each such level that it reports.
std::int64_t BossFrequency() {
    // At least 1, because `ntfPassStage` divides by it. A setting of 0 thus makes each level a
    // boss level.
    return std::max(CommonConfig::MonsterSpawn::s_bossSpawnFrequency, 1);
}

/// The arguments when each is an integer in its range; else the call is logged as refused.
std::optional<std::vector<std::int64_t>> Integers(std::string_view call, const CallList& arguments,
                                                  const std::vector<Range>& ranges) {
    // Its size is also the position of the argument to check next, as each pass adds one value or
    // returns. For the ranges {SKILL_ID, LEVEL} and the arguments {3, "x"}, the first pass keeps
    // 3, the second finds text, logs argument 2 and returns nothing, not even the 3. Arguments
    // beyond the ranges are ignored, and with no ranges the result is an empty list, which still
    // counts as success.
    std::vector<std::int64_t> values;
    for (const Range& range : ranges) {
        const std::size_t index = values.size();
        const auto* value = index < arguments.size() ? std::get_if<std::int64_t>(&arguments[index].value) : nullptr;
        if (!value || *value < range.min || *value > range.max) {
            LogSink::Warning(fmt::format("The game server refuses {}: its argument {} is not an integer from {} to {}",
                                         call, index + 1, range.min, range.max));
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

/// The role record's getters by their names, in their order.
CallRecord RoleInfo(const SamplePlayer& player, std::int64_t battlePet, std::int64_t now) {
    // The fields set to a plain 0 or false have no state behind them here. The battle pet comes as
    // a parameter because `SamplePets` keeps it, not the player's record, and `now` is in
    // milliseconds, unlike the seconds that the rules take.
    const SampleProgress& progress = player.progress;
    return {
        {"server_ms_time", now},
        {"uid", player.uid},
        {"join_season", false},
        {"season_max_stage", 0},
        {"in_world_boss", false},
        {"in_cycle_challenge", false},
        {"cur_map", player.curMap},
        {"reborn_count", player.rebornCount},
        {"max_stage", player.maxStage},
        {"cur_map_stage", player.curMapStage},
        {"cur_map_stage_max", player.curMapStageMax},
        {"ads_build_exp", 0},
        {"diamond", progress.diamonds},
        {"prop_coin", 0},
        {"halidom", progress.relicCoins},
        {"weapon_essences", progress.itemExp},
        {"weapon_chips", progress.debris},
        {"enchant_stone", progress.enchantStones},
        {"enchant_essence", progress.enchantEssence},
        {"talent", progress.talent},
        {"auto_merge_count", progress.autoMergeCount},
        {"auto_merge_end_time", progress.autoMergeEnd},
        {"level", player.level},
        {"exp", player.exp},
        {"battle_hero_id", progress.hero},
        {"battle_pet_id", battlePet},
        {"artifact_level", progress.breakthrough},
        {"research_level", progress.research},
    };
}

/// The bag records, with no random stats.
CallList Bag(const SamplePlayer& player) {
    // An empty bag gives an empty list, which `reqEnterGame` sends all the same.
    CallList bag;
    for (const SampleItem& item : player.bag) {
        bag.emplace_back(ItemRecord(item));
    }
    return bag;
}

CallList History(const SamplePlayer& player) {
    CallList history;
    for (const auto& [map, best] : player.history) {
        history.emplace_back(CallRecord{{"Key", map}, {"Value", best}});
    }
    return history;
}

/// The pet records: `pet_id`, `level`, `num`.
CallList PetList(const std::vector<SamplePet>& pets) {
    // Serves the whole list at entry and, with a single pet, the answer to `reqUpLevelPet`.
    CallList list;
    for (const SamplePet& pet : pets) {
        list.emplace_back(CallRecord{{"pet_id", pet.id}, {"level", pet.level}, {"num", pet.cards}});
    }
    return list;
}

/// The player's rune stones, in the fields of the client's record.
CallList RuneStones(const SamplePlayer& player) {
    CallList stones;
    for (const SampleStone& stone : player.stones) {
        stones.emplace_back(RuneStoneRecord(stone));
    }
    return stones;
}

/// The skill records: `Id`, `CD`.
CallList SkillCooldowns(const std::vector<SampleSkillCooldown>& cooldowns) {
    CallList list;
    for (const SampleSkillCooldown& cooldown : cooldowns) {
        list.emplace_back(CallRecord{{"Id", cooldown.id}, {"CD", cooldown.end}});
    }
    return list;
}

void reqEnterGame(SamplePlayers& players, SamplePets& pets, SampleSkills& skills, const SampleProgression& progression,
                  GameSession& client) {
    // Read once for both uses: `Enter` takes it in seconds, the role record in milliseconds.
    const std::int64_t now = NowMilliseconds();
    // The player is a copy, so the events below that are built from it agree with each other even
    // if the stored state changes meanwhile. Pets and skills are asked for as their turn comes.
    const SamplePlayer player = players.Enter(client.Account(), now / MILLISECONDS_PER_SECOND);
    // A list in braces would be taken for the arguments themselves.
    client.Fire("ntfRoleInfo", {CallValue(RoleInfo(player, pets.BattlePet(client.Account()), now))});
    client.Fire("ntfAllItemLoad", {CallValue(Bag(player))});
    client.Fire("ntfRuneStoneInfo", {CallValue(RuneStones(player))});  // After the items, which open the holes.
    // Before the pets, whose list makes the battle pet's skills.
    client.Fire("ntfSkillCD", {CallValue(SkillCooldowns(skills.Cooldowns(client.Account())))});
    client.Fire("ntfPetList", {CallValue(PetList(pets.Pets(client.Account())))});
    // After the items, stones and pets, which the relics' enchants count when they load.
    for (const SampleEvent& event : progression.Entry(player.progress)) {
        client.Fire(event.name, event.arguments);
    }
    client.Fire("ntfMapHistoryStage", {CallValue(History(player))});
    // Left out when no earlier time is known, that is, when `lastSeen` is 0.
    if (player.lastSeen > 0) client.Fire("ntfOfflineTime", {player.lastSeen});
    // Must stay last: it tells the client that the entry is complete, so whatever belongs to the
    // entry has to be sent before it.
    client.Fire("ntfEnterGameEnd", {});
}

// A notice, not a request: arguments that do not fit are logged, and the client hears nothing.
void ntfPassStage(SamplePlayers& players, GameSession& client, const CallList& arguments) {
    const auto values = Integers("ntfPassStage", arguments, {LEVEL});
    if (!values) return;
    const std::int64_t level = values->at(0);
    players.PassStage(client.Account(), level, NowSeconds());
    // With a frequency of 5, level 10 brings the event and level 12 does not. The reward is an
    // empty list, sent because the client waits for the event itself.
    if (level % BossFrequency() == 0) client.Fire("ntfBossReward", {DONE, CallList{}});
}

// Takes two levels and an amount of experience, and sends no answer whether they fit or not.
void ntfSycnStageInfo(SamplePlayers& players, GameSession& client, const CallList& arguments) {
    const auto values = Integers("ntfSycnStageInfo", arguments, {LEVEL, LEVEL, {0, SamplePlayers::MAX_EXP}});
    if (values) players.SyncStage(client.Account(), values->at(0), values->at(1), values->at(2), NowSeconds());
}

void reqReborn(SamplePlayers& players, GameSession& client, const CallList& arguments) {
    // The second argument must be a number from 0 to the highest level, but nothing below uses it;
    // the first is the map, which `Reborn` judges.
    const auto values = Integers("reqReborn", arguments, {ANY_INTEGER, {0, SamplePlayers::MAX_LEVEL}});
    if (values && players.Reborn(client.Account(), values->at(0), NowSeconds())) {
        return client.Fire("respReborn", {DONE, values->at(0), REBORN_LEVEL, 0, 0});
    }
    // Without values, `Integers` has already logged why, so this warning is for a refusal by the
    // rule, and one request leaves one warning. The client gets the FAILED answer in both cases.
    // The pet requests below follow the same pattern.
    if (values) {
        LogSink::Warning(
            fmt::format("The game server refuses a rebirth onto map {}: the sample has no such map, or "
                        "the player is on it",
                        values->at(0)));
    }
    client.Fire("respReborn", {FAILED, 0, 0, 0, 0});
}

void reqChangePet(SamplePets& pets, GameSession& client, const CallList& arguments) {
    const auto values = Integers("reqChangePet", arguments, {PET_ID});
    // Arguments that do not fit stop at `values`, so the pets are not asked. The range merely
    // admits a byte; whether the player owns the pet is decided by `ChangeBattlePet`. The answer's
    // event is not named after the request.
    if (values && pets.ChangeBattlePet(client.Account(), values->at(0))) {
        return client.Fire("respChangeBattlePet", {DONE, values->at(0)});
    }
    if (values) LogSink::Warning(fmt::format("The game server refuses pet {} as battle pet: not owned", values->at(0)));
    client.Fire("respChangeBattlePet", {FAILED, 0});
}

void reqUpLevelPet(SamplePets& pets, GameSession& client, const CallList& arguments) {
    const auto values = Integers("reqUpLevelPet", arguments, {PET_ID});
    // Empty for two reasons, arguments that do not fit or a refusal by the rule; `values` tells
    // them apart below, where just the second is still to be logged.
    const std::optional<SamplePet> pet = values ? pets.UpLevel(client.Account(), values->at(0)) : std::nullopt;
    // The changed pet travels as a list of one, in the same record as in `ntfPetList`, and a
    // failure sends an empty list in its place.
    if (pet) return client.Fire("respUpLevelPet", {DONE, PetList({*pet})});
    if (values) {
        LogSink::Warning(
            fmt::format("The game server refuses a level of pet {}: not owned, at its highest level or short of cards",
                        values->at(0)));
    }
    client.Fire("respUpLevelPet", {FAILED, CallList{}});
}

void reqUseSkill(SampleSkills& skills, GameSession& client, const CallList& arguments) {
    // The level is checked for its range and then left unused.
    const auto values = Integers("reqUseSkill", arguments, {SKILL_ID, LEVEL});
    if (!values) return client.Fire("respUseSkill", {FAILED, 0, 0});
    const std::int64_t skill = values->at(0);
    // `Use` both decides and starts the cooldown, and returns its end, which the client gets: a
    // cast of skill 3 is answered with {0, 3, end}. A refused cast still names its skill, {1, 3,
    // 0}, while arguments that do not fit give {1, 0, 0}.
    if (const std::optional<std::int64_t> end = skills.Use(client.Account(), skill, NowSeconds())) {
        return client.Fire("respUseSkill", {DONE, skill, *end});
    }
    LogSink::Warning(
        fmt::format("The game server refuses a cast of skill {}: the sample has no such skill, or it "
                    "still cools down",
                    skill));
    client.Fire("respUseSkill", {FAILED, skill, 0});
}

/// A progression request: the ranges of its arguments, the answer to arguments that do not fit them, and the rule
/// that answers the rest.
struct ProgressionCall {
    using Values = std::vector<std::int64_t>;
    using Rule = SampleEvents (*)(SampleProgression& rules, SamplePlayer& player, const Values& values,
                                  std::int64_t now);

    const char* name;
    // One range for each argument that the rule reads. The rules index `values` without a check,
    // so a rule that uses `values[1]` needs two ranges here.
    std::vector<Range> ranges;
    // Left empty for the calls without ranges, whose arguments cannot fail to fit.
    SampleEvent misfit;
    // A plain function pointer, so a rule's lambda can capture nothing and gets its state through
    // its parameters. `now` is in seconds.
    Rule rule;
};

// To add a request, add an entry: its name, its ranges, the event for arguments that do not fit,
// and the rule. `SampleAnswers` registers whatever stands here.
std::vector<ProgressionCall> ProgressionCalls() {
    using Rules = SampleProgression;
    using Values = ProgressionCall::Values;
    const CallList noRelic = {0, CallList{}};  // Names no relic, so that the client changes nothing.
    return {
        {"reqUpLevelScience",
         {NODE_ID},
         {"respUpLevelScience", {FAILED, 0}},
         [](Rules& rules, SamplePlayer& player, const Values& values, std::int64_t) {
             return rules.UpLevelScience(player, values[0]);
         }},
        {"reqResetScience",
         {},
         {},
         [](Rules& rules, SamplePlayer& player, const Values&, std::int64_t) { return rules.ResetScience(player); }},
        {"reqBuyArtifact",
         {},
         {},
         [](Rules& rules, SamplePlayer& player, const Values&, std::int64_t) { return rules.DrawRelic(player); }},
        {"reqReObtainArtifact",
         {INT32},
         {"respRepoRelictor", {FAILED, 0}},
         [](Rules& rules, SamplePlayer& player, const Values& values, std::int64_t) {
             return rules.RepoRelic(player, values[0]);
         }},
        {"reqUpLevelArtifact",
         {INT32, INT32},
         {"respUpLevelArtifact", {FAILED, 0, 0, 0}},
         [](Rules& rules, SamplePlayer& player, const Values& values, std::int64_t) {
             return rules.UpLevelRelic(player, values[0], values[1]);
         }},
        {"reqResolveArtifact",
         {INT32},
         {"respExplodedRelictor", {FAILED, 0}},
         [](Rules& rules, SamplePlayer& player, const Values& values, std::int64_t) {
             return rules.ResolveRelic(player, values[0]);
         }},
        {"reqBreakThroughArtifact",
         {},
         {},
         [](Rules& rules, SamplePlayer& player, const Values&, std::int64_t) { return rules.BreakThrough(player); }},
        {"reqUplevelArtifactResearch",
         {},
         {},
         [](Rules& rules, SamplePlayer& player, const Values&, std::int64_t) { return rules.UpLevelResearch(player); }},
        {"reqUnlockArtifactEnchant",
         {INT32},
         {"respUnlockArtifactEnchant", noRelic},
         [](Rules& rules, SamplePlayer& player, const Values& values, std::int64_t) {
             return rules.UnlockEnchants(player, values[0]);
         }},
        {"reqRefreshEnchantAttrs",
         {INT32, INT8, INT8},
         {"respSaveEnchantAttrs", noRelic},
         [](Rules& rules, SamplePlayer& player, const Values& values, std::int64_t) {
             return rules.RefreshEnchants(player, values[0], values[1]);  // The scroll changes nothing here.
         }},
        {"reqAutoMerge",
         {},
         {},
         [](Rules& rules, SamplePlayer& player, const Values&, std::int64_t now) {
             // The one rule in this table that needs the time.
             return rules.StartAutoMerge(player, now);
         }},
        {"reqGrantResources",
         {},
         {},
         [](Rules& rules, SamplePlayer& player, const Values&, std::int64_t) { return rules.Grant(player); }},
        {"reqChangeHero",
         {INT32},
         {"respChangeHero", {FAILED, 0}},
         [](Rules& rules, SamplePlayer& player, const Values& values, std::int64_t) {
             return rules.ChangeHero(player, values[0]);
         }},
    };
}

void AnswerProgression(SamplePlayers& players, SampleProgression& rules, const ProgressionCall& call,
                       GameSession& client, const CallList& arguments) {
    // Filled while `Change` runs and fired after it has returned, so that no sending happens
    // inside the change.
    SampleEvents events;
    const std::optional<std::vector<std::int64_t>> values = Integers(call.name, arguments, call.ranges);
    if (values) {
        const std::int64_t now = NowSeconds();
        // The rule works on the record that `Change` hands it and returns the news about it.
        // `events` is captured by reference, which is sound because the lambda is used within this
        // call.
        players.Change(client.Account(), now,
                       [&](SamplePlayer& player) { events = call.rule(rules, player, *values, now); });
    } else {
        // The player's record is not touched when the arguments do not fit.
        events = {call.misfit};
    }
    // In the rule's own order; a rule that returns no events leaves the client without an answer.
    for (const SampleEvent& event : events) {
        client.Fire(event.name, event.arguments);
    }
}

/// Logs the name of each call that has no answer, the first time it comes.
GameAnswers::Fallback LogUnanswered() {
    // Sessions on several threads share the names, hence the mutex. As a mutex cannot be copied,
    // the lambda holds both through a shared pointer, and copies of the fallback log into one set.
    struct Names {
        std::mutex mutex;
        std::set<std::string, std::less<>> logged;
    };
    return [names = std::make_shared<Names>()](GameSession&, std::string_view call, const CallList&) {
        const std::scoped_lock lock(names->mutex);
        // The size is tested first, so that a client that makes up names cannot grow the set or
        // the log without end. The 256th new name is still added and logged; the 257th is neither.
        // `second` is false for a name that is already there.
        if (names->logged.size() >= UNANSWERED_NAMES_LIMIT || !names->logged.emplace(call).second) return;
        LogSink::Warning(fmt::format("The game server has no answer to {}, and ignores it", call));
    };
}

}  // namespace

GameAnswers SampleAnswers(std::shared_ptr<SamplePlayers> players, std::shared_ptr<const SampleTables> tables) {
    GameAnswers answers;
    // Gives the arguments back as the event "echo", so that a client can try its codec.
    answers.Add("echo", [](GameSession& client, const CallList& arguments) { client.Fire("echo", arguments); });
    // Wraps an answer that needs just the players. The inner lambda copies the shared pointer,
    // because it lives on in the table after this function has returned.
    const auto add = [&](std::string call, Answer answer) {
        answers.Add(std::move(call), [players, answer](GameSession& client, const CallList& arguments) {
            answer(*players, client, arguments);
        });
    };
    // Made anew for each table: two tables built over the same players still have separate pets
    // and cooldowns.
    const auto pets = std::make_shared<SamplePets>();
    const auto skills = std::make_shared<SampleSkills>();
    const auto addForPets = [&](std::string call, void (*answer)(SamplePets&, GameSession&, const CallList&)) {
        answers.Add(std::move(call), [pets, answer](GameSession& client, const CallList& arguments) {
            answer(*pets, client, arguments);
        });
    };
    const auto progression = std::make_shared<SampleProgression>(tables);
    answers.Add("reqEnterGame", [players, pets, skills, progression](GameSession& client, const CallList&) {
        reqEnterGame(*players, *pets, *skills, *progression, client);
    });
    // The loop keeps the returned vector alive until it ends, so its entries can be moved into the
    // lambdas.
    for (ProgressionCall& call : ProgressionCalls()) {
        std::string name = call.name;
        answers.Add(std::move(name),
                    [players, progression, call = std::move(call)](GameSession& client, const CallList& arguments) {
                        AnswerProgression(*players, *progression, call, client, arguments);
                    });
    }
    addForPets("reqChangePet", reqChangePet);
    addForPets("reqUpLevelPet", reqUpLevelPet);
    answers.Add("reqUseSkill",
                [skills](GameSession& client, const CallList& arguments) { reqUseSkill(*skills, client, arguments); });
    add("ntfPassStage", ntfPassStage);
    add("ntfSycnStageInfo", ntfSycnStageInfo);
    add("reqReborn", reqReborn);
    // Over the same players, so that items and stones changed there show in the lists that
    // `reqEnterGame` sends.
    AddBagAnswers(answers, players, tables);
    // Reached for names that were not added above, since `GameSession::Call` looks for an exact
    // name first.
    answers.SetFallback(LogUnanswered());
    return answers;
}

}  // namespace sample
