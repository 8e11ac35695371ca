// The seeded home with a fourth pilot, Dee, whose login lacks the assets, blueprints, industry
// jobs and contracts scopes and whose standings answer 403, while Bo's skills answer 500 and Cy
// must sign in again. After the industry and PI scans every Industry tab and the PI page say
// what couldn't be read above their content, and no empty state stands alone for it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/industry/industry_page.hpp"
#include "app/industry/industry_scan.hpp"
#include "app/industry/industry_scan_thread.hpp"
#include "app/market/joined_scan_threads.hpp"
#include "app/pi/pi_page.hpp"
#include "app/pi/pi_scan.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "app/pi/pi_scan_thread.hpp"
#include "base/format.hpp"
#include "core/config.hpp"
#include "core/esi/esi_outage.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "domain/industry/invention_scan_state.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/seeded_home.hpp"
#include "support/signed_in_home.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

constexpr int64_t DEE = 2112000004;

void clear_scan_states() {
  *domain::lock_industry_scan_state() = domain::IndustryScanState{};
  *domain::lock_invention_scan_state() = domain::InventionScanState{};
  *lock_pi_scan_state() = PiScanState{};
}

core::Character dee() {
  std::vector<std::string> scopes = testing::all_sso_scopes();
  std::erase_if(scopes, [](const std::string& scope) {
    return scope == "esi-assets.read_assets.v1" || scope == "esi-characters.read_blueprints.v1" ||
           scope == "esi-industry.read_character_jobs.v1" || scope == "esi-contracts.read_character_contracts.v1";
  });
  return testing::signed_in_pilot(DEE, "Dee Marsh", scopes, "Hauler");
}

class UnreadPilotReads : public ::testing::Test {
 protected:
  UnreadPilotReads() {
    clear_scan_states();
    core::esi_outage_forget();
    core::config_reload();
    std::vector<core::Character> pilots = testing::seeded_home_pilots();
    pilots.push_back(dee());
    EXPECT_TRUE(testing::seed_signed_in_home(pilots));
    testing::answer_for_seeded_home(loopback.fake);
    testing::answer_for_signed_in_home(loopback.fake, pilots);  // Dee's token too
    auto answer = [&](int64_t pilot, std::string_view read, const json& body, int status = 200) {
      loopback.fake.on("GET", fmt::format("/characters/{}/{}", pilot, read), testing::json_answer(body.dump(), status));
    };
    answer(testing::seeded::BO, "skills", {{"error", "Internal error"}}, 500);
    answer(DEE, "standings", {{"error", "token not valid for scope"}}, 403);
    answer(DEE, "skills",
           {{"skills", json::array({{{"skill_id", testing::fixture::INDUSTRY}, {"trained_skill_level", 5},
                                     {"active_skill_level", 5}, {"skillpoints_in_skill", 256000}}})},
            {"total_sp", 256000}});
    answer(DEE, "planets", json::array());
  }
  ~UnreadPilotReads() override {
    threads.join();
    clear_scan_states();
    core::esi_outage_forget();
  }

  // Both scans, as their jobs run them; the invention scan the industry scan starts is joined.
  void scan() {
    run_industry_scan_thread(run_industry_scan);
    threads.join();
    ASSERT_TRUE(domain::lock_industry_scan_state()->last) << domain::lock_industry_scan_state()->error;
    run_pi_scan_thread(run_pi_scan);
    threads.join();
    ASSERT_TRUE(lock_pi_scan_state()->last) << lock_pi_scan_state()->error;
  }

  testing::ScopedEnv client_id{"EVE_CLIENT_ID", "fixture-client"};
  testing::LoopbackHome loopback;
  JoinedScanThreads threads;
};

constexpr std::string_view PANEL = R"(<section class="panel"><div class="body"><p class="warnc">)";
const std::string GRANT = ". Update on EVE, on EVE access, grants it.";
// What every tab but Settings says above its content, in the character store's order (the
// "Hauler" account's pilots first).
const std::vector<std::string> GAPS = {
    "Cy Rook needs a new login.",
    "Dee Marsh standings: ESI 403 on /characters/2112000004/standings: token not valid for scope",
    "Dee Marsh blueprints: not read, as the login lacks the permission to read them" + GRANT,
    "Dee Marsh assets: not read, as the login lacks the Assets and orders permission" + GRANT,
    "Dee Marsh industry jobs: not read, as the login lacks the permission to read them" + GRANT,
    "Dee Marsh contracts: not read, as the login lacks the Assets and orders permission" + GRANT,
    "Bo Tanaka skills: ESI 500 on /characters/2112000002/skills: Internal error",
};

