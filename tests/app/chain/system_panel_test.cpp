// The system panel: the facts line, the way out with the hole's hours, marks, mass and fit, the
// hub routes, the signature table and its forms.
#include "app/chain/system_panel.hpp"

#include <fmt/format.h>

#include "app/chain/signature_paste.hpp"
#include "app/chain/wh_statics_table.hpp"
#include "app/live/signature_store.hpp"
#include "domain/chain/chain_text.hpp"
#include "map_page_fixture.hpp"

namespace brelvix::app::testing {
namespace {

// Holes are saved with link and save, scanner rows pasted where a test needs them, and the
// resulting HTML searched for exact fragments. The fixture's page draws a system's whole page;
// panel draws only the panel, from an input built here, so a test can hand in its own mass
// tallies. Links and signatures go through the app database and carry the fixture's clock, so the
// order of save, paste and advance decides what a page shows. scanner_row makes one tab-separated
// line of the probe scanner; an empty group stands for a signature not yet scanned.
std::string scanner_row(std::string_view id, std::string_view group = "", std::string_view name = "") {
  return fmt::format("{}\tCosmic Signature\t{}\t{}\t100,0%\t1 AU\n", id, group, name);
}

class SystemPanelTest : public MapPageTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so the checks after a
  // refused paste still run and fail as well.
  void paste(int64_t system, const std::string& text) { ASSERT_TRUE(paste_signatures(sources_, system, text, now())); }

