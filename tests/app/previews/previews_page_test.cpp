// The previews page built from inputs handed in: the rows, the summary and the form.
#include "app/previews/previews_page.hpp"
#include "support/text_checks.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace brelvix::app {
namespace {

using brelvix::testing::contains;

// Fields not set here keep the defaults of Character. Without an account the page shows the pilot
// as Unassigned.
core::Character pilot(int64_t id, std::string name, std::string account = "", bool main = false) {
  core::Character c;
  c.character_id = id;
  c.name = std::move(name);
  c.account = std::move(account);
  c.main = main;
  return c;
}

PreviewsPageInputs two_pilots_running() {
  PreviewsPageInputs in;
  in.pilots = {pilot(91, "Alpha", "Main acct", true), pilot(92, "Bravo")};
  in.pilot_order = {"Alpha", "Bravo"};
  // Each entry is name, window, process id and minimised. The nameless client stands first so that
  // the ordering test can see it moved to the end.
  in.clients = {{"", 7, 4242, false}, {"Bravo", 2, 200, true}, {"Alpha", 1, 100, false}};
  in.previews_running = true;
  return in;
}

// The row of that client key, up to its end.
std::string row_of(const std::string& html, std::string_view key) {
  // The search runs on the raw HTML, so the key must be given as the page writes it, with its
  // markup characters already escaped.
  size_t start = html.find(fmt::format(R"(<tr data-key="{}")", key));
  // An empty row fails a check that something is there but passes a check that something is
  // absent, so pair the latter with one of the former.
  if (start == std::string::npos) return "";
  return html.substr(start, html.find("</tr>", start) - start);
}

TEST(PreviewsPage, SecurityIsRoundedToOneDecimalInItsBandsColour) {
  struct Case {
    double security;
    const char* shown;
  };
  // 0.45 shows as 0.5 and 0.05 as 0.1. Plain rounding would turn 0.0337 into 0.0, but a security
  // above zero must not look like zero, so it shows 0.1. On the other side -0.04 becomes 0.0
  // without a minus sign.
  const Case cases[] = {{0.45, R"(<span class="good">0.5</span> Jita)"},
                        {0.05, R"(<span class="warnc">0.1</span> Jita)"},
                        {0.0337, R"(<span class="warnc">0.1</span> Jita)"},
                        {0.0, R"(<span class="bad">0.0</span> Jita)"},
                        {-0.04, R"(<span class="bad">0.0</span> Jita)"},
                        {-0.3, R"(<span class="bad">-0.3</span> Jita)"}};
  for (const Case& c : cases) {
    PreviewsPageInputs in = two_pilots_running();
    in.labels["Alpha"] = {c.security, "Jita", "Rifter", ""};
    EXPECT_TRUE(contains(row_of(previews_page_html(in), "Alpha"), c.shown)) << c.security;
  }
}

TEST(PreviewsPage, NamedClientsComeFirstInThePlayersOrderWithTheirControls) {
  PreviewsPageInputs in = two_pilots_running();
  // Turned round from the pilots list, where Alpha comes first, so the rows have to follow this
  // order and not that one.
  in.pilot_order = {"Bravo", "Alpha"};
  in.settings.keys = {{"Alpha", "Ctrl+1"}};
  // Hiding concerns the thumbnail: Bravo keeps its row here, with the box unticked.
  in.settings.hidden = {"Bravo"};
  // Alpha's "in front" comes from this entry. Bravo has none, so its row falls back on the
  // minimised flag of its client.
  in.status_list = {{"Alpha", true, true}};
  // With no security, system or ship both cells show a dash, while the fourth field still adds its
  // note beside the state.
  in.labels["Alpha"] = {std::nullopt, "", "", "queue empty"};
  std::string html = previews_page_html(in);
  size_t bravo = html.find(R"(data-key="Bravo")"), alpha = html.find(R"(data-key="Alpha")");
  size_t select = html.find(R"(data-key="client 4242")");
  // A missing row gives npos, the largest size_t, so these comparisons alone would accept a page
  // without the character select row; the checks on its contents below would not.
  EXPECT_LT(bravo, alpha);
  EXPECT_LT(alpha, select);

  std::string a = row_of(html, "Alpha");
  // The class is empty because no current pilot was set.
  EXPECT_TRUE(contains(a, R"(data-pv-name="Alpha" class="">)"));
  EXPECT_TRUE(contains(a, R"(<a href="/character/91">Alpha</a> <span class="star">★</span>)"));
  EXPECT_TRUE(contains(a, R"(<td class="muted">Main acct</td>)"));
  EXPECT_TRUE(contains(a, R"(<td><span class="muted">-</span></td><td>-</td>)"));
  EXPECT_TRUE(contains(a, R"(<span class="good">in front</span> · <span class="warnc">queue empty</span>)"));
  EXPECT_TRUE(contains(a, R"(data-pv-show="Alpha" checked> shown)"));
  EXPECT_TRUE(contains(a, R"(name="key:Alpha" value="Ctrl+1")"));
  EXPECT_TRUE(contains(a, R"(data-focus="Alpha">Bring to front</button>)"));

  std::string b = row_of(html, "Bravo");
  EXPECT_TRUE(contains(b, R"(<td class="muted">Unassigned</td>)"));
  EXPECT_TRUE(contains(b, R"(<span class="muted">minimised</span>)"));
  EXPECT_TRUE(contains(b, R"(data-pv-show="Bravo"> hidden)"));
  // A pilot without a hotkey still gets the field, empty, so that one can be typed in.
  EXPECT_TRUE(contains(b, R"(name="key:Bravo" value="")"));

  // With no pilot name the key is made from the process id, 4242. Moving, hotkeys and bringing to
  // front all go by name, so this row has none of those controls.
  std::string s = row_of(html, "client 4242");
  EXPECT_TRUE(contains(s, R"(<tr data-key="client 4242" class="">)"));
  EXPECT_TRUE(contains(s, "<td>Character select</td>"));
  EXPECT_TRUE(contains(s, R"(<td><span class="muted">-</span></td><td>-</td><td>running</td>)"));
  EXPECT_FALSE(contains(s, "data-pv-move"));
  EXPECT_FALSE(contains(s, "name=\"key:"));
  EXPECT_FALSE(contains(s, "Bring to front"));
  // The nameless client counts as well, which makes 3. The rest of the line comes from the default
  // layout and from only_with_eve being off.
  EXPECT_TRUE(contains(html, "3 clients running · one strip, always on top"));
}

TEST(PreviewsPage, APilotOutsideBrelvixKeepsItsButtonsAndTheCurrentPilotIsExact) {
  PreviewsPageInputs in = two_pilots_running();
  // The markup in the name shows whether it is escaped in the row key, in the attributes and in
  // the text.
  in.clients = {{"Zed <b>", 5, 500, false}};
  in.current_pilot = "Zed <b>";
  std::string html = previews_page_html(in);
  std::string z = row_of(html, "Zed &lt;b&gt;");
  EXPECT_TRUE(contains(z, R"(data-pv-name="Zed &lt;b&gt;" class="current">)"));
  EXPECT_TRUE(contains(z, R"(Zed &lt;b&gt; <span class="muted small">(not in Brelvix)</span>)"));
  // The account cell is blank, not Unassigned: that word is for a pilot Brelvix knows but who has
  // no account.
  EXPECT_TRUE(contains(z, R"(<td class="muted"></td>)"));
  EXPECT_TRUE(contains(z, "data-pv-move=\"-1\""));
  EXPECT_TRUE(contains(z, R"(data-focus="Zed &lt;b&gt;")"));
  // Looks through the whole page, so the name written raw outside the row would fail too.
  EXPECT_FALSE(contains(html, "Zed <b>"));
  EXPECT_TRUE(contains(html, "1 client running · "));
  // Neither known pilot has a client here, so both are offered as links.
  EXPECT_TRUE(contains(html, R"(Not logged in: <a href="/character/91">Alpha</a>, <a href="/character/92">Bravo</a></p>)"));

  // Differs from the client's name in one capital letter, and that is enough for the row not to be
  // marked as current.
  in.current_pilot = "zed <b>";
  EXPECT_TRUE(contains(previews_page_html(in), R"(data-pv-name="Zed &lt;b&gt;" class="">)"));
}

TEST(PreviewsPage, TheSummarySaysWhereThePreviewsRunAndWhichKeysAreTaken) {
  // previews_running is left at its default of false and there are no clients, so one page shows
  // the empty table, the desktop app note and the taken key together.
  PreviewsPageInputs in;
  in.pilots = {pilot(91, "Alpha")};
  in.failed_hotkeys = {"Ctrl+Alt+F6"};
  std::string html = previews_page_html(in);
  EXPECT_TRUE(contains(html, R"(<tr><td colspan="9" class="muted">No EVE client is running. Start one with Play in the pilot strip above.</td></tr>)"));
  EXPECT_TRUE(contains(html, R"(<p class="summary"><span class="warnc">Thumbnails only run in the desktop app (the Brelvix program). Settings saved here apply there.</span> · <span class="bad">Ctrl+Alt+F6 is taken by another program</span></p>)"));
  EXPECT_TRUE(contains(html, R"(Not logged in: <a href="/character/91">Alpha</a>)"));

  in.previews_running = true;
  in.settings.enabled = false;
  EXPECT_TRUE(contains(previews_page_html(in), R"(<span class="warnc">Previews are switched off.</span>)"));
  in.settings.enabled = true;
  in.settings.layout = "free";
  in.settings.only_with_eve = true;
  // Bravo isn't among the pilots in this test, yet its client is counted.
  in.clients = {{"Alpha", 1, 100, false}, {"Bravo", 2, 200, false}};
  EXPECT_TRUE(contains(previews_page_html(in), "2 clients running · separate thumbnails, shown while EVE or Brelvix is in front"));
}

TEST(PreviewsPage, TheFormHoldsTheStoredSettingsAndTheScreens) {
  PreviewsPageInputs in;
  in.settings.active_colour = "gold";
  in.settings.strip_dir = "right";
  // Unescaped, the quotes would end the value attribute early and cut the key short.
  in.settings.next_key = "Ctrl+\"X\"";
  // Screen 2 runs from 1920 to 3200, so its width is 3200 - 1920 = 1280. Sizes come from the full
  // rect: screen 1 reads 1080 high, not the 1040 of its second rect.
  in.monitors = {{1, 11, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}, {2, 12, {1920, 0, 3200, 1024}, {}, false}};
  std::string html = previews_page_html(in);
  EXPECT_TRUE(contains(html, R"(<input type="radio" name="active_colour" value="gold" checked>)"));
  EXPECT_TRUE(contains(html, R"(<option value="right" selected>across (a row)</option>)"));
  EXPECT_TRUE(contains(html, R"(name="next_key" value="Ctrl+&quot;X&quot;")"));
  // This box, the next one and the 300 were not set above, so they pin the defaults: on, off and
  // 300.
  EXPECT_TRUE(contains(html, R"(<input type="checkbox" name="enabled" checked>)"));
  EXPECT_TRUE(contains(html, R"(<input type="checkbox" name="only_with_eve">)"));
  EXPECT_TRUE(contains(html, R"(value="300">)"));
  EXPECT_TRUE(contains(html,
                       R"(data-pv-arrange="1" style="margin: 0 4px 4px 0">Line up on screen 1 (1920×1080, main)</button>)"
                       R"(<button type="button" class="btn sm" data-pv-arrange="2" style="margin: 0 4px 4px 0">Line up on screen 2 (1280×1024)</button>)"));
  EXPECT_TRUE(contains(html, R"(<button type="button" class="btn sm" data-pv-reset>Forget positions</button>)"));
}

}  // namespace
}  // namespace brelvix::app
