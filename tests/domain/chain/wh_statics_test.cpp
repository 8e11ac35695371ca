// The wormhole statics text and a system's facts line.
#include <gtest/gtest.h>

#include "domain/chain/map_fixture.hpp"
#include "domain/chain/wh_statics.hpp"

namespace brelvix::domain {
namespace {

// The table's shape: comment lines, tab-separated rows, CRLF line ends to the last.
constexpr std::string_view TABLE =
    "# Wormhole statics.\r\n"
    "# id, name, class, effect, statics. Tab-separated.\r\n"
    "31000007\tJ105443\t1\t\tZ060\r\n"
    "31000008\tJ100744\t1\tCataclysmic Variable\tZ060\r\n"
    "31000005\tThera\t12\t\tE587,V898,Q063\r\n"
    "31000001\tJ055520\t14\tRed Giant\t\r\n"
    "31002506\tJ005834\t-1\tCataclysmic Variable\tN110,,Z060,\r\n"
    "\r\n"
    "J1\tname\t1\t\t\r\n"
    "+31000010\tShort\r\n"
    "31000011\tOdd\tC4\tWolf-Rayet Star\tH296\textra\r\n"
    "31000007\tJ105443\t1\tPulsar\tZ060\r\n";

TEST(ParseWhStatics, RowsOfTheTableShape) {
  WhStaticsMap rows = parse_wh_statics(TABLE);
  // Nine rows have a readable id, but 31000007 comes twice and shares one entry, and 31000008 is
  // counted without a check of its own.
  EXPECT_EQ(rows.size(), 7u) << "comments, the empty line, the unreadable id and the final line end give none";
  EXPECT_EQ(rows.at(31000005), (WhStaticsRow{"Thera", 12, "", {"E587", "V898", "Q063"}}));
  EXPECT_EQ(rows.at(31000001), (WhStaticsRow{"J055520", 14, "Red Giant", {}}));
  // The class may be negative, and empty pieces between or after the commas are dropped instead of
  // becoming empty codes.
  EXPECT_EQ(rows.at(31002506), (WhStaticsRow{"J005834", -1, "Cataclysmic Variable", {"N110", "Z060"}}));
  // A leading plus sign on the id is accepted, so this row is stored under the plain number.
  EXPECT_EQ(rows.at(31000010), (WhStaticsRow{"Short", 0, "", {}})) << "missing fields read empty";
  // A class that isn't a number reads as 0 and the row is kept; the sixth field is ignored.
  EXPECT_EQ(rows.at(31000011), (WhStaticsRow{"Odd", 0, "Wolf-Rayet Star", {"H296"}}));
  EXPECT_EQ(rows.at(31000007).effect, "Pulsar") << "a later row of an id replaces the earlier";
  EXPECT_FALSE(rows.contains(30000142));
  EXPECT_TRUE(parse_wh_statics("").empty());
  EXPECT_EQ(parse_wh_statics("31000001\tJ\t2\t\tA").at(31000001).statics, (std::vector<std::string>{"A"}))
      << "no final line end";
}

TEST(WhFactsText, ClassEffectAndStaticsWithWhereEachLeads) {
  StarMap map;
  testing::add_system(map, 31000001, -1, 14, "J055520");
  map.wh_types["Z060"] = {"Z060", 1, 9, 1440, 1e9, 3e8};   // null-sec
  map.wh_types["E587"] = {"E587", 2, 3, 1440, 3e9, 3e8};   // C3
  map.wh_types["K162"] = {"K162", 3, std::nullopt, 960, {}, {}};
  // The reference points into the map, so the system must stay in it while the cases below run.
  const StarSystem& system = map.systems.at(31000001);
  struct Case {
    WhStaticsRow row;
    const char* want;
  };
  // The effect loses a final "Star" but is otherwise kept, and an empty effect drops out together
  // with its separator. A code is shown alone when its type has no target, like K162, or isn't in
  // the map, like Q999.
  const Case cases[] = {
      {{"J", 14, "Wolf-Rayet Star", {"Z060", "E587"}}, "Drifter · Wolf-Rayet · statics Z060 null-sec, E587 C3"},
      {{"J", 14, "Red Giant", {}}, "Drifter · Red Giant · no statics"},
      {{"J", 14, "", {"K162", "Q999"}}, "Drifter · statics K162, Q999"},
  };
  for (const Case& c : cases) EXPECT_EQ(wh_facts_text(system, &c.row, map), c.want) << c.want;
  // A null row means the system isn't listed, and that must read differently from a listed system
  // with no statics.
  EXPECT_EQ(wh_facts_text(system, nullptr, map), "Drifter · statics aren't in the local list");
}

}  // namespace
}  // namespace brelvix::domain
