// The gank watch page while ESI is down: the list it can't rank says why where it would be.
#include "app/gank/gankers_screen.hpp"

#include "gank_fixture.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app::testing {
namespace {

using brelvix::testing::contains;
using GankersScreen = GankTest;

TEST_F(GankersScreen, AListThatCantBeRankedWhileEsiIsDownSaysWhyInPlaceOfNoGankers) {
  install_universe();
  domain::Cfg cfg;
  cfg.center = "Jita";
  cfg.jumps = 1;
  cfg.min_group = 1;
  store_cfg(cfg);
  // The pilot gives the page a character whose corporation, alliance and contacts must be
  // confirmed with ESI before the stored attackers can be ranked.
  add_pilots({brelvix::testing::signed_in_pilot(AVA, "Ava", brelvix::testing::all_sso_scopes())});
  insert_gank(1, 600, {{91, 98000666, 0}});
  fake_.on("POST", "/characters/affiliation",
           json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));

  std::string html = render_gankers_screen();
  // The card shows a dash and not a 0, because with ESI down the number of gankers is unknown,
  // which differs from a list that was ranked and came out empty.
  EXPECT_TRUE(contains(html, R"(<h3>On the list</h3><div class="big">-</div><p class="muted small"><span class="bad">not ranked</span></p>)"))
      << html;
  EXPECT_TRUE(contains(html, R"(<tr><td class="bad" colspan="9">Couldn&#39;t confirm your own corporations, alliances and )"
                             R"(blue contacts with ESI: ESI can&#39;t be reached right now and will be asked again in 30 s )"
                             R"((HTTP 503: The datasource tranquility is temporarily unavailable).</td></tr>)"));
  EXPECT_FALSE(contains(html, "No gankers on the list yet."));

  // ESI answers again: the list is ranked on the next view.
  answer_affiliations({{AVA, {OUR_CORP, 0}}, {91, {98000666, 0}}});
  // Both contact lists answer empty, so no contact is blue and character 91 stays on the list. The
  // second list is that of the corporation the new affiliation answer names.
  fake_.on_pages("GET", fmt::format("/characters/{}/contacts", AVA), {"[]"});
  fake_.on_pages("GET", fmt::format("/corporations/{}/contacts", OUR_CORP), {"[]"});
  // The message promised a new try in 30 s, so 31 s is just past the wait.
  advance(31);
  html = render_gankers_screen();
  EXPECT_TRUE(contains(html, R"(<h3>On the list</h3><div class="big">1</div>)")) << html;
  EXPECT_FALSE(contains(html, "not ranked"));
}

}  // namespace
}  // namespace brelvix::app::testing
