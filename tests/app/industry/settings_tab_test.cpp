// The Settings tab: the stored industry set-up shown as the reader gives it back, the option
// tables, the home station's name and the last scan's facility factors.
#include "app/industry/settings_tab.hpp"

#include <fmt/format.h>

#include "core/settings.hpp"
#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

class SettingsTabTest : public IndustryPageTest {
 protected:
  // Puts the two attributes in the order the tab prints them, one space apart, so a match ties the
  // value to its own input. Nothing is escaped here, so it suits only names and values without
  // HTML special characters.
  static std::string field(std::string_view name, std::string_view value) {
    return fmt::format(R"(name="{}" value="{}")", name, value);
  }
};

TEST_F(SettingsTabTest, AFreshHomeShowsEveryDefaultAndNoRemark) {
  // The market hub is kept apart from buy_hub: Dodixie shows up in the volume label and the home
  // remark, while the buying select still opens on its own default, Amarr.
  ASSERT_TRUE(core::pref_put("market_hub", json{{"station_id", DODIXIE_STATION}}));
  std::string shown = render_industry_settings_tab(nullptr);
  for (std::string part :
       {field("home", "") + R"( placeholder="from your jobs")", field("per_jump", "1100000"), field("load_m3", "18000"),
        field("collateral_cap", "1500000000"), field("own_per_m3", "0"), field("share_pct", "10"),
        field("structure_tax_pct", "0"), std::string(R"(<option value="60008494" selected>Amarr VIII (Oris) - Emperor )"
                                                     R"(Family Academy</option>)"),
        std::string(R"(<option value="npc" selected>None (NPC station)</option>)"),
        std::string(R"(<select name="me_rig"><option value="none" selected>None</option>)"),
        std::string(R"(<select name="te_rig"><option value="none" selected>None</option>)"),
        std::string("Share of Dodixie volume (%)"),
        std::string("newest manufacturing job, or the Dodixie trade hub station when you have none"),
        std::string("x2.1 in null-sec or wormholes.</p>")}) {
    EXPECT_TRUE(contains(shown, part)) << part << "\n" << shown;
  }
  // One choice each for the buying hub, the facility and the two rigs. The totals catch a second
  // selected option or a lost table row, which the substring checks above would let through.
  EXPECT_EQ(occurrences(shown, " selected"), 4u);
  EXPECT_EQ(occurrences(shown, "<option "), 15u);
}

TEST_F(SettingsTabTest, TheFormShowsWhatTheReaderGivesBack) {
  struct Case {
    json stored;
    std::string shown;
  };
  // Out-of-range numbers come out at a limit (250 as 100, 80 as 50, 0.2 as 1), and an unusable id
  // falls back to the default: a blank home, the Amarr hub. share_pct drops its fraction, while
  // own_per_m3 and structure_tax_pct keep theirs. The Sotiyo row stores only te_rig and expects
  // me_rig to stay at None, so the two rigs cannot be swapped unnoticed.
  const Case cases[] = {
      {{{"share_pct", 250}}, field("share_pct", "100")},
      {{{"share_pct", 0}}, field("share_pct", "0")},
      {{{"share_pct", 12.4}}, field("share_pct", "12")},
      {{{"load_m3", 0.2}}, field("load_m3", "1")},
      {{{"home", 60003760}}, field("home", "60003760")},
      {{{"home", -7}}, field("home", "")},
      {{{"own_per_m3", 12.5}}, field("own_per_m3", "12.5")},
      {{{"structure_tax_pct", 2.5}}, field("structure_tax_pct", "2.5")},
      {{{"structure_tax_pct", 80}}, field("structure_tax_pct", "50")},
      {{{"structure_tax_pct", 7}}, field("structure_tax_pct", "7")},
      {{{"buy_hub", 0}}, R"(<option value="60008494" selected>)"},
      {{{"buy_hub", 60003760}}, R"(<option value="60003760" selected>)"},
      {{{"facility", "sotiyo"}, {"te_rig", "t2"}},
       R"(<option value="sotiyo" selected>Sotiyo</option></select></label><label>Material rig <select )"
       R"(name="me_rig"><option value="none" selected>None</option>)"},
      {{{"te_rig", "t2"}}, R"(<option value="t2" selected>T2</option></select></label><label title="The structure)"},
  };
  for (const Case& c : cases) {
    settings(c.stored);
    EXPECT_TRUE(contains(render_industry_settings_tab(nullptr), c.shown)) << c.stored.dump();
  }
  // Neither value matches an option, so those two selects carry no selected mark, and a browser
  // then shows the first entry, npc for the facility.
  settings({{"facility", "Raitaru"}, {"me_rig", "t3"}});
  std::string unknown = render_industry_settings_tab(nullptr);
  EXPECT_EQ(occurrences(unknown, " selected"), 2u) << "only the hub and the time rig";
  EXPECT_TRUE(contains(unknown, R"(<select name="facility"><option value="npc">)"));
}

TEST_F(SettingsTabTest, AScanAddsTheHomeStationAndItsFacilityFactors) {
  IndustryScanResult npc = scan_of({});
  // The hub named in the texts follows the scan: Dodixie here, Jita for the second scan, where
  // this field is left alone.
  npc.hub = domain::TRADE_HUBS[2];
  npc.names[JITA_STATION] = "Jita <IV>";
  std::string shown = render_industry_settings_tab(&npc);
  EXPECT_TRUE(contains(shown, "newest manufacturing job (Jita &lt;IV&gt;), or the Dodixie trade hub"));
  EXPECT_TRUE(contains(shown, "Share of Dodixie volume (%)"));
  EXPECT_TRUE(contains(shown, "x2.1 in null-sec or wormholes. The last scan built at NPC-station rates.</p>"));

  IndustryScanResult sotiyo = scan_of({});
  // No name is given for this id, so the remark drops the bracketed part instead of printing the
  // number.
  sotiyo.home_station = 1'035'466'617'946;
  sotiyo.facility = domain::facility_bonuses("sotiyo", "t2", "t2", 0.9);
  EXPECT_TRUE(contains(render_industry_settings_tab(&sotiyo),
                       "newest manufacturing job, or the Jita trade hub station when you have none"));
  EXPECT_TRUE(contains(render_industry_settings_tab(&sotiyo),
                       "wormholes. The last scan used: materials x0.9662, job time x0.532, job fee x0.95.</p>"));
}

}  // namespace
}  // namespace brelvix::app
