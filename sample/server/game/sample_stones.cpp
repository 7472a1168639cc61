/*
 * Answers two rune stone requests by changing the player's stones inside SamplePlayers::Change and
 * firing one response at the client, with either the new state or a failure code. A stone's place
 * is its tower and index: tower 0 means the bag, a positive tower means a hole of that tower. Each
 * handler checks and changes the stones within the callback, carries the outcome out in local
 * variables and answers once Change has returned, so it relies on the callback having run by then.
 */
#include "server/game/sample_stones.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "server/game/game_session.h"
#include "server/game/sample_players.h"

namespace sample {

namespace {

constexpr std::int64_t DONE = 0;
constexpr std::int64_t FAILED = 1;

std::int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Null for an argument that is absent or holds another type. The pointer reaches into the call
// list, so it must not outlive that list.
const std::int64_t* Integer(const CallList& arguments, std::size_t index) {
    return index < arguments.size() ? std::get_if<std::int64_t>(&arguments[index].value) : nullptr;
}

SampleStone* ByUid(SamplePlayer& player, std::int64_t uid) {
    const auto found = std::ranges::find(player.stones, uid, &SampleStone::uid);
    return found == player.stones.end() ? nullptr : &*found;
}

// Meant for towers above 0: with tower 0 and hole 0 it would match a stone lying in the bag.
SampleStone* InHole(SamplePlayer& player, std::int64_t tower, std::int64_t hole) {
    const auto found = std::ranges::find_if(
        player.stones, [&](const SampleStone& stone) { return stone.tower == tower && stone.index == hole; });
    return found == player.stones.end() ? nullptr : &*found;
}

void reqReplaceRuneStone(SamplePlayers& players, GameSession& client, const CallList& arguments) {
    const std::int64_t* uid = Integer(arguments, 0);
    const std::int64_t* tower = Integer(arguments, 1);
    const std::int64_t* hole = Integer(arguments, 2);
    bool done = false;
    if (uid && tower && hole && *tower > 0 && *hole >= 0 && *hole < SamplePlayers::STONE_HOLES) {
        players.Change(client.Account(), NowSeconds(), [&](SamplePlayer& player) {
            SampleStone* entering = *uid != 0 ? ByUid(player, *uid) : nullptr;
            // A stone that sits in a tower cannot move straight to another hole; it must go to the
            // bag first. Both refusals come before the first write, so a refused request leaves
            // the stones as they were.
            if (*uid != 0 && (!entering || entering->tower != 0)) return;
            SampleStone* leaving = InHole(player, *tower, *hole);
            if (*uid == 0 && !leaving) return;
            // The entering stone has tower 0 and the leaving one does not, so they are two
            // different stones, and the hole is freed before it is filled.
            if (leaving) leaving->tower = leaving->index = 0;
            if (entering) {
                entering->tower = *tower;
                entering->index = *hole;
            }
            done = true;
        });
    }
    // The pointers may be dereferenced here because done is set only after all three were found
    // non-null.
    if (done) return client.Fire("respReplaceRuneStone", {DONE, *uid, *tower, *hole});
    LogSink::Warning(
        "The game server refuses reqReplaceRuneStone: no such stone in the bag, no stone in that hole, "
        "or no such hole");
    client.Fire("respReplaceRuneStone", {FAILED, 0, 0, 0});
}

void reqUpgradeRuneStone(SamplePlayers& players, GameSession& client, const CallList& arguments) {
    const std::int64_t* uid = Integer(arguments, 0);
    std::optional<SampleStone> upgraded;
    std::int64_t used = 0;
    if (uid) {
        players.Change(client.Account(), NowSeconds(), [&](SamplePlayer& player) {
            SampleStone* stone = ByUid(player, *uid);
            // The spare has tower 0 while the stone to upgrade must have another tower, so a stone
            // can never be used up for itself.
            const auto spare = std::ranges::find(player.stones, 0, &SampleStone::tower);
            if (!stone || stone->tower == 0 || stone->level >= SamplePlayers::STONE_MAX_LEVEL ||
                spare == player.stones.end()) {
                return;
            }
            ++stone->level;
            // Copied before the erase below, which may shift the stones and leave the pointer on
            // another one.
            upgraded = *stone;
            used = spare->uid;
            player.stones.erase(spare);
        });
    }
    if (upgraded) {
        return client.Fire("respUpgradeRuneStone", {DONE, CallList{RuneStoneRecord(*upgraded)}, CallList{used}});
    }
    LogSink::Warning(
        fmt::format("The game server refuses reqUpgradeRuneStone of stone {}: not socketed, at its highest "
                    "level, or no stone in the bag to use up",
                    uid ? *uid : 0));
    client.Fire("respUpgradeRuneStone", {FAILED, CallList{}, CallList{}});
}

}  // namespace

CallRecord RuneStoneRecord(const SampleStone& stone) {
    return {{"uid", stone.uid}, {"stone_type", stone.type},        {"quality", stone.quality}, {"level", stone.level},
            {"exp", 0},         {"damage_type", stone.damageType}, {"tower", stone.tower},     {"index", stone.index}};
}

void AddStoneAnswers(GameAnswers& answers, std::shared_ptr<SamplePlayers> players) {
    using Answer = void (*)(SamplePlayers&, GameSession&, const CallList&);
    const std::pair<const char*, Answer> calls[] = {{"reqReplaceRuneStone", reqReplaceRuneStone},
                                                    {"reqUpgradeRuneStone", reqUpgradeRuneStone}};
    for (const auto& [name, answer] : calls) {
        // Each handler captures its own shared pointer, so the players live as long as a
        // registered handler does.
        answers.Add(name, [players, answer](GameSession& client, const CallList& arguments) {
            answer(*players, client, arguments);
        });
    }
}

}  // namespace sample
