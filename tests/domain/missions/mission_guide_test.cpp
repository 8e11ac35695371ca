/*
 * Checks how a mission's wiki page becomes a MissionGuide with its identity, details, factions,
 * blitz notes and pockets of enemy groups. One full page exercises the whole path, and the later
 * tests vary a single rule each: headings, tables, row parameters, blitz sections and hostile or
 * huge input. Headings open pockets, table heads open groups inside them, and rows join the group
 * that is open at that point. Two helpers reduce a guide to row names or to its only row, so that
 * the cases stay short.
 */
#include "domain/missions/mission_guide.hpp"

#include <string>

#include <gtest/gtest.h>

namespace brelvix::domain {

// GoogleTest finds PrintTo by argument-dependent lookup, which searches NpcRow's own namespace but
// not an unnamed one inside it. The function therefore has to stay outside the unnamed namespace
// for failures to show readable rows.
void PrintTo(const NpcRow& row, std::ostream* out) {
  *out << '{' << row.name << " | " << row.cell2 << " | " << row.cell3 << " | ewar " << row.ewar << " | trigger "
       << row.trigger << " | note " << row.note << " | point " << row.point << '}';
}

namespace {

using Notes = std::vector<std::string>;

// The page mixes content to keep with content that must vanish: empty numbered parameters, a value
// that is only a comment, a row after its table has ended, and a section holding nothing but
// layout.
constexpr std::string_view kBlockade = R"({{Missiondetails
|name=The Blockade
|Faction=Guristas
|Faction1=
|Faction2=[[Serpentis]]
|Objective=Kill the [[Commander|commander]]
|DamageToResist=Kinetic, Thermal
|Type=<!-- unknown -->
|Rewards=1,000,000 ISK
|Rewards2=500 LP
|Rewards3=
}}
{{MissionBriefing|text=Go there.}}
Intro text is not kept.
{{NPCTableHead|Initial group}}
{{NPCTableRow|Pithi Arrogator|2|Frigate|ewar=Warp Disruptor|point=Yes|note=Fast| cargo = Tags }}
{{NPCTableRow|Pithi Despoiler|1}}
|}
== Blitz ==
* Kill the {{sh|Dire Pithi}}.
== Pocket 1 ==
Warp in at 20 km.
# Watch the '''sentry''' guns
{{NPCTableHead|Group 1}}
{{NPCTableRow|Sentry|3|Tower}}
{{NPCTableRow|Dread Guristas|1|Battleship|trigger=Spawns group 2}}
|}
{{NPCTableRow|Lost|1|Row}}
===Loot===
[[Category:Missions]]
{|
|}
__NOTOC__
==X===
: text
)";

