#pragma once

#include <memory>

#include "server/game/call_values.h"
#include "server/game/game_answers.h"

namespace sample {

class SamplePlayers;
struct SampleItem;
struct SampleStone;
struct SampleTables;

/// An item in the fields of the client's bag record, with no random stats.
CallRecord ItemRecord(const SampleItem& item);
/// A stone in the fields of the client's rune stone record.
CallRecord RuneStoneRecord(const SampleStone& stone);

/// The answers to the requests on the player's bag: its items and rune stones, kept in the player's record.
///
/// Items: equipping, taking off and upgrading an item (at no cost), dissolving items that lie in the bag, and merging
/// debris into a new item at the price of the quality table.
///
/// Rune stones, whose two requests the module sends itself: "reqReplaceRuneStone" (uid, tower, hole) sockets a bag
/// stone into a tower's hole, sending any stone that was there to the bag, or with uid 0 empties the hole;
/// "reqUpgradeRuneStone" (uid) raises a socketed stone one level for the first stone of the bag, which it uses up.
///
/// A request that does not fit the bag changes nothing, is logged and is answered with error 1, so that the client
/// stops waiting.
void AddBagAnswers(GameAnswers& answers, std::shared_ptr<SamplePlayers> players,
                   std::shared_ptr<const SampleTables> tables);

}  // namespace sample
