// The Hauling tab over hauling scans made by hand: the status line, the hub warning, the rows
// shown and the summary over them.
#include "app/market/haul_tab.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/market/flip_finder_page.hpp"
#include "app/market/haul_scan.hpp"
#include "app/prefs/core_prefs.hpp"
#include "base/format.hpp"
#include "core/settings.hpp"
#include "market_fixture.hpp"

namespace brelvix::app {
namespace {

// The exact markup of a tab that has no result. One test compares it with the whole output, so a
// change in the wording or spacing of the page has to be repeated here.
constexpr std::string_view NO_SCAN =
    R"(<section class="panel"><header><h2>Hauling</h2></header><div class="body"><p>No hauling scan yet. Rescan )"
    R"((above) or wait for the background job (every 30 minutes).</p></div></section>)";

// Line i makes 1,000 × (400 − i) ISK.
HaulLine line(int i) {
  domain::HaulRow row{fmt::format("Item <{}>", i), 1000 + i, 100, 150, 2.4, 400.0 - i, 1000, 1000 * (400.0 - i),
                      0.314, 10, i % 2 == 0};
  // The second hub is Amarr, three jumps away, which the row shows as "Amarr 3j".
  return {row, domain::TRADE_HUBS[1], 3};
}

// Lines are added from the highest profit to the lowest, so the first 150 are also the best 150.
// The hub given is the one the results sell into, Jita unless a test says otherwise.
HaulScan scan_with(int lines, const domain::TradeHub& hub = domain::TRADE_HUBS[0]) {
  HaulScan scan;
  for (int i = 0; i < lines; ++i) scan.lines.push_back(line(i));
  scan.hub = hub;
  // This is 2026-08-18T12:00:00 UTC plus three quarters of a second. The page is expected to show
  // whole seconds, so the fraction must disappear.
  scan.taken_at = 1787054400.75;
  scan.priced_count = 1000;
  return scan;
}

// The scan state is reached through a free function and outlives a fixture object, so it is
// cleared both before and after each test. Otherwise a planted result could leak into the next
// one.
class HaulTabTest : public MarketTest {
 protected:
  HaulTabTest() { lock_haul_scan().state = HaulScanState{}; }
  ~HaulTabTest() override { lock_haul_scan().state = HaulScanState{}; }
  // Replaces all four parts of the state at once, so a case never inherits the status, error or
  // result of the case before it. The lock is a temporary that ends with the statement, before the
  // tab is rendered.
  void plant(std::optional<HaulScan> scan, bool running = false, std::string status = "", std::string error = "") {
    lock_haul_scan().state = {running, std::move(status), std::move(error), std::move(scan)};
  }
};

// A running scan shows its status and hides an error left from before, and the error shows once
// nothing is running. Either line comes first, and an old result stays visible below it. Both
// texts must be escaped.
TEST_F(HaulTabTest, TheStatusLineStandsAboveTheResultOrItsAbsence) {
  struct Case {
    const char* label;
    bool running;
    const char* status;
    const char* error;
    bool result;
    std::string starts;
  };
  const Case cases[] = {
      {"nothing yet", false, "", "", false, std::string(NO_SCAN)},
      {"running, nothing yet", true, "Pricing at <Rens>…", "", false,
       "<p>Pricing at &lt;Rens&gt;…</p>" + std::string(NO_SCAN)},
      {"failed, nothing yet", false, "", "No <Jita> history", false,
       R"(<p class="bad">No &lt;Jita&gt; history</p>)" + std::string(NO_SCAN)},
      {"running over an old result", true, "Reading item sizes…", "an old error", true,
       R"(<p>Reading item sizes…</p><section class="panel"><header><h2>Hauling into Jita</h2>)"},
      {"failed over an old result", false, "", "Fuzzwork didn't answer. Try again in a minute.", true,
       R"(<p class="bad">Fuzzwork didn&#39;t answer. Try again in a minute.</p><section class="panel">)"},
  };
  for (const Case& c : cases) {
    plant(c.result ? std::optional(scan_with(2)) : std::nullopt, c.running, c.status, c.error);
    std::string tab = render_haul_tab();
    EXPECT_TRUE(tab.starts_with(c.starts)) << c.label << "\n" << tab;
    // Without a result the expected text is the entire tab, so equality also proves that nothing
    // follows it. With a result only the beginning is compared.
    if (!c.result) {
      EXPECT_EQ(tab, c.starts) << c.label;
    }
  }
}

TEST_F(HaulTabTest, AResultForAnotherHubSaysSo) {
  // The result sells into Amarr while the chosen hub is still Jita, so the tab has to name both.
  plant(scan_with(1, domain::TRADE_HUBS[1]));
  std::string tab = render_haul_tab();
  EXPECT_TRUE(tab.starts_with(R"(<p class="warnc">These results sell into Amarr. Rescan to sell into Jita.</p>)"));
  EXPECT_TRUE(contains(tab, "<h2>Hauling into Amarr</h2>"));
  EXPECT_TRUE(contains(tab, "share of Amarr's daily volume"));
  // Choosing Amarr makes the same planted result match the hub, and the warning must go without a
  // new scan.
  ASSERT_TRUE(set_market_hub(60008494));
  EXPECT_FALSE(contains(render_haul_tab(), "warnc\">These results"));
}

TEST_F(HaulTabTest, ShowsTheTop150AndTotalsThoseOnly) {
  struct Case {
    int lines;
    size_t rows;
    std::string summary;
  };
  // Adds up 1,000 × (400 − i) for i from 0 to 149, which is 48,825,000. A total over all 400 lines
  // would be 80,200,000, so the two can't be confused.
  double top150 = 0;
  for (int i = 0; i < 150; ++i) top150 += line(i).row.profit;
  // Three lines make 400,000 + 399,000 + 398,000 = 1,197,000, shown as 1.20M. A single line takes
  // the singular and drops the total. With no lines there is still one table row, which holds the
  // message that nothing clears the bar.
  const Case cases[] = {
      {400, 150,
       fmt::format(R"(<b>400</b> items clear 5% after fees and courier, <b class="good">{}</b> if you did the top )"
                   R"(150.)",
                   base::format_compact_number(top150))},
      {3, 3, R"(<b>3</b> items clear 5% after fees and courier, <b class="good">1.20M</b> if you did the top 3.)"},
      {1, 1, R"(<b>1</b> item clears 5% after fees and courier)"},
      {0, 1, R"(<b>0</b> items clear 5% after fees and courier, <b class="good">0</b> if you did the top 0.)"},
  };
  for (const Case& c : cases) {
    plant(scan_with(c.lines));
    std::string tab = render_haul_tab();
    EXPECT_EQ(occurrences(tab, "<tr><td"), c.rows) << c.lines;
    EXPECT_TRUE(contains(tab, c.summary)) << c.lines << "\n" << tab;
    EXPECT_EQ(contains(tab, "Nothing clears the bar right now."), c.lines == 0) << c.lines;
  }
}

TEST_F(HaulTabTest, ARowAndTheExplanationCarryTheScanAndTheStoredCourierTerms) {
  // Values chosen to be recognised in the explanation below: 900000 appears as 900.00K, 60000 as
  // 60,000, 3e9 as 3.00B and the share as 25%.
  ASSERT_TRUE(core::pref_put("industry", nlohmann::json{{"per_jump", 900000}, {"load_m3", 60000},
                                                         {"collateral_cap", 3e9}, {"share_pct", 25}}));
  HaulScan scan = scan_with(2);
  scan.skipped = {"Rens (Fuzzwork didn't answer)", "Hek (no high-sec route)"};
  plant(scan);
  std::string tab = render_haul_tab();
  EXPECT_TRUE(contains(
      tab, R"(<tr><td>Item &lt;0&gt;</td><td>Amarr <span class="muted small">3j</span></td><td class="num">100</td>)"
           R"(<td class="num">150 <span class="muted small">list</span></td><td class="num">1000</td>)"
           R"(<td class="num">10</td><td class="num">2</td><td class="num">400</td>)"
           R"(<td class="num"><b class="good">400.00K</b></td><td class="num">31%</td></tr>)"))
      << tab;
  EXPECT_TRUE(contains(tab, R"(<span class="muted small">sell to buy order</span>)"));
  EXPECT_TRUE(contains(tab, R"(Checked 1000 items, scanned <span data-ago="2026-08-18T12:00:00Z">)"
                            R"(2026-08-18T12:00:00Z</span>. <span class="warnc">Skipped: Rens (Fuzzwork didn&#39;t )"
                            R"(answer), Hek (no high-sec route).</span>)"));
  EXPECT_TRUE(contains(tab, "capped at your 25% share of Jita's daily volume. Courier 900.00K a high-sec jump per "
                            "60,000 m³ or 3.00B collateral (Industry settings)."));
  // A zero time is shown as the start of 1970 and not left out. It is counted twice because the
  // time stands in both the attribute and the text.
  scan.taken_at = 0;
  plant(scan);
  EXPECT_EQ(occurrences(render_haul_tab(), "1970-01-01T00:00:00Z"), 2u);
}

TEST_F(HaulTabTest, TheFlipFinderShowsItUnderItsFrame) {
  plant(scan_with(1));
  // The third field of the request picks the tab, and the hidden field that carries it has to be
  // on the page twice.
  std::string page = render_flips_screen(ScreenRequest{"flips", std::nullopt, "haul", {}}, {});
  EXPECT_EQ(occurrences(page, R"(<input type="hidden" name="tab" value="haul">)"), 2u);
  EXPECT_TRUE(contains(page, "<h2>Hauling into Jita</h2>"));
}

}  // namespace
}  // namespace brelvix::app