TEST_F(UnreadPilotReads, EveryIndustryTabSaysWhatItCouldntReadAboveWhatItShows) {
  scan();
  std::string panel(PANEL);
  for (const std::string& gap : GAPS) panel += (gap == GAPS.front() ? "" : "<br>") + base::escape_html(gap);
  panel += "</p></div></section>";
  struct Shown {
    std::string_view tab;
    std::string_view content;  // where the tab's own content begins
    std::vector<std::string_view> says;
    std::vector<std::string_view> never;
  };
  const Shown tabs[] = {
      {"make", R"(<section class="panel"><header><h2>What to make</h2>)",
       {"Best move</span><p>Ava Kestrel: build "}, {}},
      {"build", R"(<div class="pv-split ind">)", {}, {}},
      {"slots", R"(<section class="panel"><header><h2>Slot plan</h2>)",
       {R"(<b>Dee Marsh</b> <span class="muted small">1 slot · running jobs couldn't be read · )",
        R"(<b>Bo Tanaka</b> <span class="muted small">slots not known: the skills couldn't be read</span>)",
        R"(name="use" value="Bo Tanaka" checked> Bo Tanaka</label>)"},
       {"Dee Marsh</b> <span class=\"muted small\">1 slot · <b>"}},
      {"supply", R"(<section class="panel">)", {"No ore in the home hangars that could be read."},
       {"No ore in your home hangars."}},
      {"research", R"(<div class="grid">)", {}, {}},
      {"invent", R"(<section class="panel"><header><h2>Invention</h2>)", {}, {}},
      {"ledger", R"(<div class="kpis">)",
       {R"(<div class="big">-</div><h3>Couriers, 30 days</h3>)",
        "No courier contracts from the pilots whose contracts could be read."},
       {"No courier contracts from your pilots."}},
  };
  for (const Shown& shown : tabs) {
    const std::string page = render_industry_page(shown.tab, std::nullopt, "");
    const size_t gaps_at = page.find(panel);
    ASSERT_NE(gaps_at, std::string::npos) << shown.tab << "\n" << page;
    EXPECT_NE(page.find(shown.content, gaps_at + panel.size()), std::string::npos) << shown.tab << ": content below";
    for (std::string_view says : shown.says) EXPECT_TRUE(page.contains(says)) << shown.tab << ": " << says;
    for (std::string_view never : shown.never) EXPECT_FALSE(page.contains(never)) << shown.tab << ": " << never;
  }
  EXPECT_FALSE(render_industry_page("settings", std::nullopt, "").contains(PANEL));

  const std::string at = fmt::format("/characters/{}/", DEE);
  for (const char* skipped : {"assets", "blueprints", "industry/jobs", "contracts"}) {
    EXPECT_EQ(loopback.fake.count_under(at + skipped), 0u) << skipped << ": a read without its scope is never asked";
  }
  EXPECT_EQ(loopback.fake.count_under(fmt::format("/characters/{}/", testing::seeded::CY)), 0u);
}

TEST_F(UnreadPilotReads, ThePiPageSaysWhatItCouldntReadAtItsTop) {
  scan();
  const std::string page = render_pi_page("");
  const size_t gaps_at = page.find(std::string(PANEL));
  EXPECT_NE(gaps_at, std::string::npos) << page;
  EXPECT_LT(gaps_at, page.find(R"(<div class="lp-best pi-top">)")) << "above the best move";
  EXPECT_LT(gaps_at, page.find("Bo Tanaka skills: ESI 500 on /characters/2112000002/skills: Internal error"));
  EXPECT_TRUE(page.contains("Cy Rook&#39;s login has expired or was revoked."));
}

}  // namespace
}  // namespace brelvix::app
