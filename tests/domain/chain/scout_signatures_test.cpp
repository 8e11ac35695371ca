// EVE-Scout's signature list: what is read of it, which connections are nearest, and the rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "domain/chain/scout_signatures.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

TEST(ParseScoutSignatures, KeepsWormholesWithASignedIntegerSystemAndReadsLoosely) {
  // Only the first and the last entry are usable. The others fail on the type, which must be
  // "wormhole" in small letters, on a system id that is a string, a fraction, absent or too large
  // for int64_t, or on not being objects at all. The largest one, 18446744073709551615, would turn
  // into -1 if it were simply converted.
  json answer = json::parse(R"([
    {"signature_type": "wormhole", "in_system_id": 30000142, "out_system_name": "Thera", "out_signature": "ABC-123",
     "in_system_name": "Jita", "in_region_name": "The Forge", "in_system_class": "hs", "in_signature": "XYZ-789",
     "max_ship_size": "large", "remaining_hours": 7, "wh_type": "Q063"},
    {"signature_type": "combat", "in_system_id": 1},
    {"signature_type": "wormhole", "in_system_id": "30000142"},
    {"signature_type": "wormhole", "in_system_id": 1.5},
    {"signature_type": "wormhole", "in_system_id": 18446744073709551615},
    {"signature_type": "wormhole"},
    {"signature_type": "Wormhole", "in_system_id": 3},
    "text", 7,
    {"signature_type": "wormhole", "in_system_id": 30002187, "remaining_hours": 4.5, "in_system_name": 12}
  ])");
  std::vector<ScoutSignature> read = parse_scout_signatures(answer);
  ASSERT_EQ(read.size(), 2u);
  const ScoutSignature& jita = read[0];
  EXPECT_EQ(jita.in_system_id, 30000142);
  EXPECT_EQ(jita.out_system_name, "Thera");
  EXPECT_EQ(jita.out_signature, "ABC-123");
  EXPECT_EQ(jita.in_system_name, "Jita");
  EXPECT_EQ(jita.in_region_name, "The Forge");
  EXPECT_EQ(jita.in_system_class, "hs");
  EXPECT_EQ(jita.in_signature, "XYZ-789");
  EXPECT_EQ(jita.max_ship_size, "large");
  EXPECT_EQ(jita.remaining_hours, 7);
  EXPECT_EQ(jita.wh_type, "Q063");
  EXPECT_EQ(read[1].in_system_id, 30002187);
  // An optional field of the wrong type falls back to its default and doesn't cost the entry: 4.5
  // hours gives 0, and the number 12 as a name gives an empty one.
  EXPECT_EQ(read[1].remaining_hours, 0) << "a real number of hours reads 0";
  EXPECT_EQ(read[1].in_system_name, "");
  // An answer that isn't a list gives no signatures and doesn't throw, the same as an empty list.
  for (const char* other : {"{}", "null", "\"x\"", "[]"}) EXPECT_TRUE(parse_scout_signatures(json::parse(other)).empty());
}

// Without a name the system's id stands in, so the rows stay distinct.
ScoutSignature connection(int64_t system, const char* cls, int64_t hours, std::string name = "") {
  ScoutSignature made;
  made.in_system_id = system;
  made.in_system_class = cls;
  made.remaining_hours = hours;
  made.in_system_name = name.empty() ? std::to_string(system) : name;
  return made;
}

// Each entry holds a pointer to its signature, not a copy, so the signatures must outlive the
// entries read here. That is why the tests keep their list in a variable.
std::vector<int64_t> systems(const std::vector<ScoutNearest>& nearest) {
  std::vector<int64_t> ids;
  for (const ScoutNearest& entry : nearest) ids.push_back(entry.signature->in_system_id);
  return ids;
}

TEST(NearestScoutConnections, KspaceOnlyFewerJumpsThenMoreHoursThenListOrderAtMostTheLimit) {
  // Systems 4 and 5 are no jumps away and would come first, but "c3" is no k-space class and "HS"
  // doesn't match in capitals. System 99 has the most hours but no entry among the jumps, so it
  // counts as out of reach.
  std::vector<ScoutSignature> list{connection(1, "hs", 5),  connection(2, "ls", 9),  connection(3, "ns", 1),
                                   connection(4, "c3", 20), connection(5, "HS", 20), connection(6, "hs", 9),
                                   connection(7, "hs", 1),  connection(8, "hs", 1),  connection(99, "hs", 99)};
  std::unordered_map<int64_t, int32_t> jumps{{1, 3}, {2, 3}, {3, 2}, {4, 0}, {5, 0}, {6, 4}, {7, 4}, {8, 4}};
  // 3 leads with two jumps. 2 and 1 tie at three, and nine hours beat five. Of those at four
  // jumps, 6 has the most hours, while 7 and 8 are equal and keep their list order, so the limit
  // of five cuts off 8.
  EXPECT_EQ(systems(nearest_scout_connections(list, jumps, 5)), (std::vector<int64_t>{3, 2, 1, 6, 7}));
  // A limit above the number of matches returns just the matches.
  EXPECT_EQ(systems(nearest_scout_connections(list, jumps, 10)), (std::vector<int64_t>{3, 2, 1, 6, 7, 8}));
  EXPECT_EQ(nearest_scout_connections(list, jumps, 5)[0].jumps, 2);
  EXPECT_TRUE(nearest_scout_connections(list, {}, 5).empty());
}

TEST(ScoutRow, ShipWordsClassColoursAndEscapedTexts) {
  struct Case {
    const char* size;
    const char* words;
  };
  // A size without words of its own is shown as it came, like "huge".
  constexpr Case sizes[] = {{"small", "frigates, destroyers"}, {"medium", "battlecruisers"}, {"large", "battleships"},
                            {"xlarge", "freighters"},          {"capital", "capitals"},       {"huge", "huge"}};
  for (auto c : sizes) EXPECT_EQ(scout_ship_words(c.size), c.words) << c.size;

  // The markup in the name and the ampersand in the signature below check that outside texts are
  // escaped before they enter the row.
  ScoutSignature s = connection(30002537, "ls", 0, "Ama<make>");
  s.out_system_name = "Turnur";
  s.in_region_name = "Heimatar";
  s.in_signature = "A&B-123";
  s.out_signature = "QWE-456";
  s.max_ship_size = "medium";
  // The far system, the out side, opens the row, but the signatures run the other way: the in
  // side's comes before the arrow, as it is the one to warp to on arrival in that system.
  EXPECT_EQ(render_scout_row({&s, 3}),
            "<tr><td><b>Turnur</b></td><td>Ama&lt;make&gt; <span class=\"muted small\">Heimatar</span> "
            "<span class=\"warnc small\">LS</span></td><td class=\"num\">3</td><td><code>A&amp;B-123</code> → "
            "<code>QWE-456</code></td><td>battlecruisers</td><td class=\"num\">0 h</td></tr>");
  // The same object is changed and rendered again, since the row reads it through the pointer.
  // With "LS" above as "warnc", this covers the three colours.
  s.in_system_class = "ns";
  EXPECT_NE(render_scout_row({&s, 3}).find("<span class=\"bad small\">NS</span>"), std::string::npos);
  s.in_system_class = "hs";
  EXPECT_NE(render_scout_row({&s, 3}).find("<span class=\"good small\">HS</span>"), std::string::npos);
  std::vector<ScoutNearest> none;
  // No entries give an empty string, without a placeholder row.
  EXPECT_EQ(render_scout_rows(none), "");
}

}  // namespace
}  // namespace brelvix::domain
