#include "app/pilot/pilot_tab_panel.hpp"

#include <fmt/format.h>

#include "app/pilot/pilot_html.hpp"
#include "app/screens/screen_renderer.hpp"
#include "core/esi/client_builders.hpp"

namespace brelvix::app {
namespace {

bool reads_every_page(std::string_view path) { return path == "/assets" || path == "/contracts"; }

std::string panel_body(int64_t character_id, std::string_view path, const PilotTabRenderer& render) {
  auto client = core::esi_client_for_character(character_id);
  if (!client) return bad_paragraph(client.error());
  std::string full_path = fmt::format("/characters/{}{}", character_id, path);
  auto answer = reads_every_page(path) ? client->get_all_pages_json(full_path) : client->get_json(full_path);
  if (!answer) return bad_paragraph(answer.error().display_text());
  return render(*client, *answer);
}

}  // namespace

std::string render_pilot_tab_panel(int64_t character_id, std::string_view title, std::string_view path,
                                   const PilotTabRenderer& render) {
  return simple_panel(title, panel_body(character_id, path, render));
}

}  // namespace brelvix::app
