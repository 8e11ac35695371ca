/*
 * Builds the HTML of the live alert box from the settings, the stored state, the area around the
 * center and the kills in the window. render_gank_watch_page checks the settings first and answers
 * with a single paragraph when the alert can't run. Otherwise it computes the rows once and passes
 * them, with a shared BoxContext, to the helpers that write the verdict, table, kill count and
 * notes. The context's names depend on the rows, so they are filled in after them.
 */
#include "app/gank/gank_alert_box.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/gank/gank_alert_rows.hpp"
#include "app/gank/gank_area.hpp"
#include "app/gank/gank_store.hpp"
#include "app/jobs/job_work.hpp"
#include "app/live/star_map_holder.hpp"
#include "base/format.hpp"
#include "core/build_settings.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/esi/static_cache.hpp"
#include "domain/esi_date.hpp"
#include "domain/gank/alert_fragments.hpp"
#include "domain/gank/records_json.hpp"
#include "domain/json_fields.hpp"
#include "domain/system_security.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using domain::GankAlertRow;

constexpr double FRESH_SECONDS = 900;
constexpr double FEED_STALE_SECONDS = 300;
constexpr size_t WHO_SHOWN = 3;
constexpr size_t KILLS_SHOWN = 8;
constexpr std::string_view SYSTEM_KILLS_KEY = "gankwatch:system_kills";

// Fights between other players don't count here, so a row can have fights and still be inactive.
bool is_active(const GankAlertRow& row) { return row.ganks + row.concord_kills > 0; }

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) text += (text.empty() ? "" : std::string(separator)) + piece;
  return text;
}

// Holds what the helpers share for one render. `map` is borrowed and may be null; the caller keeps
// the owning pointer alive while the box is in use.
struct BoxContext {
  const domain::StarMap* map = nullptr;
  double now = 0;
  std::string fresh_from;  // 15 minutes back
  std::string site;
  std::map<int64_t, std::string> names;
};

const domain::StarSystem* system_of(const BoxContext& box, int64_t id) {
  return box.map ? box.map->system(id) : nullptr;
}

std::string place(const BoxContext& box, const GankAlertRow& row) {
  const domain::StarSystem* system = system_of(box, row.system_id);
  return fmt::format("{} ({} out)", system ? escape_html(system->name) : std::to_string(row.system_id),
                     base::format_count(row.jumps, "jump"));
}

std::string feed_status(const domain::State& state, double now) {
  std::optional<double> at = domain::parse_esi_datetime(state.feed_at);
  if (!at) return "<span class=\"warnc\">The live feed hasn't run yet.</span>";
  std::string ago = domain::gank_time_ago_text(state.feed_at, now);
  // Exactly 300 seconds still counts as current; 301 gives the warning. A time that doesn't parse
  // was handled above as a feed that never ran.
  if (now - *at > FEED_STALE_SECONDS) {
    return fmt::format("<span class=\"warnc\">The live feed last answered {}: this may be out of date.</span>", ago);
  }
  return fmt::format("Live feed checked {}.", ago);
}