  // The panel alone for a system, with tallies the test makes.
  std::string panel(int64_t system, const LinkMassTallies& tallies = {}) {
    // Links are read back from the database on each call, so a hole saved just before shows up.
    // The input keeps only the address of the tallies; the default argument lives until the
    // caller's whole expression ends, which outlasts the render.
    std::vector<domain::WhLink> links;
    for (auto& [key, made] : load_wh_links(sources_.app_db, now())) links.push_back(made);
    SystemPanelInput input{system, domain::starmap_name_or_id(map_.get(), system),
                           load_system_signatures(sources_.app_db, system, now()), map_.get(), links, now(), &tallies};
    std::string out;
    render_system_panel(out, input, sources_);
    return out;
  }
};

TEST_F(SystemPanelTest, TheFactsLineOfWormholeSpace) {
  // One past 31002604, the highest id the statics table's own test expects, so the lookup finds no
  // row.
  constexpr int64_t NEWER = 31002605;  // a wormhole system the table doesn't list yet
  // The extra system goes into a copy that then replaces map_; the map it pointed to before stays
  // as it was.
  auto map = std::make_shared<domain::StarMap>(*map_);
  domain::testing::add_system(*map, NEWER, -1, 3);
  map_ = map;
  save(link(JITA, THERA));
  save(link(JITA, C3));
  save(link(C3, NEWER));
  EXPECT_NE(page(THERA).find("<p class=\"facts\">Thera · statics E587, V898, Q063</p>"), std::string::npos);
  EXPECT_NE(page(C3).find("<p class=\"facts\">C3 · statics U210</p>"), std::string::npos);
  save(link(C3, C5));
  EXPECT_NE(page(C5).find("<p class=\"facts\">C5 · statics H296</p>"), std::string::npos);
  // The class still comes from the star map when the table has no row; only the statics give way
  // to a sentence, with its apostrophe escaped.
  EXPECT_NE(page(NEWER).find("<p class=\"facts\">C3 · statics aren&#39;t in the local list</p>"), std::string::npos);
  EXPECT_EQ(page(JITA).find("<p class=\"facts\">"), std::string::npos);
}

// Compares the fixture's map with the built-in table, so that a name or class typed wrongly in the
// fixture shows here and not as a puzzling failure in a page test. Systems without a wormhole
// class are skipped.
TEST_F(SystemPanelTest, TheFixturesWormholeSystemsAreTheTablesByNameAndClass) {
  for (const auto& [id, system] : map_->systems) {
    if (!system.wh_class) continue;
    const domain::WhStaticsRow* row = wh_statics_for(id);
    // ASSERT and not EXPECT: the row is dereferenced next.
    ASSERT_NE(row, nullptr) << id;
    EXPECT_EQ(row->name, system.name) << id;
    EXPECT_EQ(row->wh_class, *system.wh_class) << id;
  }
}

TEST_F(SystemPanelTest, AKspaceRootWithoutExitAndAHubRouteFromHere) {
  save(link(JITA, C3));
  std::string html = page(JITA);
  EXPECT_NE(html.find("<p class=\"home\">Out. This is k-space. Bookmark holes here with the <b>.</b> name.</p>"),
            std::string::npos);
  // A hub that is the system itself reads "here" with 0 in both number columns, and still offers
  // its destination form.
  EXPECT_NE(html.find("<tr><td>Jita</td><td>here</td><td class=\"num\">0</td><td class=\"num\">0</td><td><form "
                      "method=\"post\" action=\"/bookmarks/go\" class=\"inline\"><input type=\"hidden\" "
                      "name=\"location_id\" value=\"60003760\"><input type=\"hidden\" name=\"mode\" "
                      "value=\"destination\"><button class=\"btn sm\">Set destination</button></form></td></tr>"),
            std::string::npos);
  // From C3 the exit column names Jita and the count is 1: the hole itself is a jump.
  EXPECT_NE(page(C3).find("<tr><td>Jita</td><td>Jita</td><td class=\"num\">1</td>"), std::string::npos);

  // The Jita hole has to go first, or C3 would still have its k-space exit. What is left joins two
  // wormhole systems only.
  clear_links();
  save(link(C3, C5));
  EXPECT_NE(page(C3).find("<p class=\"routes muted\">No k-space exit on this chain yet.</p>"), std::string::npos);
}

TEST_F(SystemPanelTest, NoSignaturesThenUnscannedAndMissingOnes) {
  save(link(JITA, C3));
  std::string none = page(C3);
  EXPECT_NE(none.find("<tr><td colspan=\"6\" class=\"muted\">None stored. Paste the probe scanner.</td></tr>"),
            std::string::npos);
  // An empty table has neither the unscanned count nor the removal button.
  EXPECT_EQ(none.find("still unscanned"), std::string::npos);
  EXPECT_EQ(none.find("Remove missing"), std::string::npos);

  // Two of the three rows have no group, so 2 count as unscanned; the data site doesn't.
  paste(C3, scanner_row("AAA-111") + scanner_row("BBB-222") + scanner_row("CCC-333", "Data Site", "Ruins"));
  EXPECT_NE(page(C3).find("<p class=\"muted small\">2 signatures still unscanned</p>"), std::string::npos);
  advance(60);
  // This paste lacks BBB-222 and CCC-333, which stay stored as missing. AAA-111 is the one left to
  // count: BBB-222 is missing and the new DDD-444 has a group.
  paste(C3, scanner_row("AAA-111") + scanner_row("DDD-444", "Relic Site"));
  std::string html = page(C3);
  EXPECT_NE(html.find("<p class=\"muted small\">1 signature still unscanned</p>"), std::string::npos)
      << "missing ones never count";
  // A missing signature keeps its row, muted and with its last cell empty, until it is removed.
  EXPECT_NE(html.find("<tr class=\"muted\"><td>CCC-333</td><td>Data Site</td><td>Ruins · not in last paste</td><td>"
                      "</td>"),
            std::string::npos);
  EXPECT_NE(html.find("name=\"action\" value=\"remove_missing\"><button class=\"btn sm\" title=\"Forget the signatures "
                      "your last full paste didn't include\">Remove missing</button>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr><td>AAA-111</td><td></td><td></td><td><form method=\"post\" action=\"/map/sigs\""),
            std::string::npos)
      << "an unscanned signature gets the code form";
}

TEST_F(SystemPanelTest, AnUnlinkedWormholeOffersItsHolesAndTheExitSignatureCarriesTheWayOut) {
  domain::WhLink out = link(JITA, C3);
  // sig_b belongs to the C3 end of the hole, so EXT-111 is the way out as seen from C3.
  out.sig_b = "EXT-111";
  save(out);
  paste(C3, scanner_row("EXT-111", "Wormhole") + scanner_row("NEW-222", "Wormhole"));
  save(link(C3, C5));  // after the paste, which would have tied NEW-222 to it
  std::string html = page(C3);
  // The bookmark's name is taken from the way-out line itself, then looked for in the signature's
  // row: the two must agree, whatever the name is. An empty one would make that search
  // meaningless, hence the ASSERT.
  std::string bookmark = between(html, "<p class=\"home\">Out <button type=\"button\" class=\"mini\" data-copy=\"", "\"");
  ASSERT_FALSE(bookmark.empty());
  EXPECT_NE(between(html, "<td>EXT-111</td>", "</tr>").find("<code>" + bookmark + "</code>"), std::string::npos);
  EXPECT_NE(between(html, "<td>EXT-111</td>", "</tr>").find("<td>Jita (High-sec)</td>"), std::string::npos);
  std::string fresh = between(html, "<td>NEW-222</td>", "</tr>");
  // The form carries both ends of the hole (C3 and C5), the system it is seen from and the
  // signature, all that is needed to tie NEW-222 to that one link.
  EXPECT_NE(fresh.find("<input type=\"hidden\" name=\"a\" value=\"31000880\"><input type=\"hidden\" name=\"b\" "
                       "value=\"31001881\"><input type=\"hidden\" name=\"action\" value=\"sig\"><input type=\"hidden\" "
                       "name=\"system\" value=\"31000880\"><input type=\"hidden\" name=\"sig_id\" value=\"NEW-222\">"
                       "<button class=\"mini ghost\" title=\"This signature is the hole to J135100\">Hole to J135100"
                       "</button>"),
            std::string::npos);
  EXPECT_EQ(fresh.find("Hole to Jita"), std::string::npos) << "the hole to Jita has its signature here";
}

TEST_F(SystemPanelTest, TheWayOutLineWithMarksMassAndFit) {
  domain::WhLink out = link(JITA, C3);
  out.critical = true;
  out.reduced = true;
  out.code = "B274";
  save(out);
  // Taken from the saved link, so that the tallies below are found under the same key.
  domain::LinkKey key = out.key();
  std::string marked = panel(C3, {});
  EXPECT_NE(marked.find(" <span class=\"badge bad\">critical</span>"), std::string::npos);
  EXPECT_EQ(marked.find("badge warn\">reduced"), std::string::npos) << "critical and reduced: only critical";
  // The button of the current state is the one without "ghost". Reduced stays a ghost although its
  // flag is set, because critical wins here too.
  EXPECT_NE(marked.find("<button class=\"mini\" name=\"action\" value=\"crit\" title=\"Show Info: critically "
                        "disrupted\">Crit</button><button class=\"mini ghost\" name=\"action\" value=\"reduced\">Reduced"
                        "</button><button class=\"mini ghost\" name=\"action\" value=\"fresh\">Fresh</button>"),
            std::string::npos);
  EXPECT_NE(marked.find("<span class=\"bad\">24h</span>"), std::string::npos);

  // The tally's values in order: the hole's total mass, its largest ship, the mass already
  // through, the jumps. The first two are empty while the hole's type is unknown.
  struct Case {
    domain::LinkMassTally tally;
    const char* span;
  };
  // Of 2,000M kg, 1,800M (90%) gives the bad badge, 1,000M (half) the warning and 900M (45%) plain
  // text. Without a total only the passed mass is shown, and with jumps but no mass the jumps
  // alone.
  const Case cases[] = {
      {{2e9, 3e8, 1.8e9, 3}, "<span class=\"badge bad\" title=\"3 jump(s) by your ships, hull mass only. Holes vary by "
                             "10%. Max ship: 300M kg.\">1,800M / 2,000M kg</span>"},
      {{2e9, 3e8, 1e9, 2}, "<span class=\"badge warn\" title=\"2 jump(s)"},
      {{2e9, std::nullopt, 9e8, 2}, "<span title=\"2 jump(s) by your ships, hull mass only. Holes vary by 10%. Max "
                                    "ship: — kg.\">900M / 2,000M kg</span>"},
      {{std::nullopt, std::nullopt, 0, 2}, "<span class=\"muted\" title=\"Hull mass isn't loaded yet\">2 jump(s)</span>"},
      {{std::nullopt, std::nullopt, 5e7, 1},
       "<span class=\"muted\" title=\"1 jump(s). Type the hole's code to see its total mass\">50M kg</span>"},
  };
  for (const Case& c : cases) {
    LinkMassTallies tallies{{key, c.tally}};
    EXPECT_NE(panel(C3, tallies).find(c.span), std::string::npos) << c.span;
  }
  LinkMassTallies none{{key, {2e9, 3e8, 0, 0}}};
  EXPECT_EQ(panel(C3, none).find("kg</span>"), std::string::npos) << "no ship went through";
}

TEST_F(SystemPanelTest, TheShipThatJudgesTheHoleIsNotACapsuleWhileAnotherIsThere) {
  fake_.on("GET", "/universe/types/587", brelvix::testing::json_answer(R"({"name":"Rifter","mass":1067000})"));
  fake_.on("GET", "/universe/types/670", brelvix::testing::json_answer(R"({"name":"Capsule","mass":32000})"));
  fake_.on("GET", "/universe/types/24483", brelvix::testing::json_answer(R"({"name":"Nidhoggur","mass":1.1e9})"));
  save(link(JITA, C3));
  // No jumps yet, so no mass is shown, but the largest ship of 3e8 kg is enough to judge a fit.
  LinkMassTallies tallies{{domain::link_key(JITA, C3), {2e9, 3e8, 0, 0}}};
  // Aaron's capsule is placed first and would fit too; the badge must name Zed's Rifter all the
  // same.
  place(1, "Aaron", C3, 670);
  place(2, "Zed", C3, 587, false);
  EXPECT_NE(panel(C3, tallies).find(" <span class=\"badge good\">Zed's Rifter fits</span>"), std::string::npos)
      << "a pilot who logged off here still counts";
  // 1.1e9 kg against the hole's 3e8: the badge turns from Zed's fitting Rifter to the ship that
  // can't pass.
  place(3, "Bo", C3, 24483);
  EXPECT_NE(panel(C3, tallies).find(" <span class=\"badge bad\">Bo's Nidhoggur is over this hole (max 300M)</span>"),
            std::string::npos);
  // With the others gone the capsule is the only ship left, and then it is judged like any other.
  clear_live_pilots();
  place(1, "Aaron", C3, 670);
  EXPECT_NE(panel(C3, tallies).find("Aaron's Capsule fits"), std::string::npos);
  EXPECT_EQ(fake_.count("GET", "/universe/types/670"), 1u) << "a type is read once and kept";
}

}  // namespace
}  // namespace brelvix::app::testing
