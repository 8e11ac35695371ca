/*
 * Draws the box of groups active in a wormhole system. The kill list comes from the cache or
 * zKillboard, its killmails are read one by one within a time budget, and a tally ranks the groups
 * by what they killed and lost since the cutoff. Only the groups that will be shown have their
 * names looked up. A failed list gives a box with the error, while a killmail that can't be read
 * is just passed over.
 */
#include "app/chain/who_lives_here.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <SQLiteCpp/SQLiteCpp.h>
#include <simdjson.h>

#include "app/gank/zkb_access.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/build_settings.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/killmail_fetch.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/esi/static_cache.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/chain/map_texts.hpp"
#include "domain/gank/zkb_kill_refs.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// In seconds: 30 days of 86,400 each.
constexpr double THIRTY_DAYS = 2'592'000;
// Limits both the table's rows and the ids sent for names, so the two stay in step.
constexpr size_t GROUPS_SHOWN = 6;

// The UTC day 30 days back, from its midnight.
std::string since_text(double now) { return base::format_ymd_date(now - THIRTY_DAYS) + "T00:00:00Z"; }

// The system's list as zKillboard answered it, kept an hour; a page it doesn't have is no kill.
std::expected<nlohmann::json, std::string> system_kill_list(int64_t system_id) {
  core::StaticCacheDb cache = core::open_static_cache();
  std::string key = fmt::format("zkill:system:{}", system_id);
  // The outer test is for a cache read that worked, the inner for an entry that is there. A failed
  // read counts as a miss and the list is fetched again.
  if (auto cached = core::ttl_get(cache, key); cached && *cached) return std::move(**cached);
  ZkbAnswer answer =
      zkb_get_json(core::service_base_url(core::Service::ZkbApi) + fmt::format("/systemID/{}/", system_id));
  // A failure isn't stored, so the next render asks again.
  if (!answer) return std::unexpected(fmt::format("zKillboard didn't answer: {}", answer.error()));
  // The empty array is stored too, so a system without a page isn't asked for again within the
  // hour. A failed cache write is ignored; the list in hand is still used.
  nlohmann::json list = answer->value_or(nlohmann::json::array());
  (void)core::ttl_put(cache, key, list, ZKB_SYSTEM_LIST_SECONDS);
  return list;
}

// A victim's ship is a structure by the universe's type_info: a category "Structure" or a
// group "Control Tower". False without the universe or the row.
class StructureTypes {
 public:
  StructureTypes() {
    auto universe = core::open_universe_db_read_only(core::universe_db_path());
    if (!universe) return;
    try {
      query_.emplace(**universe, "SELECT category_name, group_name FROM type_info WHERE id = ?1");
      universe_ = std::move(*universe);
    } catch (const SQLite::Exception&) {
      // Without a statement each later question is answered false, so losses still count, just not
      // as structures.
      query_.reset();
    }
  }
  bool operator()(int64_t type_id) {
    if (!query_) return false;
    try {
      // The statement is reused for each type, and SQLite refuses a new binding on one that has
      // been stepped and not reset.
      query_->reset();
      query_->bind(1, type_id);
      if (!query_->executeStep()) return false;
      return query_->getColumn(0).getString() == "Structure" || query_->getColumn(1).getString() == "Control Tower";
    } catch (const SQLite::Exception&) {
      return false;
    }
  }

 private:
  // Declared before the statement, so it is destroyed after it: the statement must be finalised
  // while its database is still there.
  core::PooledDatabase universe_;
  std::optional<SQLite::Statement> query_;
};

struct Residents {
  std::vector<domain::SystemKillerRow> rows;
  // The time of the latest killmail read, even when that one lies before the cutoff and adds
  // nothing to the rows.
  std::optional<std::string> newest;
};

// Newest killmail first, until one before `since` or the time is up.
Residents read_residents(const nlohmann::json& list, const std::string& since) {
  Residents residents;
  std::vector<domain::ZkbKillRef> refs = domain::read_zkb_kill_refs(list);
  auto client = core::esi_client_public();
  if (refs.empty() || !client) return residents;
  // Shared because the tally's callback may need to be copied, which a SQLite statement can't be.
  auto structures = std::make_shared<StructureTypes>();
  domain::SystemKillerTally tally(since, [structures](int64_t type_id) { return (*structures)(type_id); });
  core::KillmailFetch fetch(core::open_static_cache(), *client);
  // Taken from the monotonic clock, so a change of the system time can't stretch or cut the
  // budget. It is checked before each read, so one begun just in time can still run past it.
  auto deadline = base::clock().monotonic_now() + KILLMAIL_READ_BUDGET;
  for (const domain::ZkbKillRef& ref : refs) {
    if (base::clock().monotonic_now() >= deadline) break;
    auto killmail = fetch.read(ref.killmail_id, ref.hash);
    if (!killmail) continue;
    std::optional<domain::KillmailParties> parties = domain::read_killmail_parties(*killmail);
    if (!parties) continue;
    // Set before the cutoff check, so a quiet system can still say how long ago its last kill was.
    // The times are compared as text, which works because the UTC form runs from year to second at
    // fixed width.
    if (!residents.newest || parties->time > *residents.newest) residents.newest = parties->time;
    if (parties->time < since) break;  // the rest are older still
    tally.add(*parties);
  }
  residents.rows = tally.ranked();
  return residents;
}

