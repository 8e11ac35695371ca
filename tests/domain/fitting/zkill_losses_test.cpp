// zKillboard's list of a hull's losses and the killmail of one of them.
#include "domain/fitting/zkill_losses.hpp"

#include <simdjson.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "domain/fitting/fixture_universe.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;
using namespace testing::universe;

// Reduces the entries to their ids so that order and selection compare in one line. An entry
// without a readable id, such as the text "x" or the bare 3, shows up as 0.
std::vector<int64_t> ids(const std::vector<const json*>& entries) {
  std::vector<int64_t> out;
  for (const json* entry : entries) out.push_back(json_i64(*entry, "killmail_id"));
  return out;
}

// Takes both parts as json rather than typed values, so that a test can pass an id or a zkb block
// of the wrong type.
json entry(json id, json zkb) { return {{"killmail_id", std::move(id)}, {"zkb", std::move(zkb)}}; }

TEST(ZkbEntries, NewestFirstThenSplitByTheNpcMark) {
  json list = json::array({entry(5, {{"npc", true}}), entry(9, {{"npc", false}}), entry("x", json::object()),
                           entry(7, {{"npc", "true"}}), entry(8, {{"npc", true}}), 3});
  // The result holds pointers to the entries, not copies, so list has to stay alive and unchanged
  // while sorted is in use.
  auto sorted = zkb_entries_newest_first(list);
  EXPECT_EQ(ids(sorted), (std::vector<int64_t>{9, 8, 7, 5, 0, 0}));
  EXPECT_EQ(ids(zkb_skip_npc_kills(sorted, 50)), (std::vector<int64_t>{9, 7, 0, 0})) << "only the value true counts";
  EXPECT_EQ(ids(zkb_only_npc_kills(sorted, 50)), (std::vector<int64_t>{8, 5}));
  EXPECT_EQ(ids(zkb_skip_npc_kills(sorted, 1)), (std::vector<int64_t>{9}));
  EXPECT_TRUE(zkb_entries_newest_first(json::object()).empty());
}

TEST(ZkbKillRef, NeedsAnIdAndAHashText) {
  // Reads through the result directly, as a valid id and hash must give a reference. The refusals
  // below are an id of 0, an empty hash, a hash that is a number and no hash at all.
  EXPECT_EQ(zkb_kill_ref(entry(5, {{"hash", "ab"}}))->hash, "ab");
  EXPECT_FALSE(zkb_kill_ref(entry(0, {{"hash", "ab"}})));
  EXPECT_FALSE(zkb_kill_ref(entry(5, {{"hash", ""}})));
  EXPECT_FALSE(zkb_kill_ref(entry(5, {{"hash", 12}})));
  EXPECT_FALSE(zkb_kill_ref(entry(5, json::object())));
}

// Read as ESI's answer is read and as the cache keeps it: the same loss either way.
std::optional<ZkillLoss> read(const json& zkb_entry, const std::string& killmail) {
  // A simdjson element points into memory owned by its parser, and the next parse overwrites it.
  // The element must therefore be used up before read() is called again.
  static simdjson::dom::parser parser;
  simdjson::dom::element element;
  EXPECT_EQ(parser.parse(killmail).get(element), simdjson::SUCCESS);
  DogmaTables tables = fitting_universe();
  auto loss = read_zkill_killmail(zkb_entry, element, tables);
  // Compares the optionals as a whole, so both readers must also agree on when there is no loss.
  EXPECT_EQ(loss, read_zkill_killmail(zkb_entry, json::parse(killmail), tables));
  return loss;
}

TEST(ReadZkillKillmail, SlotsFromFlagsChargesAsCargoAndAtLeastOneOfEach) {
  // Flag 27 holds both a gun and its charge. The last two items have a fractional type id and a
  // flag that maps to no slot, and neither reaches the result.
  json killmail = {{"killmail_id", 77},
                   {"killmail_time", "2026-12-01T10:00:00Z"},
                   {"victim",
                    {{"ship_type_id", RIFTER},
                     {"items",
                      json::array({{{"item_type_id", AUTOCANNON}, {"flag", 27}, {"quantity_destroyed", 1}},
                                   {{"item_type_id", EMP_S}, {"flag", 27}, {"quantity_dropped", 100}},
                                   {{"item_type_id", WARRIOR}, {"flag", 87}, {"quantity_destroyed", 0}},
                                   {{"item_type_id", GYROSTABILIZER},
                                    {"flag", 11},
                                    {"quantity_destroyed", INT64_MAX},
                                    {"quantity_dropped", 1}},
                                   {{"item_type_id", 1.5}, {"flag", 11}},
                                   {{"item_type_id", AUTOCANNON}, {"flag", 9999}}})}}}};
  auto loss = read(entry(77, {{"npc", true}, {"totalValue", 12}}), killmail.dump());
  ASSERT_TRUE(loss);
  EXPECT_EQ(loss->killmail_id, 77);
  EXPECT_EQ(loss->killmail_time, "2026-12-01T10:00:00Z");
  EXPECT_EQ(loss->ship_type_id, RIFTER);
  EXPECT_TRUE(loss->npc);
  EXPECT_EQ(loss->total_value, 12);
  // The charge moves from the gun's slot to the cargo, and a quantity of 0 is raised to 1.
  // INT64_MAX destroyed plus 1 dropped stays at INT64_MAX instead of overflowing. The items come
  // out sorted by slot, not in killmail order.
  std::vector<ZkillItem> items = {{"Cargo", EMP_S, 100},
                                  {"DroneBay", WARRIOR, 1},
                                  {"HiSlot0", AUTOCANNON, 1},
                                  {"LoSlot0", GYROSTABILIZER, INT64_MAX}};
  EXPECT_EQ(loss->items, items);

  // A hull id given as text is not converted, and without a hull there is no loss.
  EXPECT_FALSE(read(entry(1, {}), R"({"killmail_id":1,"victim":{"ship_type_id":"587"}})"));
  // Written as raw text because a json object cannot hold the same key twice. The two parsers
  // could differ here, so read() checks that both settle on 587 rather than 1.
  EXPECT_EQ(read(entry(1, {}), R"({"victim":{"ship_type_id":1},"victim":{"ship_type_id":587}})")->ship_type_id, 587)
      << "of a key named twice the last counts";
  // Only the hull is required: a missing id, time or npc mark falls back to 0, empty text or
  // false, and items that are not an array count as none.
  auto bare = read(json::object(), R"({"victim":{"ship_type_id":587,"items":{}}})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->killmail_id, 0);
  EXPECT_EQ(bare->killmail_time, "");
  EXPECT_TRUE(bare->items.empty());
  EXPECT_FALSE(bare->npc);
}

}  // namespace
}  // namespace brelvix::domain
