#include "app/screens/screen_renderer.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/format.hpp"
#include "base/text.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view PLACEHOLDER_BODY =
    "<p>This screen is in the shell registry. Its ESI loader is the next piece of the port, so this page does "
    "not call ESI yet.</p>";

std::string placeholder(const ScreenRequest&, const PilotSource&) { return render_placeholder_screen(); }

std::string pilot_pages(const ScreenRequest& request, const PilotSource& pilots) {
  if (!request.character_id) return simple_panel("Character", "<p>Missing character.</p>");
  auto stored = pilots();
  if (!stored) return simple_panel("Character", "<p>Couldn't open the character file.</p>");
  bool known = std::ranges::any_of(*stored, [&](const PilotSummary& p) { return p.character_id == *request.character_id; });
  if (!known) return simple_panel("Character", "<p>That pilot is not logged in on this machine.</p>");
  // The pilot pages (and the wallet tab) are drawn by the pilots feature, not yet in this build.
  return placeholder(request, pilots);
}

using Renderer = std::string (*)(const ScreenRequest&, const PilotSource&);

struct ScreenRow {
  std::string_view id;
  Renderer render;
};

// Each screen's row joins this table when its renderer is part of the build; every other id
// gets the placeholder.
constexpr std::array<ScreenRow, 1> SCREEN_TABLE = {{
    {"character", pilot_pages},
}};

}  // namespace

std::string render_placeholder_screen() { return simple_panel("Screen", PLACEHOLDER_BODY); }

std::string_view query_value(const QueryMap& query, std::string_view key) {
  auto found = query.find(key);
  return found == query.end() ? std::string_view() : std::string_view(found->second);
}

std::string simple_panel(std::string_view heading, std::string_view body_html) {
  return fmt::format(R"(<section class="panel"><header><h2>{}</h2></header><div class="scroll">{}</div></section>)",
                     base::escape_html(heading), body_html);
}

std::string render_note_banner(const QueryMap& query) {
  std::string_view note = base::trim(query_value(query, "note"));
  if (note.empty()) return {};
  bool bad = query_value(query, "bad") == "1";
  return fmt::format(R"(<p class="{}" role="status">{}</p>)", bad ? "alert bad" : "alert", base::escape_html(note));
}

std::string render_screen(const ScreenRequest& request, const PilotSource& pilots,
                          std::span<const FeatureScreen> features) {
  ScreenRenderer render = placeholder;
  for (const ScreenRow& row : SCREEN_TABLE) {
    if (row.id == request.screen_id) render = row.render;
  }
  for (const FeatureScreen& screen : features) {
    if (screen.id == request.screen_id) render = screen.render;
  }
  std::string body = render(request, pilots);
  return render_note_banner(request.query) + body;
}

std::string render_screen(const ScreenRequest& request) { return render_screen(request, list_pilot_summaries); }

}  // namespace brelvix::app
