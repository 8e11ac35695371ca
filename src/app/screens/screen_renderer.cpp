/*
 * Routes a page request to the function that draws it. The id "character" goes to the pilot pages,
 * which check the pilot against the source before choosing a tab renderer, and other ids are
 * looked up among the screens handed in. A missing screen, tab or pilot becomes a panel of text.
 * The note banner is put in front here, except for screens that place the note themselves.
 */
#include "app/screens/screen_renderer.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/format.hpp"
#include "base/text.hpp"

namespace brelvix::app {
namespace {


// The loop runs on after meeting the "*" row, so a tab's own row wins wherever it stands. With
// rows "*" and "skills", "skills" gets its own, "mail" gets the "*" row and "wallet" gets null.
// The pointer refers into the caller's rows.
const ScreenRenderer* pilot_tab_renderer(std::span<const FeaturePilotTab> tabs, std::string_view tab) {
  const ScreenRenderer* any = nullptr;
  for (const FeaturePilotTab& row : tabs) {
    if (row.tab == tab) return &row.render;
    if (row.tab == ANY_PILOT_TAB) any = &row.render;
  }
  // The wallet is the road's own tab, never the character page's.
  return tab == WALLET_PILOT_TAB ? nullptr : any;
}

std::string pilot_pages(const ScreenRequest& request, const PilotSource& pilots,
                        std::span<const FeaturePilotTab> tabs) {
  if (!request.character_id) return simple_panel("Character", "<p>Missing character.</p>");
  auto stored = pilots();
  if (!stored) return simple_panel("Character", "<p>Couldn't open the character file.</p>");
  bool known = std::ranges::any_of(*stored, [&](const PilotSummary& p) { return p.character_id == *request.character_id; });
  if (!known) return simple_panel("Character", "<p>That pilot is not logged in on this machine.</p>");
  // Works on a copy so that the renderer finds the tab filled in, even when the path gave none.
  ScreenRequest tab_request = request;
  tab_request.tab = request.tab.value_or("overview");
  const ScreenRenderer* render = pilot_tab_renderer(tabs, *tab_request.tab);
  return render ? (*render)(tab_request, pilots) : render_no_such_page();
}

const FeatureScreen* feature_screen(std::span<const FeatureScreen> screens, std::string_view id) {
  auto found = std::ranges::find(screens, id, &FeatureScreen::id);
  return found == screens.end() ? nullptr : &*found;
}

}  // namespace

std::string render_no_such_page() { return simple_panel("No such page", "<p>Nothing here draws this page.</p>"); }

// An absent key and an empty value look the same to the caller. The view points into the map and
// lasts no longer than its entry.
std::string_view query_value(const QueryMap& query, std::string_view key) {
  auto found = query.find(key);
  return found == query.end() ? std::string_view() : std::string_view(found->second);
}

// Only the heading is escaped. The body goes in as markup, so callers must escape any outside text
// in it first.
std::string simple_panel(std::string_view heading, std::string_view body_html) {
  return fmt::format(R"(<section class="panel"><header><h2>{}</h2></header><div class="scroll">{}</div></section>)",
                     base::escape_html(heading), body_html);
}

std::string render_time_until(std::string_view utc_time) {
  // The same escaped text serves as the attribute for the script and as the visible fallback.
  const std::string escaped = base::escape_html(utc_time);
  return fmt::format(R"(<span data-until="{}">{}</span>)", escaped, escaped);
}

std::string_view query_note(const QueryMap& query) { return base::trim(query_value(query, "note")); }

std::string render_note_banner(const QueryMap& query) {
  std::string_view note = query_note(query);
  if (note.empty()) return {};
  // Just the exact value "1" marks a failure, and without a note the flag shows nothing.
  bool bad = query_value(query, "bad") == "1";
  return fmt::format(R"(<p class="{}" role="status">{}</p>)", bad ? "alert bad" : "alert", base::escape_html(note));
}

std::string render_screen(const ScreenRequest& request, const PilotSource& pilots,
                          std::span<const FeatureScreen> screens, std::span<const FeaturePilotTab> pilot_tabs) {
  // Tested before the lookup, so a registered screen with this id would never be reached.
  if (request.screen_id == "character") {
    return render_note_banner(request.query) + pilot_pages(request, pilots, pilot_tabs);
  }
  const FeatureScreen* screen = feature_screen(screens, request.screen_id);
  if (!screen) return render_note_banner(request.query) + render_no_such_page();
  std::string body = screen->render(request, pilots);
  if (screen->note == NotePlacement::ByScreen) return body;
  return render_note_banner(request.query) + body;
}

// Both spans stay empty here, so no screen or tab renderer is found and the answer is a fixed
// panel, with a banner if there is a note.
std::string render_screen(const ScreenRequest& request) { return render_screen(request, list_pilot_summaries); }

}  // namespace brelvix::app
