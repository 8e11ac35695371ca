/*
 * Builds a client for the pilot, hands it and the full path to the tab's draw function, and puts
 * the drawn HTML in a titled panel; a failure to get the client or to draw becomes a paragraph in
 * that same panel.
 */
#include "app/pilot/pilot_tab_panel.hpp"

#include <utility>

#include <fmt/format.h>

#include "app/pilot/pilot_html.hpp"
#include "app/screens/screen_renderer.hpp"
#include "core/esi/client_builders.hpp"

namespace brelvix::app {
namespace {

std::string panel_body(int64_t character_id, std::string_view path, const PilotTabBody& body) {
  auto client = core::esi_client_for_character(character_id);
  if (!client) return bad_paragraph(client.error());
  auto drawn = body(*client, fmt::format("/characters/{}{}", character_id, path));
  if (!drawn) return bad_paragraph(drawn.error().display_text());
  return std::move(*drawn);
}

}  // namespace

std::string render_pilot_tab_panel(int64_t character_id, std::string_view title, std::string_view path,
                                   const PilotTabBody& body) {
  return simple_panel(title, panel_body(character_id, path, body));
}

PilotTabBody json_tab(PilotTabRenderer render, TabPages pages) {
  // The renderer is moved into the returned function, so that function owns it and can be called
  // after this one has returned; the renderer runs only on a successful answer.
  return [render = std::move(render), pages](const core::EsiClient& client,
                                             const std::string& path) -> std::expected<std::string, core::EsiError> {
    auto answer = pages == TabPages::EveryJoined ? client.get_all_pages_json(path) : client.get_json(path);
    if (!answer) return std::unexpected(answer.error());
    return render(client, *answer);
  };
}

}  // namespace brelvix::app