// Gives an empty map when there are no rows or no ESI client; the table then shows ids in place of
// names.
std::map<int64_t, std::string> group_names(std::span<const domain::SystemKillerRow> rows) {
  std::vector<int64_t> ids;
  for (size_t i = 0; i < rows.size() && i < GROUPS_SHOWN; ++i) ids.push_back(rows[i].id);
  auto client = core::esi_client_public();
  if (ids.empty() || !client) return {};
  return core::names_for_ids(*client, ids);
}

}  // namespace

std::string render_resident_rows(std::span<const domain::SystemKillerRow> rows, size_t limit,
                                 const std::map<int64_t, std::string>& names, double now) {
  std::string html;
  std::string site = core::service_base_url(core::Service::ZkbSite);
  for (size_t i = 0; i < rows.size() && i < limit; ++i) {
    const domain::SystemKillerRow& row = rows[i];
    // Decides both the link's path and the label, and whatever isn't a corporation is shown as an
    // alliance.
    bool corporation = row.kind == domain::PartyKind::corporation;
    auto name = names.find(row.id);
    // The cell is written even when empty, or the last column would slide under the wrong heading.
    std::string structures = row.structures_lost > 0
                                 ? fmt::format("<td class=\"num warnc\">{}</td>", row.structures_lost)
                                 : std::string("<td class=\"num\"></td>");
    html += fmt::format(
        "<tr><td><a href=\"{}/{}/{}/\" target=\"_blank\" rel=\"noopener\">{}</a> <span class=\"muted small\">{}</span>"
        "</td><td class=\"num\">{}</td><td class=\"num\">{}</td>{}<td>{}</td></tr>",
        escape_html(site), corporation ? "corporation" : "alliance", row.id,
        name == names.end() ? std::to_string(row.id) : escape_html(name->second), corporation ? "Corp" : "Alliance",
        row.kills, row.losses, structures, escape_html(domain::kill_age_text(now, row.last_time)));
  }
  return html;
}

void render_who_lives_here(std::string& out, int64_t system_id, const domain::StarMap* map) {
  const domain::StarSystem* system = map ? map->system(system_id) : nullptr;
  if (!system || !system->wh_class || *system->wh_class <= 0) return;
  auto list = system_kill_list(system_id);
  // A refused list ends the box here, before any killmail is read.
  if (!list) {
    out += fmt::format("<section class=\"panel\"><header><h2>Who lives here</h2></header><div class=\"body\"><p "
                       "class=\"warnc small\">{}</p></div></section>",
                       escape_html(list.error()));
    return;
  }
  // Taken once, so that the cutoff and the ages shown are measured from the same moment.
  double now = base::unix_now();
  Residents residents = read_residents(*list, since_text(now));
  std::string content;
  if (residents.rows.empty()) {
    // If a killmail was read at all, its age follows the sentence, even when it is older than the
    // 30 days.
    content = fmt::format("<p class=\"muted small\">No kills here in the last 30 days{}.</p>",
                          residents.newest ? escape_html(domain::format_age_ago(now, *residents.newest)) : "");
  } else {
    content = fmt::format(
        "<p class=\"small\">Last kill here {}.</p><table><thead><tr><th>Group</th><th class=\"num\">Kills</th><th "
        "class=\"num\">Losses</th><th class=\"num\" title=\"Structures they lost here: residents, or an eviction\">"
        "Structures lost</th><th>Last seen</th></tr></thead><tbody>{}</tbody></table>",
        residents.newest ? escape_html(domain::kill_age_text(now, *residents.newest)) : "",
        render_resident_rows(residents.rows, GROUPS_SHOWN, group_names(residents.rows), now));
  }
  out += fmt::format(
      "<section class=\"panel\"><header><h2>Who lives here</h2><span class=\"sub\">zKillboard, last 30 days</span>"
      "</header><div class=\"scroll body\">{}<p class=\"muted small\">Groups that killed or died here, most active "
      "first; losing a structure here counts most. From the system's latest 200 kills on zKillboard (refreshed "
      "hourly). Quiet holes can still be lived in: check D-scan and structures.</p></div></section>",
      content);
}

}  // namespace brelvix::app
