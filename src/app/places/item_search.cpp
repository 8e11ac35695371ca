/*
 * Answers one query from two sources: the local market types, and the assets of stored pilots read
 * from ESI while the page is built. For hangars, a pilot's stacks are streamed into a sum per
 * type, all the type ids are then named in one call, and the needle is matched against those
 * names. A pilot that can't be read adds a sentence to the page instead of ending the search, and
 * both lists stop at a fixed number of rows.
 */
#include "app/places/item_search.hpp"

#include <expected>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/market/type_names_script.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "app/screens/screen_renderer.hpp"
#include "base/form_encoding.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/esi_page_rows.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/places/hangar_tally.hpp"

namespace brelvix::app {
namespace {

std::string market_rows(std::string_view q) {
  std::vector<TypeHit> hits = search_market_types(q, static_cast<int64_t>(MARKET_ROWS_MOST));
  // A query under two bytes, such as an empty one on first opening the page, leaves the table
  // blank without calling it a miss.
  if (hits.empty()) return q.size() >= 2 ? R"(<tr><td colspan="3">No market type with that name in the local SDE.</td></tr>)" : "";
  std::string rows;
  for (const TypeHit& hit : hits) {
    // Escaped once for both the cell and the hidden field; the link takes the raw name, which
    // query_encode encodes itself.
    std::string name = base::escape_html(hit.name);
    rows += fmt::format(
        R"(<tr><td>{0}</td><td>{1}</td><td><a href="/market?q={2}">Hubs</a> · <form method="post" action="/staples/add" class="inline"><input type="hidden" name="type_id" value="{3}"><input type="hidden" name="name" value="{0}"><button class="btn sm">Staple</button></form></td></tr>)",
        name, base::escape_html(hit.group), base::query_encode(hit.name), hit.type_id);
  }
  return rows;
}

// Every asset page of the pilot counted as it arrives; the error when the list can't be read.
std::expected<domain::HangarTally, core::EsiError> hangar_tally(const core::EsiClient& client, int64_t character_id) {
  domain::HangarTally tally;
  auto read = core::stream_esi_rows<domain::HangarStack>(
      client, fmt::format("/characters/{}/assets", character_id), {}, domain::read_hangar_stack,
      [&tally](std::span<domain::HangarStack> stacks, const core::EsiPageBody&) { domain::tally_hangar_stacks(stacks, tally); });
  // A failure on a later page drops the sums made so far, so half a hangar isn't shown as the
  // whole.
  if (!read) return std::unexpected(read.error());
  return tally;
}

// Appends the pilot's matching stacks until the page holds its most rows; a pilot whose
// hangars couldn't be read (its login, one to sign in again among them, or ESI) adds why to
// `unread`.
void add_pilot_rows(const core::Character& pilot, std::string_view needle, std::vector<std::string>& rows,
                    std::string& unread) {
  auto say_unread = [&](std::string_view why) {
    unread += fmt::format(R"(<p class="bad">{}</p>)",
                          base::escape_html(fmt::format("Couldn't read {}'s hangars: {}", pilot.name, why)));
  };
  auto client = core::esi_client_for_pilot(pilot);
  if (!client) return say_unread(client.error());
  auto tally = hangar_tally(*client, pilot.character_id);
  if (!tally) return say_unread(tally.error().display_text());
  std::vector<int64_t> types;
  for (const auto& [type, quantity] : *tally) types.push_back(type);
  core::NameMap names = core::names_for_ids(*client, types);
  for (const auto& [type, quantity] : *tally) {
    auto name = names.find(type);
    // The needle must already be lower case, as only the name is lowered here. A type without a
    // name is skipped and adds nothing to unread.
    if (name == names.end() || !base::utf8_lower(name->second).contains(needle)) continue;
    rows.push_back(fmt::format(R"(<tr><td>{}</td><td>{}</td><td class="num">{}</td></tr>)", base::escape_html(pilot.name),
                               base::escape_html(name->second),
                               base::format_grouped_number(static_cast<double>(quantity), 0)));
    // rows is shared by the pilots, so the limit covers the whole table: 30 rows from one pilot
    // leave 10 for the next.
    if (rows.size() >= HANGAR_ROWS_MOST) return;
  }
}

std::string hangar_part(std::string_view q) {
  const std::string needle = base::utf8_lower(base::trim(q));
  // Measured in bytes after trimming, so " a " counts as one.
  if (needle.size() < 2) return R"(<p class="muted small">Type at least two characters to search hangars.</p>)";
  auto store = core::load_character_store();
  if (!store) return "<p>Couldn't open the character file.</p>";
  std::vector<std::string> rows;
  std::string unread;
  for (const core::Character& pilot : store->list()) {
    // A full table saves the ESI reads for the remaining pilots.
    if (rows.size() >= HANGAR_ROWS_MOST) break;
    add_pilot_rows(pilot, needle, rows, unread);
  }
  // No match is only "none" when every hangar was read.
  if (rows.empty()) return unread.empty() ? "<p>No hangar stack with that name.</p>" : unread;
  return R"(<table><thead><tr><th>Pilot</th><th>Item</th><th class="num">Quantity</th></tr></thead><tbody>)" +
         fmt::format("{}", fmt::join(rows, "")) + "</tbody></table>" + unread;
}

}  // namespace

std::string render_item_search(std::string_view q) {
  // The script's selector and list id must match this form's action, input name and datalist.
  // Braces in names print as they are, since the rows come in as arguments and not as part of the
  // format string.
  std::string body = fmt::format(
      R"(<form method="get" action="/search"><input name="q" value="{}" placeholder="Type a name" list="type-names" autocomplete="off" autofocus><datalist id="type-names"></datalist> <button class="btn sm">Search</button></form>)"
      R"(<p class="muted small">Market names come from the local star map; matching names drop down as you type.</p>)"
      "{}"
      R"(<table><thead><tr><th>Name</th><th>Type</th><th></th></tr></thead><tbody>{}</tbody></table>)"
      "<h3>In a hangar</h3>{}",
      base::escape_html(q), type_names_script(R"(form[action='/search'] input[name=q])", "type-names"), market_rows(q),
      hangar_part(q));
  return simple_panel("Item search", body);
}

}  // namespace brelvix::app
