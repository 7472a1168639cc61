/*
 * Answers the calls that equip, level, resolve and merge items, and those that socket and upgrade
 * rune stones. A handler picks its integers out of the arguments and gives `SamplePlayers::Change`
 * a lambda that tests the request against the player's record and alters it. The outcome comes
 * back in variables outside the lambda, and the client's event is fired after `Change` has
 * returned. Throughout, tower 0 means that an item or stone lies in the bag, and a higher number
 * names the tower that holds it.
 */
#include "server/game/sample_bag.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "server/game/game_session.h"
#include "server/game/sample_players.h"
#include "server/game/sample_progression_records.h"
#include "server/game/sample_tables.h"

namespace sample {

namespace {

constexpr std::int64_t DONE = 0;
constexpr std::int64_t FAILED = 1;

std::int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Null for a missing argument and for one of another type. The pointer leads into `arguments`, so
// it lasts no longer than they do.
const std::int64_t* Integer(const CallList& arguments, std::size_t index) {
    return index < arguments.size() ? std::get_if<std::int64_t>(&arguments[index].value) : nullptr;
}

// Finds equipped items too, as `bag` holds both. The pointer is good until an item is added to the
// bag or erased from it.
SampleItem* Find(SamplePlayer& player, std::int64_t uid) {
    const auto found = std::ranges::find(player.bag, uid, &SampleItem::uid);
    return found == player.bag.end() ? nullptr : &*found;
}

void Refuse(std::string_view call, std::string_view why) {
    LogSink::Warning(fmt::format("The game server refuses {}: {}", call, why));
}

/// Leaving item (0 for none), entering item (0 for none), tower. The leaving item must be on that tower and the
/// entering one in the bag.
void reqEquipWeapon(SamplePlayers& players, GameSession& client, const CallList& arguments) {
    const std::int64_t* leaving = Integer(arguments, 0);
    const std::int64_t* entering = Integer(arguments, 1);
    const std::int64_t* tower = Integer(arguments, 2);
    bool done = false;
    // The null tests come first, so the values are read only when all three are there. Tower 0 is
    // refused because it stands for the bag, and a request with neither item has nothing to do.
    if (leaving && entering && tower && *tower > 0 && (*leaving != 0 || *entering != 0)) {
        players.Change(client.Account(), NowSeconds(), [&](SamplePlayer& player) {
            SampleItem* out = *leaving != 0 ? Find(player, *leaving) : nullptr;
            SampleItem* in = *entering != 0 ? Find(player, *entering) : nullptr;
            // Both items are tested before either is changed, so a refused swap leaves the record
            // as it was. For {7, 9, 2}, item 7 must be on tower 2 and item 9 in the bag;
            // afterwards 7 has tower 0 and 9 has tower 2. The same uid for both is refused, as it
            // cannot be in both places.
            if ((*leaving != 0 && (!out || out->tower != *tower)) || (*entering != 0 && (!in || in->tower != 0)))
                return;
            if (out) out->tower = 0;
            if (in) in->tower = *tower;
            done = true;
        });
    }
    // `done` is set only behind the null tests, so the three pointers can be read here. The
    // failure below has no such promise and tests `tower` again.
    if (done) return client.Fire("respEquipItem", {DONE, *leaving, *entering, *tower});
    Refuse("reqEquipWeapon", "an item that is not where the request says, or no item at all");
    client.Fire("respEquipItem", {FAILED, 0, 0, tower ? *tower : 0});
}

/// Item, tower, target level, the level being played.
void reqUpLevelWeapon(SamplePlayers& players, GameSession& client, const CallList& arguments) {
    const std::int64_t* uid = Integer(arguments, 0);
    const std::int64_t* tower = Integer(arguments, 1);
    const std::int64_t* level = Integer(arguments, 2);
    bool done = false;
    if (uid && tower && level && *level <= SamplePlayers::MAX_LEVEL) {
        players.Change(client.Account(), NowSeconds(), [&](SamplePlayer& player) {
            SampleItem* item = Find(player, *uid);
            // The target may lie several levels up: an item at level 3 can go to 10 at once. Its
            // own level or a lower one is refused, which also rules out 0 and negative targets for
            // an item at level 1 or above.
            if (!item || *level <= item->level) return;
            item->level = *level;
            done = true;
        });
    }
    if (done) return client.Fire("respItemLevelUp", {DONE, *uid, *tower, *level});
    Refuse("reqUpLevelWeapon", "no such item, or no higher level");
    client.Fire("respItemLevelUp", {FAILED, uid ? *uid : 0, tower ? *tower : 0, 0});
}

/// A list of items in the bag. The answer lists the items that were kept: those not in the bag.
void reqResolveWeapon(SamplePlayers& players, GameSession& client, const CallList& arguments) {
    // An empty list is accepted, and answered with DONE and nothing kept.
    const auto* list = arguments.empty() ? nullptr : std::get_if<CallList>(&arguments[0].value);
    if (!list) {
        Refuse("reqResolveWeapon", "its argument is not a list");
        return client.Fire("respItemExploded", {FAILED, CallList{}});
    }
    CallList kept;
    players.Change(client.Account(), NowSeconds(), [&](SamplePlayer& player) {
        for (const CallValue& value : *list) {
            const auto* uid = std::get_if<std::int64_t>(&value.value);
            SampleItem* item = uid ? Find(player, *uid) : nullptr;
            // Items are judged one by one, so one that must stay does not stop the rest. With 5 in
            // the bag, 8 on a tower and 99 unknown, the list {5, 8, 99} removes 5 and reports 8
            // and 99 as kept. Values that are not integers are skipped and not reported.
            if (!item || item->tower != 0) {
                if (uid) kept.emplace_back(*uid);
                continue;
            }
            // Compares with the requested uid and not through `item`, which points into the very
            // bag whose elements are being moved.
            std::erase_if(player.bag, [&](const SampleItem& held) { return held.uid == *uid; });
        }
    });
    client.Fire("respItemExploded", {DONE, std::move(kept)});
}

/// Quality, the level being played. The new item is of the kind of the bag's first item, at level 1, in the bag.
void reqMergeWeapon(SamplePlayers& players, const SampleTables& tables, GameSession& client,
                    const CallList& arguments) {
    const std::int64_t* quality = Integer(arguments, 0);
    // A missing argument and an unknown quality both end as `end()`, so one test below covers
    // them.
    const auto price = quality ? tables.mergeDebris.find(*quality) : tables.mergeDebris.end();
    std::optional<SampleItem> made;
    SampleEvent debris;
    if (price != tables.mergeDebris.end()) {
        players.Change(client.Account(), NowSeconds(), [&](SamplePlayer& player) {
            if (player.bag.empty() || player.progress.debris < price->second) return;
            // The new uid is one above the highest in the bag: 3, 9 and 4 give 10. The bag is
            // known not to be empty here, which `max` requires.
            const std::int64_t last = std::ranges::max(player.bag, {}, &SampleItem::uid).uid;
            if (last == std::numeric_limits<std::int64_t>::max()) return;  // No higher uid is left for it.
            const std::int64_t uid = last + 1;
            // Set only after all the tests, so that `made` also tells whether the merge took
            // place.
            made = SampleItem{.uid = uid, .kind = player.bag.front().kind, .quality = *quality};
            player.bag.push_back(*made);
            player.progress.debris -= price->second;
            // Built after the price is taken off, so that it reports the new amount.
            debris = progression::DebrisNews(player.progress);
        });
    }
    if (made) {
        client.Fire(debris.name, debris.arguments);
        return client.Fire("respSynthesisItem", {DONE, CallList{ItemRecord(*made)}});
    }
    Refuse("reqMergeWeapon", "no such quality, too little debris, no item to take the kind of, or no uid left");
    client.Fire("respSynthesisItem", {FAILED, CallList{}});
}

SampleStone* ByUid(SamplePlayer& player, std::int64_t uid) {
    const auto found = std::ranges::find(player.stones, uid, &SampleStone::uid);
    return found == player.stones.end() ? nullptr : &*found;
}

// Call it with a tower above 0: stones in the bag have tower 0 and index 0, so a search for that
// pair would find one of them.
SampleStone* InHole(SamplePlayer& player, std::int64_t tower, std::int64_t hole) {
    const auto found = std::ranges::find_if(
        player.stones, [&](const SampleStone& stone) { return stone.tower == tower && stone.index == hole; });
    return found == player.stones.end() ? nullptr : &*found;
}

// Takes a stone, a tower and a hole counted from 0. A stone of 0 empties the hole.
void reqReplaceRuneStone(SamplePlayers& players, GameSession& client, const CallList& arguments) {
    const std::int64_t* uid = Integer(arguments, 0);
    const std::int64_t* tower = Integer(arguments, 1);
    const std::int64_t* hole = Integer(arguments, 2);
    bool done = false;
    if (uid && tower && hole && *tower > 0 && *hole >= 0 && *hole < SamplePlayers::STONE_HOLES) {
        players.Change(client.Account(), NowSeconds(), [&](SamplePlayer& player) {
            SampleStone* entering = *uid != 0 ? ByUid(player, *uid) : nullptr;
            // The entering stone must be in the bag; one that is already socketed has to be taken
            // out first.
            if (*uid != 0 && (!entering || entering->tower != 0)) return;
            SampleStone* leaving = InHole(player, *tower, *hole);
            // Emptying a hole that holds nothing is refused.
            if (*uid == 0 && !leaving) return;
            // Back to the bag, with both fields cleared. For {12, 3, 1} with stone 4 in that hole,
            // stone 4 ends at tower 0, index 0, and stone 12 at tower 3, index 1.
            if (leaving) leaving->tower = leaving->index = 0;
            if (entering) {
                entering->tower = *tower;
                entering->index = *hole;
            }
            done = true;
        });
    }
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
            // The first stone in the bag is used up, whatever its type, quality or level. It
            // cannot be the stone being upgraded, since that one must be socketed.
            const auto spare = std::ranges::find(player.stones, 0, &SampleStone::tower);
            if (!stone || stone->tower == 0 || stone->level >= SamplePlayers::STONE_MAX_LEVEL ||
                spare == player.stones.end()) {
                return;
            }
            ++stone->level;
            // The copy and the spare's uid are taken before the erase, which shifts the stones
            // behind the spare and so may leave `stone` pointing at another one.
            upgraded = *stone;
            used = spare->uid;
            player.stones.erase(spare);
        });
    }
    if (upgraded) {
        // Two lists of one: the upgraded stone's record and the uid of the stone used up.
        return client.Fire("respUpgradeRuneStone", {DONE, CallList{RuneStoneRecord(*upgraded)}, CallList{used}});
    }
    LogSink::Warning(
        fmt::format("The game server refuses reqUpgradeRuneStone of stone {}: not socketed, at its highest "
                    "level, or no stone in the bag to use up",
                    uid ? *uid : 0));
    client.Fire("respUpgradeRuneStone", {FAILED, CallList{}, CallList{}});
}

}  // namespace

