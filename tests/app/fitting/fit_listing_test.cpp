// One Popular fits listing over the fixture universe: the six largest groups ranked, their
// figures, modules and buttons.
#include "app/fitting/fit_listing.hpp"

#include <fmt/format.h>

#include "app/fitting/dogma_load.hpp"
#include "fitting_fixture.hpp"

namespace brelvix::app::testing {
namespace {

class FitListingTest : public FittingTest {
 protected:
  std::string listing(std::span<const domain::ZkillLoss> losses) {
    // Opens the tables without a check, relying on the fixture universe that FittingTest's
    // constructor installs.
    return render_fit_listing(**dogma_tables(core::universe_db_path()), "PvP", "killed by players", losses);
  }
  // Fixes the site the loss links point to for as long as the test object lives.
  brelvix::testing::ScopedEnv site_url_{"BRELVIX_ZKB_SITE_URL", "https://kills.example"};
};

// `guns` autocannons, the afterburner or its Tech II version, and a damage control or none.
domain::ZkillLoss loss(int64_t id, int guns, bool tech_two, bool damage_control, double value = 1e7) {
  // The id doubles as the second of the kill time, so higher ids are later; the remainder keeps it
  // below 60.
  domain::ZkillLoss out{id, fmt::format("2026-12-01T00:00:{:02}Z", id % 60), fx::RIFTER, {}, value, false};
  // Each gun is an item in its own slot, which the listing has to merge into one line such as 4
  // guns.
  for (int slot = 0; slot < guns; ++slot) out.items.push_back({fmt::format("HiSlot{}", slot), fx::AUTOCANNON, 1});
  out.items.push_back({"MedSlot0", tech_two ? fx::AFTERBURNER_II : fx::AFTERBURNER, 1});
  if (damage_control) out.items.push_back({"LoSlot0", fx::DAMAGE_CONTROL, 1});
  return out;
}

TEST_F(FitListingTest, TheSixLargestGroupsWithTheirModulesAndButtons) {
  std::vector<domain::ZkillLoss> losses;
  int64_t id = 1;
  for (int guns = 1; guns <= 4; ++guns) {
    // Four gun counts times two afterburners make eight groups of one loss each, with ids 1 to 8.
    for (bool tech_two : {false, true}) losses.push_back(loss(id++, guns, tech_two, false));
  }
  // These two join id 7 (four guns, Tech I), the only group with three losses. Its values 10M, 30M
  // and 20M have the median 20M.
  losses.push_back(loss(id++, 4, false, false, 3e7));
  losses.push_back(loss(id++, 4, false, false, 2e7));
  std::string html = listing(losses);
  EXPECT_TRUE(html.starts_with(R"(<h3>PvP <span class="muted small">killed by players &middot; 10 losses read</span></h3>)")) << html;
  for (int rank = 1; rank <= 6; ++rank) EXPECT_NE(html.find(fmt::format(R"(<tr><td class="num">{}</td>)", rank)), std::string::npos);
  EXPECT_EQ(html.find(R"(<tr><td class="num">7</td>)"), std::string::npos) << "eight groups list six";
  EXPECT_NE(html.find(R"(<tr><td class="num">1</td><td class="num">3</td><td class="num">20.00M</td>)"), std::string::npos)
      << "three losses, the median value";
  EXPECT_NE(html.find(R"(<span class="muted">High:</span> 4&times; 125mm Gatling AutoCannon I<br><span class="muted">Mid:</span> 1MN Afterburner I)"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find(R"(<input type="hidden" name="eft" value="[Rifter, Popular PvP #1])"), std::string::npos);
  EXPECT_NE(html.find(R"(href="/fittings?hull=587&start=pvp:1")"), std::string::npos);
  // Loss 10 is both the latest of its group and the one with the median value.
  EXPECT_NE(html.find(R"(<a class="btn sm" href="https://kills.example/kill/10/" target="_blank" rel="noopener">Example loss</a>)"),
            std::string::npos);
}

TEST_F(FitListingTest, NothingFittedIsNoGroup) {
  // The gun lies in the cargo and not in a slot, so this loss forms no group and the heading
  // leaves out the count of losses read.
  domain::ZkillLoss cargo_only{1, "t", fx::RIFTER, {{"Cargo", fx::AUTOCANNON, 1}}, 0, true};
  EXPECT_EQ(listing(std::vector{cargo_only}),
            R"(<h3>PvP <span class="muted small">killed by players</span></h3><p class="muted small">No recent PvP losses with modules.</p>)");
}

}  // namespace
}  // namespace brelvix::app::testing
