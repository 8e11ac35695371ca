/*
 * Reads the pilot's saved fits from ESI, looks up the names of their ships and draws them as a
 * sorted table. Fetching and drawing are apart: one function gathers the answer, the names and the
 * dogma tables, and `saved_fits_body` makes the HTML from those and the pilot's id. A missing
 * client or answer replaces the whole table by an error paragraph, while missing dogma tables only
 * cost the rows their forms.
 */
#include "app/pilot/saved_fits_tab.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "app/fitting/dogma_load.hpp"
#include "app/pilot/pilot_html.hpp"
#include "app/screens/screen_renderer.hpp"
#include "base/format.hpp"
#include "core/esi/client_builders.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using base::escape_html;

struct SavedFit {
  // Points into the ESI answer, which must stay alive and unchanged until the rows are drawn.
  const json* fit = nullptr;
  std::string ship;  // empty when unnamed
  std::string name;
};

std::string open_in_fittings(int64_t character_id, const json& fit, const domain::DogmaTables* tables) {
  if (!tables) return {};
  auto eft = domain::esi_fitting_to_eft_text(*tables, fit);
  // A fit that can't be turned into text gets no form, but its row is still drawn.
  if (!eft) return {};
  return fmt::format(
      R"(<form class="inline" method="post" action="/fittings/calc"><input type="hidden" name="eft" value="{}"><input type="hidden" name="pilot" value="{}"><button class="btn sm" type="submit">Open in Fittings</button></form>)",
      escape_html(*eft), character_id);
}

std::string fittings_body(int64_t character_id) {
  auto client = core::esi_client_for_character(character_id);
  if (!client) return bad_paragraph(client.error());
  auto answer = client->get_json(fmt::format("/characters/{}/fittings", character_id));
  if (!answer) return bad_paragraph(answer.error().display_text());
  std::vector<int64_t> ships;
  if (answer->is_array()) {
    for (const json& fit : *answer) ships.push_back(domain::json_i64(fit, "ship_type_id"));
  }
  core::NameMap names = ships.empty() ? core::NameMap{} : core::names_for_ids(*client, ships);
  auto tables = dogma_tables(core::universe_db_path());
  // `tables` stays in scope through this call, as only a bare pointer is handed on; it is null
  // when loading failed.
  return saved_fits_body(character_id, *answer, names, tables ? tables->get() : nullptr);
}

}  // namespace

std::string saved_fits_body(int64_t character_id, const json& answer, const core::NameMap& ship_names,
                            const domain::DogmaTables* tables) {
  std::vector<SavedFit> fits;
  if (answer.is_array()) {
    for (const json& fit : answer) {
      auto ship = ship_names.find(domain::json_i64(fit, "ship_type_id"));
      fits.push_back({&fit, ship == ship_names.end() ? std::string() : ship->second,
                      domain::json_text_or_empty(fit, "name")});
    }
  }
  // By ship, then by fit name, so fits with an unnamed ship come first; fits equal in both keep
  // ESI's order.
  std::ranges::stable_sort(fits, {}, [](const SavedFit& f) { return std::tie(f.ship, f.name); });
  std::string rows;
  for (const SavedFit& fit : fits) {
    rows += fmt::format(R"(<tr><td>{}</td><td>{}</td><td class="acts">{}</td></tr>)", escape_html(fit.ship),
                        escape_html(fit.name), open_in_fittings(character_id, *fit.fit, tables));
  }
  // Also reached when the answer wasn't an array.
  if (rows.empty()) rows = R"(<tr><td colspan="3" class="muted">No fits saved in game.</td></tr>)";
  return fmt::format(
      R"(<p class="muted small">{} saved in game. Open in Fittings shows resources, resists, EHP, capacitor, and DPS for this pilot; weapons get the matching charge from the fit's cargo.</p><table><thead><tr><th>Ship</th><th>Fit</th><th></th></tr></thead><tbody>{}</tbody></table>)",
      base::format_count(static_cast<int64_t>(fits.size()), "fit"), rows);
}

std::string render_saved_fits_tab(int64_t character_id) { return simple_panel("Fittings", fittings_body(character_id)); }

}  // namespace brelvix::app
