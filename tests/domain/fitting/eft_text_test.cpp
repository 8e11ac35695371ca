/*
 * Follows a fit through its EFT text form in both directions. parse_eft_fit splits the text into a
 * header, module lines and quantity lines; resolve_eft_fit runs on such text and turns the names
 * into type ids with the help of the tables, collecting names it can't place; fit_to_eft_text
 * writes a Fit back as text. Most expectations rest on the tables of fitting_universe, while the
 * implant tests build small ones of their own, so that the bonuses can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/fixture_universe.hpp"

namespace brelvix::domain {
namespace {

using namespace testing::universe;

struct ErrorCase {
  const char* text;
  const char* error;
};

TEST(EftParse, RefusesTextWithoutAUsableHeader) {
  // Text of nothing but white space counts as empty. The first line that isn't blank has to be the
  // header: in the fourth case a good header on the second line doesn't help.
  const ErrorCase cases[] = {
      {"", "Paste a fit: it starts with [Ship, Name]."},
      {" \r\n\t\n  ", "Paste a fit: it starts with [Ship, Name]."},
      {"[", "A fit starts with a line like [Rifter, My Rifter]."},
      {"Rifter, Name\n[Rifter, Name]", "A fit starts with a line like [Rifter, My Rifter]."},
      {"[]", "The first line has no ship name."},
      {"[, Name]", "The first line has no ship name."},
  };
  for (const auto& c : cases) {
    auto parsed = parse_eft_fit(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.error(), c.error) << c.text;
  }
}

TEST(EftParse, ReadsTheHeaderAfterBlankLinesAndWindowsLineEnds) {
  struct HeaderCase {
    const char* text;
    const char* ship;
    const char* name;
  };
  // The first comma ends the ship name and later ones belong to the fit's name, so the last case
  // gives "Brawler, mark 2". Both parts are trimmed.
  const HeaderCase cases[] = {
      {"\r\n\r\n  [Rifter, My Rifter]  \r\nGyrostabilizer II\r\n", "Rifter", "My Rifter"},
      {"[Rifter]", "Rifter", ""},
      {"[ Rifter ,  Brawler, mark 2 ]", "Rifter", "Brawler, mark 2"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_eft_fit(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->ship, c.ship);
    EXPECT_EQ(parsed->name, c.name);
  }
  auto crlf = parse_eft_fit("\r\n\r\n  [Rifter, My Rifter]  \r\nGyrostabilizer II\r\n");
  ASSERT_EQ(crlf->modules.size(), 1u);
  EXPECT_EQ(crlf->modules[0].name, "Gyrostabilizer II");
}

TEST(EftParse, TellsModuleLinesFromQuantityLines) {
  // A line is a quantity line if it ends in x and a whole number, with or without a space between
  // them; "Hammerhead II x" and "x5 spare" fall back to module lines. The second header ends the
  // fit, so the Gyrostabilizer II below it must not show up.
  auto parsed = parse_eft_fit(R"([Rifter, Lines]
200mm AutoCannon II, Republic Fleet EMP S /offline
200mm AutoCannon II, Republic Fleet EMP S /OFFLINE
Gyrostabilizer II/offline
Warp Scrambler II,
[Empty Low slot]

Hammerhead II x5
Hammerhead II x 5
Warrior II x-3 /offline
Hammerhead II x
Hammerhead II x5 spare
[Rifter, Next fit]
Gyrostabilizer II)");
  ASSERT_TRUE(parsed);
  // The /offline mark is matched by exact case: /OFFLINE stays part of the charge's name. A comma
  // with nothing after it means no charge, and the empty slot line leaves no entry.
  const std::vector<EftModuleLine> modules = {
      {"200mm AutoCannon II", "Republic Fleet EMP S", true},
      {"200mm AutoCannon II", "Republic Fleet EMP S /OFFLINE", false},
      {"Gyrostabilizer II", std::nullopt, true},
      {"Warp Scrambler II", std::nullopt, false},
      {"Hammerhead II x", std::nullopt, false},
      {"Hammerhead II x5 spare", std::nullopt, false},
  };
  EXPECT_EQ(parsed->modules, modules);
  // The parser keeps a negative count as written and drops the /offline mark; what a count of -3
  // means is settled when the fit is resolved.
  const std::vector<EftQuantityLine> quantities = {
      {"Hammerhead II", 5}, {"Hammerhead II", 5}, {"Warrior II", -3}};
  EXPECT_EQ(parsed->quantities, quantities);
}

TEST(EftResolve, TurnsNamesIntoTypesAndListsTheUnknownOnes) {
  auto tables = fitting_universe();
  // A misspelt module is left out together with its charge, and the charge is not reported. A
  // misspelt charge is reported, but its gun stays in the fit unloaded, which is the fifth module
  // expected below.
  auto resolved = resolve_eft_fit(tables, R"([rifter, Resolved]
200MM AUTOCANNON II, Republic Fleet EMP S /offline
Prototype Cloaking Device I
Warp Scrambler II
Gyrostabilizer II
Autocanon 200 mm, Republic Fleet EMP S
200mm AutoCannon II, Munition EMP
Warrior II x5
Nanite Repair Paste x100
Warrior II x-3
Warrior II x0
Hammerhead II x501
Hammerhead II x9223372036854775807
Autocanon 200 mm)");
  ASSERT_TRUE(resolved);
  const Fit& fit = resolved->fit;
  EXPECT_EQ(fit.ship_type_id, RIFTER);
  const std::vector<FitModule> modules = {
      {AUTOCANNON, STATE_OFFLINE, EMP_S},
      {CLOAK, STATE_ONLINE, std::nullopt},  // a cloak stays online although it can be activated
      {SCRAMBLER, STATE_ACTIVE, std::nullopt},
      {GYROSTABILIZER, STATE_ONLINE, std::nullopt},
      {AUTOCANNON, STATE_ACTIVE, std::nullopt},
  };
  EXPECT_EQ(fit.modules, modules);
  // A drone line becomes one entry per drone, so x5 gives five. The lines with x-3 and x0 add
  // nothing and are not reported, while x501 and the int64_t maximum are refused whole, so a huge
  // count can't fill memory. The paste is a known name, so it is neither a drone nor unknown.
  EXPECT_EQ(fit.drones, std::vector<FitDrone>(5, FitDrone{WARRIOR, true}));
  EXPECT_TRUE(fit.implants.empty());
  EXPECT_TRUE(fit.skills.empty());
  // Module lines are resolved before quantity lines.
  const std::vector<std::string> unknown = {"Autocanon 200 mm", "Munition EMP", "Autocanon 200 mm",
                                            "Hammerhead II x501", "Hammerhead II x9223372036854775807"};
  // Repeated names are kept, and a refused count is listed with its quantity.
  EXPECT_EQ(resolved->unknown_names, unknown);
  EXPECT_EQ(format_unknown_fit_names_error(std::vector<std::string>{"A", "B"}),
            "Not recognised (left out): A, B. Fits must be copied from an English client (EVE's language "
            "setting): names in other languages aren't recognised.");
}

TEST(EftResolve, LooksNamesUpWhateverTheirLetterCase) {
  auto tables = fitting_universe();
  tables.add_type_info(990001, "Ærøskøbing Ärger Ammo", {PROJECTILE_AMMO_GROUP, 8}, std::nullopt, "Ammo");
  // These names hold letters outside ASCII, so lowering A to Z alone would not make the three
  // spellings meet.
  for (auto name : {"Ærøskøbing Ärger Ammo", "ærøskøbing ärger ammo", "ÆRØSKØBING ÄRGER AMMO"}) {
    EXPECT_EQ(lookup_type_by_name(tables, name), 990001) << name;
  }
  EXPECT_EQ(lookup_type_by_name(tables, "GYROSTABILIZER ii"), GYROSTABILIZER);
  EXPECT_FALSE(lookup_type_by_name(tables, " Gyrostabilizer II"));  // no trimming here
}

TEST(EftResolve, NamesTheUnknownShipAsWritten) {
  auto tables = fitting_universe();
  // The space before the comma is trimmed from the name in the error. An unknown ship fails the
  // whole call, unlike an unknown module, and errors from the header are passed on unchanged.
  auto resolved = resolve_eft_fit(tables, "[Riftr , x]\nGyrostabilizer II");
  ASSERT_FALSE(resolved);
  EXPECT_EQ(resolved.error(), "Unknown ship: Riftr");
  EXPECT_EQ(resolve_eft_fit(tables, "[]").error(), "The first line has no ship name.");
}

TEST(EftWrite, ListsSlotGroupsInOrderAndReadsBackTheSameFit) {
  auto tables = fitting_universe();
  // The modules are deliberately out of slot order, and the two Warriors stand apart with a
  // Hammerhead between them.
  Fit fit{RIFTER,
          {{AUTOCANNON, STATE_ACTIVE, EMP_S},
           {GYROSTABILIZER, STATE_OFFLINE, std::nullopt},
           {AFTERBURNER, STATE_ACTIVE, std::nullopt},
           {BURST_AERATOR, STATE_ONLINE, std::nullopt},
           {AUTOCANNON, STATE_ACTIVE, std::nullopt}},
          {},
          {{WARRIOR, true}, {HAMMERHEAD, false}, {WARRIOR, true}},
          {}};
  // The bracket and the line break in the name each become a space; a break left in would split
  // the header over two lines.
  auto text = fit_to_eft_text(tables, fit, "a]b\nc");
  // Low, medium, high and rig slots follow each other, and within a group the fit's order holds.
  // The Warriors are joined into one x2 line at the place of the first one.
  EXPECT_EQ(text, R"([Rifter, a b c]

Gyrostabilizer II /offline

1MN Afterburner II

200mm AutoCannon II, Republic Fleet EMP S
200mm AutoCannon II

Small Projectile Burst Aerator I

Warrior II x2
Hammerhead II x1)");
  auto back = resolve_eft_fit(tables, text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->eft.name, "a b c");
  EXPECT_EQ(back->fit.modules.size(), 5u);
  EXPECT_EQ(back->fit.modules[0], (FitModule{GYROSTABILIZER, STATE_OFFLINE, std::nullopt}));
  // Reading back gives the modules in written order, so the loaded gun, first in the original fit,
  // is now third. The text has no place for the drones' flag, which is why just their number is
  // compared.
  EXPECT_EQ(back->fit.modules[2], (FitModule{AUTOCANNON, STATE_ACTIVE, EMP_S}));
  EXPECT_EQ(back->fit.drones.size(), 3u);

  // Types without a slot effect are not written; an unknown type is written by its id.
  Fit bare{999, {{NANITE_PASTE, STATE_ONLINE, std::nullopt}}, {}, {}, {}};
  EXPECT_EQ(fit_to_eft_text(tables, bare, "Bare"), "[999, Bare]");
}

// A Caracal's shield booster and the High-grade Crystal set, shaped like the game's data: Alpha
// to Epsilon each lift the booster's amount (68) by their secondary strength (548) of 1 to 5 %,
// and each implant of the set multiplies every carried implant's strength by its set bonus (838):
// 1.15 on Alpha to Epsilon and 1.5 on Omega. A Blue Pill booster would lift the amount by 20 %.
namespace crystal_universe {

constexpr int64_t CARACAL = 621, BOOSTER = 10858, SHIELD_OPERATION = 3416, BLUE_PILL = 10156;
constexpr int64_t ALPHA = 20121, BETA = 20157, GAMMA = 20158, DELTA = 20159, EPSILON = 20160, OMEGA = 20508;
constexpr int64_t IMPLANT_GROUP = 300, BOOSTER_GROUP = 303, IMPLANT_CATEGORY = 20;

DogmaTables tables() {
  testing::TablesBuilder b;
  b.attribute(68, 0, true).attribute(548, 0, true).attribute(838, 1, true).attribute(182, 0, true);
  b.effect(13, 0).effect(4, 1);
  b.effect(1397, 0, {{"charID", "LocationGroupModifier", 548, 838, 4, IMPLANT_GROUP, std::nullopt}});
  // This lifts attribute 68 of items that need SHIELD_OPERATION. The shield booster names that
  // skill in attribute 182; without it the implants would leave its amount at 100.
  b.effect(9500, 0, {testing::skill_modifier(SHIELD_OPERATION, 68, 548, 6)});
  b.type(CARACAL, "Caracal", 26, 6);
  b.type(BOOSTER, "Medium Shield Booster II", 40, 7, {{68, 100}, {182, SHIELD_OPERATION}}, {13, 4});
  const std::pair<int64_t, const char*> set[] = {{ALPHA, "Alpha"}, {BETA, "Beta"}, {GAMMA, "Gamma"},
                                                 {DELTA, "Delta"}, {EPSILON, "Epsilon"}};
  // Counts up with the loop, so the order of the set decides the strengths: Alpha gets 1 and
  // Epsilon 5.
  double strength = 1;
  for (auto [id, letter] : set) {
    b.type(id, std::string("High-grade Crystal ") + letter, IMPLANT_GROUP, IMPLANT_CATEGORY,
           {{548, strength++}, {838, 1.15}}, {1397, 9500});
  }
  // Omega has no strength and no effect 9500, so it helps purely by raising the other five.
  b.type(OMEGA, "High-grade Crystal Omega", IMPLANT_GROUP, IMPLANT_CATEGORY, {{838, 1.5}}, {1397});
  b.type(BLUE_PILL, "Standard Blue Pill Booster", BOOSTER_GROUP, IMPLANT_CATEGORY, {{548, 20}}, {9500});
  return b.build();
}

constexpr const char* SET_LINES = R"(High-grade Crystal Alpha
High-grade Crystal Beta
High-grade Crystal Gamma
High-grade Crystal Delta
High-grade Crystal Epsilon
High-grade Crystal Omega)";

}  // namespace crystal_universe

// The set's bonuses multiply to 1.15^5 * 1.5 on each strength; as modules the six would lift the
// booster only by their own strengths, 1.01 * 1.02 * 1.03 * 1.04 * 1.05 = x1.159.
TEST(EftImplants, ImplantLinesAreTheFitsImplantsWhereverTheyStand) {
  using namespace crystal_universe;
  // About 3.017, so Alpha's 1 % becomes 3.017 % and Epsilon's 5 % becomes 15.085 %. The five lifts
  // multiply in full, with no stacking penalty.
  const double set = std::pow(1.15, 5) * 1.5;
  const double full_set = (1 + 0.01 * set) * (1 + 0.02 * set) * (1 + 0.03 * set) * (1 + 0.04 * set) * (1 + 0.05 * set);
  struct Case {
    const char* name;
    std::string eft;
    size_t implants;
    std::vector<std::string> boosters;
    double boost;
  };
  // The pill must come back in boosters and change nothing: the third case expects the same amount
  // as the second, without a further 20 %. Gamma alone still applies its set bonus to itself, 3 *
  // 1.15 = 3.45 %, giving 103.45.
  const Case cases[] = {
      {"the booster alone", "[Caracal, Crystal]\nMedium Shield Booster II", 0, {}, 100},
      {"the set in its own section after the modules", std::string("[Caracal, Crystal]\nMedium Shield Booster II\n\n") +
       SET_LINES, 6, {}, 100 * full_set},
      {"the set first and a booster pill among them",
       std::string("[Caracal, Crystal]\n") + SET_LINES + "\nStandard Blue Pill Booster\n\nMedium Shield Booster II", 6,
       {"Standard Blue Pill Booster"}, 100 * full_set},
      {"one implant of the set", "[Caracal, Crystal]\nMedium Shield Booster II\n\nHigh-grade Crystal Gamma", 1, {},
       100 * (1 + 0.03 * 1.15)},
  };
  auto tables = crystal_universe::tables();
  for (const auto& c : cases) {
    auto resolved = resolve_eft_fit(tables, c.eft);
    ASSERT_TRUE(resolved) << c.name;
    EXPECT_TRUE(resolved->unknown_names.empty()) << c.name;
    EXPECT_EQ(resolved->fit.modules, (std::vector<FitModule>{{BOOSTER, STATE_ACTIVE, std::nullopt}})) << c.name;
    EXPECT_EQ(resolved->fit.implants.size(), c.implants) << c.name;
    EXPECT_EQ(resolved->boosters, c.boosters) << c.name;
    // Item 2 has to be the shield booster with none, one or six implants, so implants must not
    // shift the index of the modules.
    EXPECT_NEAR(DogmaFit::build(tables, resolved->fit).eval_attribute(2, 68), c.boost, 1e-9) << c.name;
  }
  // Checks the expected product itself against a rounded figure.
  EXPECT_NEAR(full_set, 1.536, 5e-4);
}

TEST(EftImplants, AWrittenFitListsItsImplantsInTheirOwnSectionAndReadsBack) {
  using namespace crystal_universe;
  auto tables = crystal_universe::tables();
  // The whole fit can be compared afterwards because it holds nothing the text would lose: no
  // skills, no drones, and a module in the state that reading gives it.
  Fit fit{CARACAL, {{BOOSTER, STATE_ACTIVE, std::nullopt}}, {ALPHA, OMEGA}, {}, {}};
  auto text = fit_to_eft_text(tables, fit, "Crystal");
  EXPECT_EQ(text, "[Caracal, Crystal]\n\nMedium Shield Booster II\n\nHigh-grade Crystal Alpha\nHigh-grade Crystal Omega");
  auto back = resolve_eft_fit(tables, text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->fit, fit);
}

}  // namespace
}  // namespace brelvix::domain
