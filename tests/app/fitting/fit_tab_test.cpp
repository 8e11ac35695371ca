// The Fit tab's Stats panel over the fixture universe: the pilot line, resources, layers,
// capacitor, damage and the Upgrades section, with the pilot's skills from the fake ESI and the
// prices from the fake Fuzzwork.
#include "app/fitting/fit_tab.hpp"

#include <SQLiteCpp/Database.h>

#include "fitting_fixture.hpp"

namespace brelvix::app::testing {
namespace {

class FitTabTest : public FittingTest {
 protected:
  // Uses EXPECT because ASSERT can't be used in a function that returns a value. On an error it
  // records the text and returns an empty page, so the caller's checks fail too instead of the
  // test throwing.
  std::string panel(std::string_view eft, std::string_view pilot = "all5", domain::FitTabOptions options = {}) {
    auto html = render_fit_tab(eft, pilot, options);
    EXPECT_TRUE(html) << html.error();
    return html.value_or("");
  }
  static bool has(const std::string& html, std::string_view part) { return html.find(part) != std::string::npos; }
};

TEST_F(FitTabTest, AllSkillsVFliesTheFitAndEveryFigureIsShown) {
  std::string html = panel(RIFTER_FIT);
  EXPECT_TRUE(html.starts_with(R"(<h3>Rifter <span class="muted small">Tackle</span></h3><p class="good"><b>All skills V</b> can fly this fit.</p>)"))
      << html;
  EXPECT_TRUE(has(html, R"(<tr><td>Calibration</td><td class="num ">0.0 / 400.0 </td></tr>)")) << html;
  EXPECT_TRUE(has(html, R"(<tr><td>Shield</td><td class="num">)"));
  EXPECT_TRUE(has(html, R"(<tr class="total"><td><b>Total</b></td>)"));
  EXPECT_TRUE(has(html, "<h3>Capacitor</h3><p><b class=")) << html;
  EXPECT_TRUE(has(html, R"(<h3>Damage</h3><p class="muted small">No loaded weapons or drones that deal damage.</p>)"));
  // With no options given, the use is guessed from the fit and the limits are 100M per module and
  // 1B in total.
  EXPECT_TRUE(has(html, R"(No other version of these modules makes this fit better for <b>PvE (missions, ratting, sites) (guessed from the fit)</b> within 100.00M per module and 1.00B in total.</p>)"))
      << html;
  EXPECT_TRUE(has(html, R"(href="/fittings?hull=587&start=pasted")"));
  // ASSERT, because front() below needs a query to exist. The vectors are compared in order, and
  // the types are all other versions, none of them a module already in the fit.
  ASSERT_EQ(fuzzwork_.queries().size(), 1u) << "one price request for the page";
  EXPECT_EQ(fuzzwork_.queries().front().types,
            (std::vector<int64_t>{fx::AFTERBURNER_II, fx::REPUBLIC_FLEET_AFTERBURNER, fx::FEDERATION_NAVY_AFTERBURNER,
                                  fx::REPUBLIC_FLEET_AUTOCANNON}));
}

// "~" marks CCP's average price: where nobody sells the item, or everywhere while Fuzzwork
// couldn't be read, which the note then says rather than that nobody sells it.
TEST_F(FitTabTest, TheAveragePriceMarkNamesFuzzworkWhenItCouldntBeRead) {
  // The two notes exclude each other, so each render is checked for the one it needs and against
  // the other.
  const std::string nobody_sells =
      "~ = nobody sells it there, so CCP's average price is shown (usually a contract item);";
  const std::string unread = "~ = CCP's average price, as Fuzzwork's prices couldn't be read;";
  std::string answered = panel(RIFTER_FIT);
  EXPECT_TRUE(has(answered, nobody_sells)) << answered;
  EXPECT_FALSE(has(answered, unread));

  // The first render had its answers, yet the second must notice the failure, so prices already
  // fetched must not hide it.
  fuzzwork_.fail_station(fx::JITA_STATION);
  std::string failed = panel(RIFTER_FIT);
  EXPECT_TRUE(has(failed, unread)) << failed;
  EXPECT_FALSE(has(failed, nobody_sells));
}

TEST_F(FitTabTest, APilotsMissingSkillsAreListedAndUnknownNamesWarnedAboutFirst) {
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava <3", brelvix::testing::all_sso_scopes())});
  // Gunnery 1 is the pilot's only skill, so it is missing from the expected list while the other
  // three are named at level 1.
  skills_of(AVA, {{{"skill_id", fx::GUNNERY}, {"trained_skill_level", 1}}});
  // The extra line is a module name the universe doesn't know. The zeros in the options mean no
  // limit, not a budget of nothing, as the last check shows.
  std::string html = panel(std::string(RIFTER_FIT) + "\nWarp Disruptor XI", std::to_string(AVA),
                           {"pvp", 0, 0});
  size_t warning = html.find(R"(<p class="warnc">)");
  size_t pilot = html.find(R"(<p class="bad"><b>Ava &lt;3</b> needs: Small Projectile Turret 1, Minmatar Frigate 1, Afterburner 1</p>)");
  ASSERT_NE(warning, std::string::npos) << html;
  ASSERT_NE(pilot, std::string::npos) << html;
  EXPECT_LT(warning, pilot);
  EXPECT_TRUE(has(html, "Warp Disruptor XI"));
  EXPECT_TRUE(has(html, "use Ava &lt;3's current skills anyway."));
  EXPECT_TRUE(has(html, "better for <b>PvP</b> within no limit per module and no limit in total.</p>")) << html;
}

TEST_F(FitTabTest, PastedImplantsAreListedAndCountedAndBoostersNamedAsLeftOut) {
  // The fit gets one implant and one booster after blank lines. The implant must be listed and
  // also reach the figures, which the CPU row checks; the booster is only named.
  std::string html = panel(std::string(RIFTER_FIT) +
                           "\n\nZainou 'Gypsy' CPU Management EE-603\n\nStandard Blue Pill Booster");
  EXPECT_TRUE(has(html, R"(can fly this fit.</p><p class="small"><b>Implants</b> Zainou &#39;Gypsy&#39; CPU )"
                        R"(Management EE-603</p><p class="muted small">Boosters aren't counted: Standard Blue Pill )"
                        R"(Booster.</p>)"))
      << html;
  EXPECT_TRUE(has(html, R"(<tr><td>CPU</td><td class="num ">38.0 / 133.9 tf</td></tr>)")) << html;
  EXPECT_FALSE(has(html, R"(class="warnc")")) << "neither is an unknown name";
}

TEST_F(FitTabTest, WithoutModuleVersionsTheUpgradesWaitAndNoPriceIsAsked) {
  {
    SQLite::Database universe(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
    universe.exec("DELETE FROM type_variants");
  }
  std::string html = panel(RIFTER_FIT);
  EXPECT_TRUE(has(html, "<h3>Upgrades</h3><p class=\"muted small\">Upgrade suggestions need the newer static data"));
  // With no versions to suggest there is nothing to price, so neither Fuzzwork nor CCP's average
  // prices may be asked.
  EXPECT_TRUE(fuzzwork_.queries().empty());
  EXPECT_TRUE(fake_.requests("GET", "/markets/prices").empty());
}

TEST_F(FitTabTest, TheFitOrThePilotThatDoesNotReadIsTheAnswer) {
  // Each call has one bad input: a fit that is blank once trimmed, a ship the universe doesn't
  // know, and a pilot given by name, where the other tests pass all5 or a character id.
  EXPECT_EQ(render_fit_tab(" \n", "all5", {}), std::unexpected(std::string("Paste a fit: it starts with [Ship, Name].")));
  EXPECT_EQ(render_fit_tab("[Gila, x]", "all5", {}), std::unexpected(std::string("Unknown ship: Gila")));
  EXPECT_EQ(render_fit_tab(RIFTER_FIT, "Ava", {}), std::unexpected(std::string("Pick a pilot.")));
}

struct CellCase {
  const char* what;
  domain::FitStats before, after;
  std::string cell;
};

// Without a stable level the capacitor runs out after 150 seconds, which the texts below show as
// 2m 30s. Fields not set here keep their defaults.
domain::FitStats stats(double dps, double align, double cap_score, std::optional<double> stable) {
  domain::FitStats s;
  s.dps = dps;
  s.align = align;
  s.cap_score = cap_score;
  s.cap_stable = stable;
  if (!stable) s.cap_lasts = 150;
  return s;
}

TEST(FitFigures, APlanOfSwapsWithoutAPriceSaysItsPriceIsUnknown) {
  // Builds a plan with one swap per price. An unknown price adds 0 to spent, so spent alone can't
  // tell a free plan from an unpriced one, and the text has to look at the swaps too.
  auto plan = [](std::vector<std::optional<double>> prices) {
    domain::BudgetUpgrade upgrade;
    for (std::optional<double> price : prices) {
      upgrade.applied.push_back({.price = price});
      upgrade.spent += price.value_or(0);
    }
    return upgrade;
  };
  EXPECT_EQ(plan_cost_text(plan({std::nullopt, std::nullopt})), "an unknown price") << "not 0";
  EXPECT_EQ(plan_cost_text(plan({1.5e6, 2.5e6})), "4.00M");
  EXPECT_EQ(plan_cost_text(plan({1.5e6, std::nullopt})), "1.50M plus modules without a price");
  // The verb follows the count: one swap makes, two swaps make.
  EXPECT_EQ(plan_swaps_text(plan({4e6})), "1 swap for 4.00M makes");
  EXPECT_EQ(plan_swaps_text(plan({1.5e6, 2.5e6})), "2 swaps for 4.00M make");
}

TEST(FitFigures, WhatChangesIsNamedFromHalfAPercentAndColouredByDirection) {
  // From 100 to 100.4 is 0.4 %, below the half percent, so the cell is empty. In the last case DPS
  // goes from 100 to 110, a good +10 %, while align goes from 5 to 6, a bad +20 %, since less time
  // is better.
  const CellCase cases[] = {
      {"equal", stats(100, 5, 0.5, 40), stats(100, 5, 0.5, 40), ""},
      {"0.4 % is not named", stats(100, 5, 0.5, 40), stats(100.4, 5, 0.5, 40), ""},
      {"better damage, slower align, capacitor running out", stats(100, 5, 0.8, 62.4), stats(110, 6, 0.2, std::nullopt),
       R"(<span class="good">DPS +10.0%</span> · <span class="bad">Align +20.0%</span> · <span class="bad">cap lasts 2m 30s</span>)"},
  };
  for (const CellCase& c : cases) EXPECT_EQ(render_stat_cell(c.before, c.after), c.cell) << c.what;
  EXPECT_EQ(capacitor_text(stats(0, 0, 0, 62.4)), "stable 62%");
  EXPECT_EQ(capacitor_text(stats(0, 0, 0, std::nullopt)), "lasts 2m 30s");

  // A change from 100 to 100.004 shows as 100 on both sides, with an empty muted cell instead of
  // +0.0%. Align from 5 to 4 is -20 % and good.
  auto rows = render_stat_compare_rows(fit_stat_rows(stats(100, 5, 0, 1)), fit_stat_rows(stats(100.004, 4, 0, 1)));
  EXPECT_EQ(rows,
            R"(<tr><td>DPS</td><td class="num">100</td><td class="num">100</td><td class="num muted"></td></tr>)"
            R"(<tr><td>Align</td><td class="num">5.0 s</td><td class="num">4.0 s</td><td class="num good">-20.0%</td></tr>)")
      << "figures 0 on both sides are left out";

  // The flag marks an average price and becomes the ~ in the text. The last argument is a
  // quantity, so two of type 1 cost 2 x 4M = 8.00M; type 3 isn't in the map and gets words instead
  // of 0.
  MarkedPriceMap prices{{1, {4e6, false}}, {2, {2.5e9, true}}};
  EXPECT_EQ(format_module_price(prices, 1, 2), "8.00M");
  EXPECT_EQ(format_module_price(prices, 2, 1), "~2.50B");
  EXPECT_EQ(format_module_price(prices, 3, 1), "no market price");
}

TEST(FitFigures, TheDamageSectionCountsDronesInTheVolleyAndSaysWhyDronesCantLaunch) {
  struct Case {
    const char* what;
    domain::FitDamage damage;
    std::string section;
  };
  // For the five drones, 237.6 / 4 = 59.4 shows as 59 and the volley of 237.6 as 238. A drone
  // warning stands in place of the figures when nothing else deals damage, and follows them in
  // small print when guns do.
  const Case cases[] = {
      {"nothing deals damage", {}, R"(<h3>Damage</h3><p class="muted small">No loaded weapons or drones that deal damage.</p>)"},
      {"drones without the Drones skill", {.drones_left_out = domain::DronesLeftOut::no_drone_skill},
       R"(<h3>Damage</h3><p class="warnc">Ava &lt;3 can't launch the fit's drones: launching drones takes the Drones )"
       R"(skill.</p>)"},
      {"drones without bandwidth", {.drones_left_out = domain::DronesLeftOut::no_bandwidth},
       R"(<h3>Damage</h3><p class="warnc">The ship's drone bandwidth holds none of the fit's drones, so they deal no )"
       R"(damage.</p>)"},
      {"five drones", {.thermal = 237.6 / 4, .drone_dps = 237.6 / 4, .volley = 237.6},
       R"(<h3>Damage</h3><p><b>59 DPS</b> <span class="muted small">drones 59 · volley 238</span></p><p class="small">EM )"
       R"(0 · Thermal 59 · Kinetic 0 · Explosive 0</p>)"},
      {"guns beside drones that can't launch",
       {.kinetic = 30, .turret_dps = 30, .volley = 60, .drones_left_out = domain::DronesLeftOut::no_drone_skill},
       R"(<h3>Damage</h3><p><b>30 DPS</b> <span class="muted small">turrets 30 · volley 60</span></p><p class="small">EM )"
       R"(0 · Thermal 0 · Kinetic 30 · Explosive 0</p><p class="warnc small">Ava &lt;3 can't launch the fit's drones: )"
       R"(launching drones takes the Drones skill.</p>)"},
  };
  // The pilot's name holds a < on purpose, so the expected sections also check that it is escaped.
  for (const Case& c : cases) EXPECT_EQ(render_damage_section(c.damage, "Ava <3"), c.section) << c.what;
}

}  // namespace
}  // namespace brelvix::app::testing