// Goes from most to least urgent and returns at the first match: fresh ganks, a fresh camp, older
// activity, other fights, quiet. A fresh gank therefore hides a camp, even one in another system.
std::string verdict(const BoxContext& box, const std::vector<GankAlertRow>& rows, const std::string& where,
                    int64_t hours) {
  // Only the first active row and the first camp are judged, so this counts on the rows coming
  // newest first.
  auto active = std::ranges::find_if(rows, is_active);
  auto camp = std::ranges::find_if(rows, &GankAlertRow::camp);
  // A plain text comparison, which orders by time only while both sides use the same ISO UTC
  // layout.
  if (active != rows.end() && active->last >= box.fresh_from) {
    return fmt::format("<div class=\"alert bad\"><b>Ganking now</b> in {}, {}.</div>", place(box, *active),
                       domain::gank_time_ago_text(active->last, box.now));
  }
  if (camp != rows.end() && camp->last >= box.fresh_from) {
    return fmt::format(
        "<div class=\"alert bad\"><b>Possible camp</b> in {}: {}, the same pilots on 3+ kills within 30 "
        "minutes. Last {}.</div>",
        place(box, *camp), base::format_count(static_cast<int64_t>(camp->fights), "fight"), domain::gank_time_ago_text(camp->last, box.now));
  }
  if (active != rows.end() || camp != rows.end()) {
    return fmt::format("<div class=\"alert warn\">Ganks or a camp {} in the last {} h. Nothing in the last 15 "
                       "minutes.</div>",
                       where, hours);
  }
  // Reached only when no row is active or a camp, so these fights are all the window has.
  uint64_t fights = 0;
  for (const GankAlertRow& row : rows) fights += row.fights;
  if (fights > 0) {
    return fmt::format("<div class=\"alert good\">No ganks {} in the last {} h. {} (wars, suspects), no camp.</div>",
                       where, hours, base::format_count(static_cast<int64_t>(fights), "other player kill"));
  }
  return fmt::format("<div class=\"alert good\">Quiet: no ganks {} in the last {} h.</div>", where, hours);
}

// The result is used twice in table_rows: as the dot's class and, with a c appended, as the time
// cell's, so bad also becomes badc.
std::string dot_class(const BoxContext& box, const GankAlertRow& row) {
  if (!is_active(row) && !row.camp) return "muted";
  return row.last >= box.fresh_from ? "bad" : "warn";
}

std::string more(size_t shown, size_t all) {
  return all > shown ? fmt::format(" <span class=\"muted\">+{}</span>", all - shown) : std::string();
}

std::string table_rows(const BoxContext& box, const std::vector<GankAlertRow>& rows) {
  std::string html;
  // Each system gets two table rows: the figures, then the kill links under an empty first cell,
  // spanning the other seven columns. A new column needs the header in render_gank_watch_page and
  // this colspan changed as well.
  for (const GankAlertRow& row : rows) {
    const domain::StarSystem* system = system_of(box, row.system_id);
    std::string dot = dot_class(box, row);
    std::string camp = row.camp ? " <span class=\"badge bad\" title=\"The same pilots on 3+ kills here within 30 "
                                  "minutes\">camp</span>"
                                : "";
    std::string who = join(domain::render_gank_who_links(row.who, WHO_SHOWN, box.names, box.site), ", ") +
                      more(WHO_SHOWN, row.who.size());
    html += fmt::format(
        "<tr data-last=\"{}\"><td><i class=\"dot {}\"></i> <a href=\"{}/system/{}/\" target=\"_blank\">{}</a> <span "
        "class=\"sec\">{}</span>{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td "
        "class=\"num\">{}</td><td class=\"num\">{}</td><td class=\"{}c\">{}</td><td>{}</td></tr>",
        escape_html(row.last), dot, escape_html(box.site), row.system_id,
        system ? escape_html(system->name) : std::to_string(row.system_id),
        system ? domain::shown_security_text(system->security) : "", camp, row.jumps, row.ganks, row.concord_kills,
        row.fights > 0 ? std::to_string(row.fights) : "",
        row.isk_lost > 0 ? base::format_compact_number(row.isk_lost) : "", dot,
        domain::gank_time_ago_text(row.last, box.now), who);
    // Picks year, month, day and hour out of YYYY-MM-DDTHH:MM text by position, skipping the
    // separators, to give YYYYMMDDHH; the link adds 00 for the minutes. Thirteen characters is the
    // shortest text that reaches the hour.
    std::string hour = row.last.size() >= 13
                           ? row.last.substr(0, 4) + row.last.substr(5, 2) + row.last.substr(8, 2) + row.last.substr(11, 2)
                           : std::string();
    html += fmt::format(
        "<tr class=\"gw-kills\"><td></td><td class=\"small\" colspan=\"7\">Kills: {}{} · <a href=\"{}\" "
        "target=\"_blank\" title=\"zKillboard battle report: every kill here that hour, both sides\">battle report</a>"
        "</td></tr>",
        join(domain::render_gank_kill_links(row.kills, KILLS_SHOWN, box.site), " · "), more(KILLS_SHOWN, row.kills.size()),
        escape_html(fmt::format("{}/related/{}/{}00/", box.site, row.system_id, hour)));
  }
  return html;
}