// Shared by the bag list at entry and the answer to a merge, so that the client reads one form of
// item.
CallRecord ItemRecord(const SampleItem& item) {
    return {{"UID", item.uid},     {"ResID", item.kind},  {"Quality", item.quality},
            {"Level", item.level}, {"Tower", item.tower}, {"PropList", CallList{}}};
}

// `exp` is sent as 0, as it is not taken from the stone.
CallRecord RuneStoneRecord(const SampleStone& stone) {
    return {{"uid", stone.uid}, {"stone_type", stone.type},        {"quality", stone.quality}, {"level", stone.level},
            {"exp", 0},         {"damage_type", stone.damageType}, {"tower", stone.tower},     {"index", stone.index}};
}

void AddBagAnswers(GameAnswers& answers, std::shared_ptr<SamplePlayers> players,
                   std::shared_ptr<const SampleTables> tables) {
    using Answer = void (*)(SamplePlayers&, GameSession&, const CallList&);
    // These five share one signature; `reqMergeWeapon` also needs the tables for its prices and is
    // added apart.
    const std::pair<const char*, Answer> calls[] = {{"reqEquipWeapon", reqEquipWeapon},
                                                    {"reqUpLevelWeapon", reqUpLevelWeapon},
                                                    {"reqResolveWeapon", reqResolveWeapon},
                                                    {"reqReplaceRuneStone", reqReplaceRuneStone},
                                                    {"reqUpgradeRuneStone", reqUpgradeRuneStone}};
    for (const auto& [name, answer] : calls) {
        // The shared pointer is copied into the lambda, since the table outlives this function.
        answers.Add(name, [players, answer](GameSession& client, const CallList& arguments) {
            answer(*players, client, arguments);
        });
    }
    answers.Add("reqMergeWeapon", [players, tables](GameSession& client, const CallList& arguments) {
        reqMergeWeapon(*players, *tables, client, arguments);
    });
}

}  // namespace sample