TEST(ParseMissionGuide, ReadsAWholePage) {
  MissionGuide guide = parse_mission_guide("The Blockade (Guristas) (Level 4)", kBlockade);
  EXPECT_EQ(guide.title, "The Blockade (Guristas) (Level 4)");
  ASSERT_TRUE(guide.identity);
  // The identity's name leaves out both the faction variant and the level, while the guide's title
  // keeps them.
  EXPECT_EQ(guide.identity->name, "The Blockade");
  EXPECT_EQ(guide.identity->level, 4u);
  // Faction, Faction1 and Faction2 are gathered in that order. The empty Faction1 leaves no blank
  // entry, and the link in Faction2 is reduced to its text.
  EXPECT_EQ(guide.factions, (Notes{"Guristas", "Serpentis"}));
  // Numbered Rewards parameters are joined with "; " under the plain key. Type disappears because
  // nothing remains once its comment is stripped.
  EXPECT_EQ(guide.details, (std::map<std::string, std::string>{{"DamageToResist", "Kinetic, Thermal"},
                                                                {"Objective", "Kill the commander"},
                                                                {"Rewards", "1,000,000 ISK; 500 LP"}}));
  EXPECT_EQ(guide.blitz, Notes{"\xE2\x80\xA2 Kill the Dire Pithi."});

  // The blitz section is stored apart and the layout-only section is dropped, which leaves the
  // pocket for rows before any heading, "Pocket 1" and "X=".
  ASSERT_EQ(guide.pockets.size(), 3u);
  const MissionPocket& mission = guide.pockets[0];
  // Rows that stand before the first heading need a home, so they go into a pocket named "Mission"
  // with depth 3. The intro text beside them is not kept as a note.
  EXPECT_EQ(mission.name, "Mission");
  EXPECT_EQ(mission.depth, 3u);
  EXPECT_TRUE(mission.notes.empty());
  ASSERT_EQ(mission.groups.size(), 1u);
  EXPECT_EQ(mission.groups[0].title, "Initial group");
  // The cargo value is appended to the note, so "Fast" and "Tags" give "Fast Tags". Cells and
  // parameters that the second row lacks stay empty.
  EXPECT_EQ(mission.groups[0].rows,
            (std::vector<NpcRow>{{"Pithi Arrogator", "2", "Frigate", "Warp Disruptor", "", "Fast Tags", true},
                                 {"Pithi Despoiler", "1", "", "", "", "", false}}));

  const MissionPocket& pocket = guide.pockets[1];
  EXPECT_EQ(pocket.name, "Pocket 1");
  EXPECT_EQ(pocket.depth, 2u);
  // List marks become a bullet character. Removing the paired quotes of the bold markup leaves one
  // quote on each side of "sentry".
  EXPECT_EQ(pocket.notes, (Notes{"Warp in at 20 km.", "\xE2\x80\xA2 Watch the 'sentry' guns"}));
  ASSERT_EQ(pocket.groups.size(), 1u);
  EXPECT_EQ(pocket.groups[0].rows.size(), 2u);  // the row after the table's end is lost

  // "===Loot===" holds only layout lines and goes; "==X===" keeps its extra "=".
  EXPECT_EQ(guide.pockets[2].name, "X=");
  EXPECT_EQ(guide.pockets[2].notes, Notes{"text"});

  // Only pockets that have groups are returned, as references into the guide. The addresses below
  // must match, and the result is usable only as long as the guide lives.
  auto with_groups = guide.collect_npc_groups();
  ASSERT_EQ(with_groups.size(), 2u);
  EXPECT_EQ(&with_groups[0].get(), &guide.pockets[0]);
  EXPECT_EQ(&with_groups[1].get(), &guide.pockets[1]);
}

TEST(ParseMissionGuide, APlainPageGivesOnlyTheTitleAndMaybeItsIdentity) {
  for (const char* title : {"Gone Berserk (Level 2)", "Gone Berserk"}) {
    MissionGuide guide = parse_mission_guide(title, "Just some text.\n\nAnd more.");
    EXPECT_EQ(guide.title, title);
    // Only the first title ends in ")", so this expects an identity for the title with a level and
    // none for the bare one.
    EXPECT_EQ(guide.identity.has_value(), std::string_view(title).ends_with(")")) << title;
    EXPECT_TRUE(guide.details.empty() && guide.factions.empty() && guide.blitz.empty() && guide.pockets.empty());
    EXPECT_TRUE(guide.collect_npc_groups().empty());
  }
  // The title has no level, so the identity takes its level from the template and its name from
  // the trimmed title.
  MissionGuide from_template = parse_mission_guide(" Recon ", "{{Missiondetails|level=3}}");
  ASSERT_TRUE(from_template.identity);
  EXPECT_EQ(from_template.identity->name, "Recon");
  EXPECT_EQ(from_template.identity->level, 3u);
}

// The names of the rows each pocket's groups hold, "|" between groups.
std::vector<std::string> row_names(const MissionGuide& guide) {
  // A pocket with no group gives "P:", one with an empty group "P:|", and one whose group holds A
  // and B "P:|A,B,".
  std::vector<std::string> out;
  for (const MissionPocket& pocket : guide.pockets) {
    std::string names = pocket.name + ":";
    for (const NpcGroup& group : pocket.groups) {
      names += "|";
      for (const NpcRow& row : group.rows) names += row.name + ",";
    }
    out.push_back(names);
  }
  return out;
}