// The game's ship kills of the last hour per system; empty when they can't be had.
std::map<int64_t, uint32_t> system_kill_counts() {
  core::StaticCacheDb cache = core::open_static_cache();
  std::optional<nlohmann::json> answer;
  // A failed cache read and a missing entry both fall through to ESI, so a broken cache costs a
  // request, not the section.
  if (auto cached = core::ttl_get(cache, std::string(SYSTEM_KILLS_KEY)); cached && *cached) answer = std::move(**cached);
  if (!answer) {
    auto client = core::esi_client_public();
    if (!client) return {};
    auto fetched = client->get_json("/universe/system_kills");
    if (!fetched) return {};
    (void)core::ttl_put(cache, std::string(SYSTEM_KILLS_KEY), *fetched, SYSTEM_KILLS_CACHE_SECONDS);
    answer = std::move(*fetched);
  }
  std::map<int64_t, uint32_t> counts;
  if (!answer->is_array()) return counts;
  for (const nlohmann::json& element : *answer) {
    std::optional<int64_t> system = domain::json_integer(element, "system_id");
    if (!system) continue;
    int64_t kills = domain::json_integer(element, "ship_kills").value_or(0);
    // Clamped before narrowing, since a negative count cast to unsigned would turn into a huge
    // one.
    counts[*system] = static_cast<uint32_t>(std::clamp<int64_t>(kills, 0, UINT32_MAX));
  }
  return counts;
}

std::string ccp_count(const BoxContext& box, const GankArea& area, const std::string& where) {
  std::map<int64_t, uint32_t> counts = system_kill_counts();
  // No counts means there is no answer to report, so the section is left out; the "no ship kills"
  // line further down is for an answer that had none in the area.
  if (counts.empty()) return {};
  std::vector<domain::AlertPlace> places;
  for (const auto& [system, jumps] : area.alert) {
    auto count = counts.find(system);
    if (count == counts.end() || count->second < 1) continue;
    const domain::StarSystem* known = system_of(box, system);
    places.push_back({count->second, jumps, known ? known->name : std::to_string(system)});
  }
  if (places.empty()) {
    return fmt::format("<p class=\"muted small gw-ccp\">CCP's count, last hour: no ship kills {}.</p>", where);
  }
  // Only the counts are swapped between the two tuples, which sorts them downwards while jumps and
  // names sort upwards: 5 kills 3 jumps out come before 2 kills 1 jump out, and of two places with
  // 5 kills the nearer is first.
  std::ranges::sort(places, [](const domain::AlertPlace& x, const domain::AlertPlace& y) {
    return std::tuple(y.count, x.jumps, x.name) < std::tuple(x.count, y.jumps, y.name);
  });
  return fmt::format("<p class=\"small gw-ccp\"><span class=\"muted\">CCP's count, ship kills in the last hour (any "
                     "cause):</span> {}</p>",
                     join(domain::render_gank_alert_places(places), ", "));
}

std::map<int64_t, std::string> who_names(const std::vector<GankAlertRow>& rows) {
  std::set<int64_t> ids;
  for (const GankAlertRow& row : rows) {
    // Only the pilots table_rows will show are looked up, so both must use the same limit or shown
    // pilots could lack a name. The set asks once for a pilot seen in several systems.
    for (size_t i = 0; i < row.who.size() && i < WHO_SHOWN; ++i) ids.insert(row.who[i].id);
  }
  auto client = core::esi_client_public();
  if (ids.empty() || !client) return {};
  return core::names_for_ids(*client, std::vector<int64_t>(ids.begin(), ids.end()));
}

