#include <gtest/gtest.h>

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
  const std::vector<EftModuleLine> modules = {
      {"200mm AutoCannon II", "Republic Fleet EMP S", true},
      {"200mm AutoCannon II", "Republic Fleet EMP S /OFFLINE", false},
      {"Gyrostabilizer II", std::nullopt, true},
      {"Warp Scrambler II", std::nullopt, false},
      {"Hammerhead II x", std::nullopt, false},
      {"Hammerhead II x5 spare", std::nullopt, false},
  };
  EXPECT_EQ(parsed->modules, modules);
  const std::vector<EftQuantityLine> quantities = {
      {"Hammerhead II", 5}, {"Hammerhead II", 5}, {"Warrior II", -3}};
  EXPECT_EQ(parsed->quantities, quantities);
}

TEST(EftResolve, TurnsNamesIntoTypesAndListsTheUnknownOnes) {
  auto tables = fitting_universe();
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
  EXPECT_EQ(fit.drones, std::vector<FitDrone>(5, FitDrone{WARRIOR, true}));
  EXPECT_TRUE(fit.implants.empty());
  EXPECT_TRUE(fit.skills.empty());
  // Module lines are resolved before quantity lines.
  const std::vector<std::string> unknown = {"Autocanon 200 mm", "Munition EMP", "Autocanon 200 mm",
                                            "Hammerhead II x501", "Hammerhead II x9223372036854775807"};
  EXPECT_EQ(resolved->unknown_names, unknown);
  EXPECT_EQ(format_unknown_fit_names_error(std::vector<std::string>{"A", "B"}),
            "Not recognised (left out): A, B. Fits must be copied from an English client (EVE's language "
            "setting): names in other languages aren't recognised.");
}

TEST(EftResolve, LooksNamesUpWhateverTheirLetterCase) {
  auto tables = fitting_universe();
  tables.add_type_info(990001, "Ærøskøbing Ärger Ammo", {PROJECTILE_AMMO_GROUP, 8}, std::nullopt, "Ammo");
  for (auto name : {"Ærøskøbing Ärger Ammo", "ærøskøbing ärger ammo", "ÆRØSKØBING ÄRGER AMMO"}) {
    EXPECT_EQ(lookup_type_by_name(tables, name), 990001) << name;
  }
  EXPECT_EQ(lookup_type_by_name(tables, "GYROSTABILIZER ii"), GYROSTABILIZER);
  EXPECT_FALSE(lookup_type_by_name(tables, " Gyrostabilizer II"));  // no trimming here
}

TEST(EftResolve, NamesTheUnknownShipAsWritten) {
  auto tables = fitting_universe();
  auto resolved = resolve_eft_fit(tables, "[Riftr , x]\nGyrostabilizer II");
  ASSERT_FALSE(resolved);
  EXPECT_EQ(resolved.error(), "Unknown ship: Riftr");
  EXPECT_EQ(resolve_eft_fit(tables, "[]").error(), "The first line has no ship name.");
}

TEST(EftWrite, ListsSlotGroupsInOrderAndReadsBackTheSameFit) {
  auto tables = fitting_universe();
  Fit fit{RIFTER,
          {{AUTOCANNON, STATE_ACTIVE, EMP_S},
           {GYROSTABILIZER, STATE_OFFLINE, std::nullopt},
           {AFTERBURNER, STATE_ACTIVE, std::nullopt},
           {BURST_AERATOR, STATE_ONLINE, std::nullopt},
           {AUTOCANNON, STATE_ACTIVE, std::nullopt}},
          {},
          {{WARRIOR, true}, {HAMMERHEAD, false}, {WARRIOR, true}},
          {}};
  auto text = fit_to_eft_text(tables, fit, "a]b\nc");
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
  EXPECT_EQ(back->fit.modules[2], (FitModule{AUTOCANNON, STATE_ACTIVE, EMP_S}));
  EXPECT_EQ(back->fit.drones.size(), 3u);

  // Types without a slot effect are not written; an unknown type is written by its id.
  Fit bare{999, {{NANITE_PASTE, STATE_ONLINE, std::nullopt}}, {}, {}, {}};
  EXPECT_EQ(fit_to_eft_text(tables, bare, "Bare"), "[999, Bare]");
}

}  // namespace
}  // namespace brelvix::domain