TEST(ParseMissionGuide, FilesRowsIntoTheTableTheyStandIn) {
  struct Case { const char* wikitext; std::vector<std::string> want; };
  // The cases also cover Windows line ends, two rows on one line, and template names written in
  // another case or with the "Template:" prefix. A longer name such as NPCTableRowX is a different
  // template and is ignored. Tables inside a blitz section create no pocket at all, and "blitzing"
  // counts as such a heading too.
  const Case kCases[] = {
      {"== P ==\n{{NPCTableRow|Lost}}\n{{NPCTableHead|G}}\n{{NPCTableRow|A}}{{NPCTableRow|B}}\n|}\n{{NPCTableRow|C}}",
       {"P:|A,B,"}},
      // A head without a pipe starts no group: its rows join the group still open.
      {"== P ==\n{{NPCTableHead|G}}\n{{NPCTableRow|A}}\n{{NPCTableHead}}\n{{NPCTableRow|B}}", {"P:|A,B,"}},
      {"== P ==\nnote\n{{NPCTableHead}}\n{{NPCTableRow|B}}", {"P:"}},
      {"{{NPCTableHead|G}}\r\n{{NPCTableRow|A}}\r\n|}\r\n== P ==\r\ntext\r\n", {"Mission:|A,", "P:"}},
      {"== P ==\n{{ npctablehead | G }}\n{{Template:NPCTableRow|A}}\n{{NPCTableRowX|B}}", {"P:|A,"}},
      {"== Blitz ==\n{{NPCTableHead|G}}\n{{NPCTableRow|A}}\n== blitzing ==\n* fast", {}},
  };
  for (const Case& c : kCases) EXPECT_EQ(row_names(parse_mission_guide("T", c.wikitext)), c.want) << c.wikitext;
}

// The one row of a one-table page.
NpcRow only_row(const std::string& row_call) {
  MissionGuide guide = parse_mission_guide("T", "== P ==\n{{NPCTableHead|G}}\n" + row_call + "\n|}");
  // The sizes are tested from the outside in, so no index is used before its container is known to
  // hold one element. ADD_FAILURE is used since the fatal ASSERT macros work only in functions
  // returning void.
  if (guide.pockets.size() != 1 || guide.pockets[0].groups.size() != 1 || guide.pockets[0].groups[0].rows.size() != 1) {
    ADD_FAILURE() << "no single row in " << row_call;
    return {};
  }
  return guide.pockets[0].groups[0].rows[0];
}

TEST(ParseMissionGuide, ThePointMarkSetsTheFlagForADisruptorOrAScrambler) {
  // The mark has to equal one of the accepted words after trimming, in any case. "scram" sets the
  // flag, while the longer "scrambler" does not.
  const std::pair<const char*, bool> kCases[] = {
      {"1", true},      {"y", true},      {"Yes", true},    {"TRUE", true},  {"point", true},
      {" Point ", true}, {"scram", true}, {"SCRAM", true},  {"0", false},    {"no", false},
      {"", false},      {"scrambler", false}, {"disruptor", false},
  };
  for (auto [mark, want] : kCases) {
    EXPECT_EQ(only_row(std::string("{{NPCTableRow|A|1|Frigate|point=") + mark + "}}").point, want) << mark;
  }
  EXPECT_FALSE(only_row("{{NPCTableRow|A|1|Frigate}}").point);
}