std::string error_note(const domain::State& state, double now) {
  if (state.errors.empty()) return {};
  std::string when = state.errors_at.empty() ? "" : fmt::format(" ({})", domain::gank_time_ago_text(state.errors_at, now));
  std::vector<std::string> errors;
  for (const std::string& error : state.errors) errors.push_back(escape_html(error));
  return fmt::format("<p class=\"warnc small\">Last background check{}: {}. It tries again on its own every 10 "
                     "minutes; the live feed is separate.</p>",
                     when, join(errors, "; "));
}

}  // namespace

std::string render_ago_span(std::string_view time) {
  if (time.empty()) return "never";
  std::string escaped = escape_html(time);
  return fmt::format("<span data-ago=\"{}\">{}</span>", escaped, escaped);
}

std::string render_gank_watch_page() {
  auto cfg = load_gank_cfg();
  if (!cfg) return fmt::format("<p class=\"bad body\">{}</p>", escape_html(cfg.error()));
  // Checked before the area, which has an empty alert map at 0 jumps or less and would look like a
  // quiet one.
  if (cfg->alert_jumps <= 0) {
    return "<p class=\"muted body\">The live alert is off. Set \"live alert within\" above 0 jumps in the settings "
           "below.</p>";
  }
  if (sync_count_characters() == 0) {
    return "<p class=\"muted body\">Add a character on EVE access to use the live alert.</p>";
  }
  auto area = gank_compute_area(*cfg);
  if (!area) return fmt::format("<p class=\"bad body\">{}</p>", escape_html(area.error()));
  // A state that can't be read becomes a default one: stored ganks still show, while CONCORD
  // kills, fights and the error note drop out.
  domain::State state = load_gank_state().value_or(domain::State{});
  // Held until the end of the function because the box keeps only the bare pointer.
  std::shared_ptr<const domain::StarMap> map = starmap_get();
  BoxContext box{map.get(), base::unix_now(), "", core::service_base_url(core::Service::ZkbSite), {}};
  // One clock reading serves the whole box, so the window, the 15 minutes and the shown ages
  // agree.
  box.fresh_from = domain::iso_utc_from_secs(box.now - FRESH_SECONDS);
  std::vector<GankAlertRow> rows = gank_compute_alert_rows(cfg->alert_hours, *area, state, box.now);
  box.names = who_names(rows);
  std::string where =
      fmt::format("within {} of {}", base::format_count(cfg->alert_jumps, "jump"), escape_html(area->center));
  std::string body = table_rows(box, rows);
  std::string table;
  if (!body.empty()) {
    table = "<table><thead><tr><th>System</th><th class=\"num\">Jumps</th><th class=\"num\">Ganks</th><th "
            "class=\"num\">CONCORD kills</th><th class=\"num\" title=\"Other player kills: wars, suspects, duels\">"
            "Fights</th><th class=\"num\">ISK lost</th><th>Last</th><th>Who</th></tr></thead><tbody>" +
            body + "</tbody></table>";
  }
  // Rows with nothing but other fights are passed over; if no row qualifies, data-latest and
  // data-where are both empty.
  auto newest = std::ranges::find_if(rows, [](const GankAlertRow& row) { return is_active(row) || row.camp; });
  std::string latest = newest == rows.end() ? "" : escape_html(newest->last);
  const domain::StarSystem* newest_system = newest == rows.end() ? nullptr : system_of(box, newest->system_id);
  return fmt::format(
      "<div class=\"gw-alert\" data-latest=\"{}\" data-where=\"{}\">{}{}{}{}<p class=\"muted small\">{} high-sec "
      "systems {}. Ganks: a high-sec kill with an outlaw (-5.0 or lower) among the attackers, at once, or zKillboard's "
      "ganked label, which can land later. CONCORD kills: a ganker's ship CONCORD destroyed. {}</p></div>",
      latest, newest_system ? escape_html(newest_system->name) : "", verdict(box, rows, where, cfg->alert_hours), table,
      ccp_count(box, *area, where), error_note(state, box.now), area->alert.size(), where, feed_status(state, box.now));
}

}  // namespace brelvix::app
