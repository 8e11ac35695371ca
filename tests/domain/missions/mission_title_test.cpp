/*
 * Checks how a mission's name, variant and level are read from a page title, and from the
 * Missiondetails template when the title is not enough. The title splitters rest on small helpers
 * for a parenthesised ending, for part numbers and for the word "level", which have their own
 * tests. The template reader takes its own parameters first and falls back on the title for a name
 * or variant it lacks. In a hit, an empty variant means none was found.
 */
#include "domain/missions/mission_title.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {

void PrintTo(const MissionSearchHit& hit, std::ostream* out) {
  *out << '{' << hit.title << " | " << hit.name << " | " << hit.variant << " | " << hit.level << '}';
}

namespace {

using Hit = MissionSearchHit;

// An empty want means that the function must reject the title.
struct TitleCase {
  const char* title;
  std::optional<Hit> want;
};

TEST(SplitMissionTitle, ReadsNameVariantAndOneDigitLevel) {
  // The level must be a single digit directly before the closing parenthesis, and some name must
  // remain in front of it. A variant is split off only if it is not empty, has no nested
  // parentheses and follows a name, so "(Faction)" and "Odd ()" remain names. The stored title is
  // trimmed but otherwise whole.
  const TitleCase kCases[] = {
      {"The Blockade (Guristas) (Level 4)", Hit{"The Blockade (Guristas) (Level 4)", "The Blockade", "Guristas", 4}},
      {"  Gone Berserk (level 1) ", Hit{"Gone Berserk (level 1)", "Gone Berserk", "", 1}},
      {"Recon (1 of 3) (LEVEL 3)", Hit{"Recon (1 of 3) (LEVEL 3)", "Recon", "1 of 3", 3}},
      {"Odd () (Level 2)", Hit{"Odd () (Level 2)", "Odd ()", "", 2}},
      {"Nested (a (b)) (Level 2)", Hit{"Nested (a (b)) (Level 2)", "Nested (a (b))", "", 2}},
      {"Zero (Level 0)", Hit{"Zero (Level 0)", "Zero", "", 0}},
      {"Two Digits (Level 10)", std::nullopt},
      {"Spaced (Level 4 )", std::nullopt},
      {"Letter (Level X)", std::nullopt},
      {" (Level 4)", std::nullopt},
      {"(Faction) (Level 4)", Hit{"(Faction) (Level 4)", "(Faction)", "", 4}},
      {"No Level (Guristas)", std::nullopt},
  };
  for (const TitleCase& c : kCases) EXPECT_EQ(split_mission_title(c.title), c.want) << c.title;
}

TEST(SplitVariantTitle, TakesOnlyAVariantWithoutALevel) {
  // Level 0 in a hit stands for a level not known. Endings that are part numbers, disambiguation
  // marks or even a misspelt level such as "(Level 4 )" must not pass for a variant.
  const TitleCase kCases[] = {
      {"The Blockade (Guristas)", Hit{"The Blockade (Guristas)", "The Blockade", "Guristas", 0}},
      {"The Blockade (Guristas) (Level 4)", std::nullopt},
      {"Recon (1 of 3)", std::nullopt},
      {"Recon (Level 4 )", std::nullopt},
      {"Recon (Disambiguation)", std::nullopt},
      {"Recon ()", std::nullopt},
      {"Recon (a (b))", std::nullopt},
      {"Re(con) (Guristas)", std::nullopt},
      {"(Guristas)", std::nullopt},
      {"Plain title", std::nullopt},
  };
  for (const TitleCase& c : kCases) EXPECT_EQ(split_variant_title(c.title), c.want) << c.title;
}

TEST(TitleBuildingBlocks, ReadParenthesesPartsAndLevels) {
  using Pair = std::pair<std::string_view, std::string_view>;
  EXPECT_EQ(split_paren_suffix(" Name  (Serpentis) "), (Pair{"Name", "Serpentis"}));
  EXPECT_EQ(split_paren_suffix(" (Serpentis)"), std::nullopt);  // trimmed first: no " ("
  EXPECT_EQ(split_paren_suffix("x (a)b)"), std::nullopt);
  struct Flag { const char* text; bool part; bool level_word; };
  // A part number has to fill the whole text, though case and extra spaces do not matter. The
  // level word needs a space after it, so "level " counts but "Level" and "Levels 4" do not.
  constexpr Flag kFlags[] = {{"1 of 3", true, false},   {" 2  OF 10 ", true, false}, {"1of 3", false, false},
                             {"1 of 3 b", false, false}, {"a of 3", false, false},    {"Level 4", false, true},
                             {"level ", false, true},    {"Level", false, false},     {"Levels 4", false, false}};
  for (auto f : kFlags) {
    EXPECT_EQ(is_part_n_of_m(f.text), f.part) << f.text;
    EXPECT_EQ(starts_with_level_word(f.text), f.level_word) << f.text;
  }
  struct Level { const char* text; std::optional<uint32_t> want; };
  // The digit need not follow the word directly, as "see note 3" shows, but it has to come after
  // it. Values outside the range are passed over: "level 7, then level 2" gives 2 and "level 0 or
  // level 5" gives 5.
  const Level kLevels[] = {{"Level 4", 4},           {"LEVEL: see note 3", 3}, {"level 7, then level 2", 2},
                           {"level 0 or level 5", 5}, {"level", std::nullopt}, {"4 level", std::nullopt}};
  for (const Level& l : kLevels) EXPECT_EQ(level_from_text(l.text), l.want) << l.text;
}

TEST(ReadMissiondetailsLevel, PrefersTheLevelParameterThenTheName) {
  struct Case { const char* wikitext; std::optional<uint32_t> want; };
  // A level of 7 is refused, and the name then supplies 2. A value that is not a plain number is
  // searched as text, while 99999999999 exceeds 32 bits and gives no level. Only the first
  // template on the page is read.
  const Case kCases[] = {
      {"{{Missiondetails|level=4}}", 4},
      {"{{Missiondetails|Level=+3}}", 3},
      {"{{Missiondetails|level=7|name=X level 2}}", 2},
      {"{{Missiondetails|level=Level [[IV]] 5}}", 5},
      {"{{Missiondetails|level=+}}", std::nullopt},
      {"{{Missiondetails|level=99999999999}}", std::nullopt},
      {"{{Missiondetails|name=Recon, Level 3}}", 3},
      {"{{Missiondetails|Type=Encounter}}", std::nullopt},
      {"no template, level 3", std::nullopt},
      {"{{Missiondetails|level=2}} {{Missiondetails|level=5}}", 2},
  };
  for (const Case& c : kCases) EXPECT_EQ(read_missiondetails_level(c.wikitext), c.want) << c.wikitext;
}

TEST(ParseMissiondetailsTemplate, ReadsTheTemplateAndFallsBackOnTheTitle) {
  struct Case { const char* title; const char* wikitext; std::optional<Hit> want; };
  // Without a name parameter the title is split, and its variant is taken even though "(Level 10)"
  // is no valid level. An empty Faction gives way to Faction1. A name that is only ", Level 4" has
  // nothing left once the level is cut, and the page is then rejected without falling back on the
  // title.
  const Case kCases[] = {
      {"Page", "{{Missiondetails|name=[[Dread Pirate Scarlet]], Level 3|Faction=Serpentis|level=3}}",
       Hit{"Page", "Dread Pirate Scarlet", "Serpentis", 3}},
      {"Page", "{{Missiondetails|Name=Gone Berserk level 1}}", Hit{"Page", "Gone Berserk", "", 1}},
      {"The Blockade (Guristas) (Level 10)", "{{Missiondetails|level=4}}",
       Hit{"The Blockade (Guristas) (Level 10)", "The Blockade", "Guristas", 4}},
      {"Recon (1 of 3)", "{{Missiondetails|Faction=|Faction1=Amarr Empire}}",
       Hit{"Recon (1 of 3)", "Recon (1 of 3)", "Amarr Empire", 0}},
      {"Recon (disambiguation)", "{{Missiondetails}}", Hit{"Recon (disambiguation)", "Recon (disambiguation)", "", 0}},
      {"Title Name (Level 4)", "{{Missiondetails|name=, Level 4}}", std::nullopt},
      {"Anything", "no template here", std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(parse_missiondetails_template(c.title, c.wikitext), c.want) << c.wikitext;
}

}  // namespace
}  // namespace brelvix::domain