TEST(ParseMissionGuide, ARowsEwarJoinsItsThreeColumnsInOrder) {
  struct Case { const char* params; const char* ewar; };
  // The order is that of the columns, not of the text: ewar3 written before ewar still comes
  // second. Blank values add no comma, and parameter names are case-sensitive, so "Ewar2" is
  // ignored.
  const Case kCases[] = {
      {"|ewar=Target Painter|ewar2=[[Stasis Webifier]]|ewar3=Tracking Disruptor",
       "Target Painter, Stasis Webifier, Tracking Disruptor"},
      {"|ewar3=ECM|ewar=Sensor Dampener", "Sensor Dampener, ECM"},
      {"|ewar=|ewar2=Stasis Webifier|ewar3= ", "Stasis Webifier"},
      {"|ewar4=ECM|Ewar2=Web", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(only_row(std::string("{{NPCTableRow|A|1|Frigate") + c.params + "}}").ewar, c.ewar) << c.params;
  }

  // Webber has to overtake Painter through its second ewar column alone, which shows that the
  // joined text reaches the ranking. Scrambler has only the point flag, ranks equal to Webber and
  // so stays behind it.
  NpcGroup group{"G", {only_row("{{NPCTableRow|Painter|1|Frigate|ewar=Target Painter}}"),
                       only_row("{{NPCTableRow|Webber|1|Cruiser|ewar=Target Painter|ewar2=Stasis Webifier}}"),
                       only_row("{{NPCTableRow|Scrambler|1|Frigate|point=scram}}")}};
  auto advice = group.ewar_advice();
  ASSERT_EQ(advice.size(), 3u);
  EXPECT_EQ(advice[0].first.name, "Webber");
  EXPECT_EQ(advice[0].second, "first: Target Painter, Stasis Webifier");
  EXPECT_EQ(advice[1].first.name, "Scrambler");
  EXPECT_EQ(advice[1].second, "first: warp scrambles");
  EXPECT_EQ(advice[2].second, "early: Target Painter");
}

TEST(ParseMissionGuide, ARowCutByALineBreakIsLostAndItsRestReadsAsText) {
  // The <br> turns into a line break inside the row, and a row counts only when it is whole on one
  // line. What follows the break is then read as a note, with its pipes turned into spaces.
  MissionGuide guide = parse_mission_guide("T", "== P ==\n{{NPCTableHead|G}}\n{{NPCTableRow|Two<br>Lines|1|x}}\n|}");
  ASSERT_EQ(guide.pockets.size(), 1u);
  EXPECT_TRUE(guide.pockets[0].groups.at(0).rows.empty());
  EXPECT_EQ(guide.pockets[0].notes, Notes{"Lines 1 x"});
}

TEST(ParseMissionGuide, ReadsHeadingsOfTwoToSixSigns) {
  struct Case { const char* line; std::vector<std::string> names; };
  // The closing signs must be at least as many as the opening ones: "==X===" keeps the surplus in
  // its name, while "===X==" is no heading. One sign is too few and seven are too many.
  const Case kCases[] = {
      {"==A==", {"A"}},          {"====== Six ======", {"Six"}}, {"==X===", {"X="}},
      {"=One=", {""}},           {"=======Seven=======", {""}},   {"===X==", {""}},
      {"== [[Pocket|Two]] ==", {"Two"}},
  };
  for (const Case& c : kCases) {
    // The line goes under a first heading, so one that is no heading shows as that pocket's note.
    MissionGuide guide = parse_mission_guide("T", std::string("== ==\n") + c.line + "\nbody");
    std::vector<std::string> names;
    for (const MissionPocket& pocket : guide.pockets) names.push_back(pocket.name);
    EXPECT_EQ(names, c.names) << c.line;
  }
}

TEST(ParseMissionGuide, KeepsTheLastBlitzSectionOnly) {
  // The second heading matches by its first word in any case, and its notes replace the earlier
  // ones instead of being added to them.
  MissionGuide guide = parse_mission_guide("T", "== Blitz ==\nfirst\n== BLITZ notes ==\n# second\n== P ==\nx");
  EXPECT_EQ(guide.blitz, Notes{"\xE2\x80\xA2 second"});
  ASSERT_EQ(guide.pockets.size(), 1u);
  EXPECT_EQ(guide.pockets[0].name, "P");
}

TEST(ParseMissionGuide, ThePageCannotForgeTableMarkers) {
  std::string page = "== P ==\n{{NPCTableHead|G}}\n{{NPCTableRow|A}}\n|}\n";
  // The explicit length is needed because the text begins with a NUL, at which the plain
  // constructor would stop and give an empty string.
  for (int i = 0; i < 3; ++i) page.append(std::string("\0G0\0\n", 5));
  // The literal is split before "1" because a hex escape takes in every hex digit that follows it.
  page.append(std::string("\0RB\x01\x01\x01\x01" "1\0\n", 10));
  MissionGuide guide = parse_mission_guide("T", page);
  ASSERT_EQ(guide.pockets.size(), 1u);
  EXPECT_EQ(guide.pockets[0].groups.size(), 1u);
  EXPECT_EQ(guide.pockets[0].groups[0].rows.size(), 1u);
}

TEST(ParseMissionGuide, ReadsPathologicalPages) {
  auto repeat = [](std::string_view piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text.append(piece);
    return text;
  };
  // Thousands of unclosed calls, rows and bare heading signs would expose deep recursion or an
  // unhandled exception. The result is not examined, only that parsing returns without throwing.
  const std::string kPages[] = {
      repeat("{{NPCTableHead|", 20000),
      "{{NPCTableHead|G}}\n" + repeat("{{NPCTableRow|a|b|c|ewar=web}}\n", 10000),
      repeat("{{NPCTableRow|", 20000),
      repeat("==\n", 50000),
      repeat("{{Missiondetails|", 10000),
  };
  for (const std::string& page : kPages) {
    EXPECT_NO_THROW(parse_mission_guide("T", page)) << page.substr(0, 20);
  }
}

}  // namespace
}  // namespace brelvix::domain
