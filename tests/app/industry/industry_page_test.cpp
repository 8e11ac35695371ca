// The industry page's frame: the tab chosen from the address, the scan's status line, the note
// and the first-scan panel.
#include "app/industry/industry_page.hpp"

#include <fmt/format.h>

#include "app/industry/industry_scan.hpp"
#include "core/esi/esi_client.hpp"
#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view FIRST_SCAN = "The first scan runs a minute after the app starts";

// Gives the id in the first chosen tab's link, up to the closing quote, or "" when no tab is
// chosen. A second chosen tab would go unseen here, so the test counts those itself.
std::string tab_on(const std::string& page) {
  size_t at = page.find(R"(<a class="tab on" href="/industry?tab=)");
  if (at == std::string::npos) return "";
  at += std::string_view(R"(<a class="tab on" href="/industry?tab=)").size();
  return page.substr(at, page.find('"', at) - at);
}

// Gives the tab id the Rescan form sends back, which keeps the user on the same tab after the
// post. The page must hold the field.
std::string hidden_tab(const std::string& page) {
  constexpr std::string_view FIELD = R"(<input type="hidden" name="tab" value=")";
  size_t at = page.find(FIELD) + FIELD.size();
  return page.substr(at, page.find('"', at) - at);
}

TEST_F(IndustryPageTest, TheTabComesFromTheAddressAndAnItemOpensTheBuildList) {
  plant(scan_of({costed(587, "Rifter", 5000)}));
  struct Case {
    const char* tab;
    std::optional<int64_t> type_id;
    const char* chosen;
    std::string_view body;
  };
  // Ids match by exact case, and an unknown one falls back to make. A type id then turns make into
  // build, so "Ledger" with 34 opens build, but it leaves the other known tabs as they are:
  // "slots" with 34 stays slots.
  const Case cases[] = {
      {"", {}, "make", R"(id="make-list")"},
      {"Make", {}, "make", R"(id="make-list")"},
      {"make", {}, "make", R"(id="make-list")"},
      {"", 34, "build", R"(id="ind-list")"},
      {"make", 34, "build", R"(id="ind-list")"},
      {"Ledger", 34, "build", R"(id="ind-list")"},
      {"build", {}, "build", R"(id="ind-list")"},
      {"slots", 34, "slots", R"(id="slot-plan")"},
      {"supply", {}, "supply", "Lines in the plan"},
      {"research", {}, "research", "Your blueprint originals"},
      {"settings", 34, "settings", "Save and rescan"},
      {"invent", {}, "invent", "Invention is costed after each Industry scan."},
      {"ledger", {}, "ledger", "No finished manufacturing jobs archived yet."},
  };
  for (const Case& c : cases) {
    std::string shown = page(c.tab, c.type_id);
    EXPECT_EQ(tab_on(shown), c.chosen) << c.tab;
    EXPECT_EQ(occurrences(shown, R"(class="tab on")"), 1u) << c.tab;
    // The open-ended prefix matches chosen and plain links alike, so 8 is the whole bar.
    EXPECT_EQ(occurrences(shown, R"(<a class="tab)"), 8u) << c.tab;
    EXPECT_EQ(hidden_tab(shown), c.chosen) << c.tab << ": the Rescan form holds the chosen id";
    EXPECT_TRUE(contains(shown, c.body)) << c.tab;
  }
}

TEST_F(IndustryPageTest, BeforeTheFirstScanOnlyLedgerAndSettingsRenderTheirBodies) {
  std::string bare = page();
  EXPECT_EQ(tab_on(bare), "make");
  EXPECT_TRUE(contains(
      bare, R"(<span class="muted">No scan yet: Rescan reads prices and your pilots (about a minute).</span></div>)"));
  EXPECT_TRUE(contains(bare, FIRST_SCAN));
  // The panel closes the page, so no empty list of the tab follows it.
  EXPECT_TRUE(bare.ends_with("Rescan starts one now.</p></div></section>"));
  for (const char* tab : {"build", "slots", "supply", "research", "invent"}) {
    EXPECT_TRUE(contains(page(tab), FIRST_SCAN)) << tab;
  }
  for (const char* tab : {"ledger", "settings"}) EXPECT_FALSE(contains(page(tab), FIRST_SCAN)) << tab;

  // A running scan without an earlier result changes only the status line; the tab keeps the
  // first-scan panel. The status text must come out escaped.
  domain::lock_industry_scan_state()->running = true;
  domain::set_industry_scan_status("Reading <prices>…");
  std::string running = page();
  EXPECT_TRUE(contains(running, R"(<span class="muted">Reading &lt;prices&gt;…</span>)"));
  EXPECT_TRUE(contains(running, FIRST_SCAN));
}

TEST_F(IndustryPageTest, TheStatusLineShowsTheLastScanOrTheErrorOverTheOlderResult) {
  plant(scan_of({costed(587, "Rifter", 5000)}));
  // The planted scan finished at 1,700,000,000.5 s, which is 2023-11-14 in UTC, and took 61.6 s,
  // shown rounded as 62s.
  EXPECT_TRUE(contains(page(), R"(<span class="muted small">Scanned 2023-11-14 · 62s</span>)"));

  // An error takes the place of the "Scanned" text but doesn't drop the result.
  plant(scan_of({costed(587, "Rifter", 5000)}), false, "", "Fuzzwork & co. are down.");
  std::string failed = page();
  EXPECT_TRUE(contains(failed, R"(<span class="bad">Fuzzwork &amp; co. are down.</span>)"));
  EXPECT_FALSE(contains(failed, "Scanned"));
  EXPECT_TRUE(contains(failed, "Rifter")) << "the tabs render from the older result";

  // With a running scan and an old error both set, the running scan's status wins.
  plant(scan_of({costed(587, "Rifter", 5000)}), true, "Costing 3 / 9", "old error");
  EXPECT_TRUE(contains(page(), R"(<span class="muted">Costing 3 / 9</span>)"));
}

struct Shown {
  std::string_view tab;
  std::optional<int64_t> type_id;
};
// The eight tabs, with build twice: as a plain list and with item 587 open.
constexpr Shown EVERY_TAB[] = {{"make", {}},   {"build", {}},    {"build", 587}, {"slots", {}},   {"supply", {}},
                               {"research", {}}, {"invent", {}}, {"ledger", {}}, {"settings", {}}};

TEST_F(IndustryPageTest, WhileEsiIsDownEveryTabShowsTheStoredScanAsBefore) {
  plant(scan_of({costed(587, "Rifter", 5000)}));
  // These pages are rendered before the outage and compared whole afterwards, so even a small
  // added notice on one tab fails the test.
  std::vector<std::string> before;
  for (const Shown& shown : EVERY_TAB) before.push_back(page(shown.tab, shown.type_id));
  put_esi_down();
  for (size_t i = 0; i < std::size(EVERY_TAB); ++i) {
    EXPECT_EQ(page(EVERY_TAB[i].tab, EVERY_TAB[i].type_id), before[i]) << EVERY_TAB[i].tab;
  }
}

// Without a good scan yet, the tabs built on it name the service that keeps them empty where
// their content would be, as the status line does when the last scan failed on it: ESI while it
// is down, else the hub prices the last scan couldn't read. The Ledger says it in place of the
// courier contracts and their total.
TEST_F(IndustryPageTest, BeforeAGoodScanTheTabsNameTheServiceThatCouldntBeRead) {
  const std::string fuzzwork = "Couldn&#39;t read hub prices from Fuzzwork. Try Rescan in a minute.";
  // The 8 s in this stored sentence differ from the 30 s of the outage under way, so the test can
  // tell whether a page repeats the old error or words it afresh.
  const std::string earlier_down = "ESI can't be reached right now and will be asked again in 8 s (HTTP 503: gone).";
  struct Case {
    const char* what;
    bool esi_down;
    std::string error;
    std::string said;  // empty: the first-scan panel
  };
  // A failure on Fuzzwork is named even while ESI is down: the error of the last scan wins unless
  // it was itself about ESI.
  const Case cases[] = {
      {"ESI down", true, "", std::string(ESI_DOWN_HTML)},
      {"ESI down, the last scan failed on it: its sentence reads as the one of the moment", true, earlier_down,
       std::string(ESI_DOWN_HTML)},
      {"ESI down, the last scan failed on Fuzzwork", true, std::string(HUB_PRICES_FAILED), fuzzwork},
      {"Fuzzwork", false, std::string(HUB_PRICES_FAILED), fuzzwork},
      {"no service", false, "", ""},
  };
  for (const Case& c : cases) {
    // The outage outlives a row, so a row without one must first end what the row before left.
    // esi_answers does that by moving the clock 31 s, past the 30 s wait, and reading once.
    if (c.esi_down) {
      put_esi_down();
    } else if (core::esi_down_sentence()) {
      esi_answers();
    }
    // The lock is a temporary that ends with this statement, so it is released before the pages
    // below are rendered.
    domain::lock_industry_scan_state()->error = c.error;
    const std::string panel =
        c.said.empty() ? std::string("Rescan starts one now.</p></div></section>")
                       : fmt::format(R"(<section class="panel"><div class="body"><p class="bad">{}</p></div></section>)", c.said);
    for (const Shown& shown : EVERY_TAB) {
      // These two have bodies that don't depend on a scan, so neither panel is expected there.
      if (shown.tab == "ledger" || shown.tab == "settings") continue;
      const std::string html = page(shown.tab, shown.type_id);
      EXPECT_TRUE(html.ends_with(panel)) << c.what << ", " << shown.tab;
      if (!c.said.empty()) {
        // The panel at the end already holds the sentence, so a count of 1 means the status line
        // above doesn't say it too.
        EXPECT_EQ(occurrences(html, c.said), 1u) << c.what << ", " << shown.tab << ": said once";
      }
    }
    const std::string ledger = page("ledger");
    const std::string couriers = c.said.empty() ? std::string(R"(<td colspan="8" class="muted">Shown after the first scan.)")
                                                : fmt::format(R"(<td colspan="8" class="bad">{}</td>)", c.said);
    EXPECT_TRUE(contains(ledger, couriers)) << c.what;
    // Both sides are compared as booleans: the total must read "-" when a service is named, and
    // must not when the page only waits for its first scan.
    EXPECT_EQ(contains(ledger, R"(<div class="big">-</div><h3>Couriers, 30 days</h3>)"), !c.said.empty()) << c.what;
  }
}

TEST_F(IndustryPageTest, TheNoteFollowsTheBarEscaped) {
  plant(scan_of({costed(587, "Rifter", 5000)}));
  std::string noted = page("build", {}, "<b>");
  EXPECT_TRUE(noted.starts_with(R"(<div class="ind-bar"><nav class="tabs">)"));
  // The pattern runs from the end of the bar into the tab's body, which pins the note between the
  // two and shows it escaped.
  EXPECT_TRUE(contains(noted, R"(</span></div><p class="alert">&lt;b&gt;</p><div class="pv-split ind">)"));
  EXPECT_FALSE(contains(page("build"), R"(class="alert")"));
}

}  // namespace
}  // namespace brelvix::app
