/*
 * Builds the page as one HTML string. render_missions_screen falls back to Look up for an unknown
 * tab, settles the jump radius in its own copy of the query, and joins the tab row with the chosen
 * body. For Look up, look_up either opens the given page or searches, narrows the hits and perhaps
 * opens one at once. Its error, list and guide travel separately in Lookup, so lookup_body can
 * show them side by side.
 */
#include "app/missions/missions_screen.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/missions/level4_agents.hpp"
#include "app/missions/mission_guide_blocks.hpp"
#include "app/missions/mission_guide_lookup.hpp"
#include "app/missions/mission_marks.hpp"
#include "app/missions/mission_search.hpp"
#include "base/form_encoding.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "core/settings.hpp"
#include "domain/sites/combat_sites.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using domain::MissionSearchHit;

constexpr std::string_view LEVEL4_JUMPS_KEY = "level4_jumps";
constexpr int64_t DEFAULT_MISSION_LEVEL = 4;

struct Tab {
  std::string_view id;
  std::string_view label;
};
// The ids are the accepted `tab` values, and "fav" and "skip" are also passed on as mark kinds, so
// renaming one here breaks its list.
constexpr std::array<Tab, 5> TABS = {
    {{"lookup", "Look up"}, {"fav", "Favourites"}, {"skip", "Skip"}, {"level4", "Level 4"}, {"sites", "Combat sites"}}};

// Waits 400 ms after the last input before asking, and aborts the request still running. The
// `ask===latest` test drops an answer that arrives after a newer question. Array.from counts
// characters rather than UTF-16 units, in line with suggest_missions, so shorter text isn't sent.
// textContent shows the names as plain text, whatever they contain.
constexpr std::string_view SUGGEST_SCRIPT = R"~(<script>(function(){
var box=document.querySelector('input[name="q"]'),out=document.getElementById("mission-suggest"),
line=document.getElementById("mission-suggest-line");
if(!box||!out||!line)return;var timer=null,pending=null,latest=0;
box.addEventListener("input",function(){
if(timer)clearTimeout(timer);if(pending)pending.abort();pending=null;
var text=box.value.trim();if(Array.from(text).length<3){out.textContent="";line.hidden=true;return;}
timer=setTimeout(function(){var ask=++latest,control=new AbortController();pending=control;
fetch("/missions/suggest?q="+encodeURIComponent(text),{signal:control.signal,credentials:"same-origin"})
.then(function(r){return r.json();}).then(function(answer){
if(ask===latest&&answer&&Array.isArray(answer.names)){out.textContent=answer.names.join(", ");line.hidden=!answer.names.length;}
}).catch(function(){});},400);});})();</script>)~";

int32_t stored_level4_jumps() {
  nlohmann::json stored = core::pref_get(LEVEL4_JUMPS_KEY);
  if (!stored.is_number_integer()) return DEFAULT_AGENT_JUMPS;
  // Kept apart because a value above the int64_t range could turn negative in the branch below and
  // be clamped to 0 instead of the maximum.
  if (stored.is_number_unsigned()) return static_cast<int32_t>(std::min<uint64_t>(stored.get<uint64_t>(), MAX_AGENT_JUMPS));
  return static_cast<int32_t>(std::clamp<int64_t>(stored.get<int64_t>(), 0, MAX_AGENT_JUMPS));
}

std::string or_default(const QueryMap& query, std::string_view key, std::string_view fallback) {
  // An empty value counts as missing: "security=" gives the fallback.
  std::string_view value = query_value(query, key);
  return std::string(value.empty() ? fallback : value);
}

std::string level4_link(const QueryMap& query) {
  // Takes over the filters in the query. By the time the tab row is drawn settle_level4_jumps has
  // filled in `jumps`, so "10" is only a fallback.
  std::string link = fmt::format("/missions?tab=level4&jumps={}&security={}&division={}",
                                 base::query_encode(or_default(query, "jumps", "10")),
                                 base::query_encode(or_default(query, "security", "high")),
                                 base::query_encode(or_default(query, "division", "Security")));
  std::string_view pilot = base::trim(query_value(query, "char"));
  if (!pilot.empty()) link += "&char=" + base::query_encode(pilot);
  return link;
}

std::string tab_row(std::string_view selected, const QueryMap& query) {
  std::string links;
  for (const Tab& tab : TABS) {
    // The level4 link holds "&" between its parameters, so the address is escaped before it goes
    // into the attribute.
    std::string href = tab.id == "lookup"   ? "/missions"
                       : tab.id == "level4" ? level4_link(query)
                                            : fmt::format("/missions?tab={}", tab.id);
    bool on = tab.id == selected;
    links += fmt::format(R"(<a class="{}"{} href="{}">{}</a>)", on ? "tab on" : "tab", on ? R"( aria-current="page")" : "",
                         escape_html(href), tab.label);
  }
  return R"(<nav class="tabs" aria-label="Mission helper">)" + links + "</nav>";
}

std::string combat_sites_body() {
  std::string html;
  for (const domain::CombatSiteGroup& group : domain::list_combat_site_groups()) {
    html += "<h3>" + escape_html(group.label) + "</h3><table><thead><tr><th>Site</th><th>Faction</th><th>Gate</th>"
            "</tr></thead><tbody>";
    for (const domain::CombatSite* site : group.sites) {
      html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td></tr>", escape_html(site->name),
                          escape_html(site->faction), escape_html(domain::combat_site_size_label(*site)));
    }
    html += "</tbody></table>";
  }
  return html;
}

std::vector<MissionSearchHit> narrowed_hits(const std::vector<MissionSearchHit>& hits, std::string_view q,
                                            int64_t level) {
  const std::string lower_q = base::utf8_lower(q);
  std::vector<MissionSearchHit> named;
  std::ranges::copy_if(hits, std::back_inserter(named),
                       [&](const MissionSearchHit& hit) { return base::utf8_lower(hit.name).starts_with(lower_q); });
  // Both filters are dropped if they would leave nothing, so a non-empty input never gives an
  // empty result. With hits of level 3 only and level 4 asked for, the level 3 hits stay.
  if (named.empty()) named = hits;
  std::vector<MissionSearchHit> leveled;
  // Widening the hit's level, not narrowing the typed one, keeps -1 from matching a large unsigned
  // level.
  std::ranges::copy_if(named, std::back_inserter(leveled),
                       [&](const MissionSearchHit& hit) { return static_cast<int64_t>(hit.level) == level; });
  return leveled.empty() ? named : leveled;
}

// The hit to open at once: the one exact name, several exact names of one variant, or the only
// hit left.
const MissionSearchHit* hit_to_open(const std::vector<MissionSearchHit>& narrowed, std::string_view q) {
  // Three exact hits of one variant at levels 2, 3 and 4 open the first of them; exact hits of two
  // variants open none and leave the choice to the list. The pointer returned points into
  // `narrowed`, which must outlive it.
  std::vector<const MissionSearchHit*> exact;
  for (const MissionSearchHit& hit : narrowed) {
    if (base::equals_ignore_ascii_case(hit.name, q)) exact.push_back(&hit);
  }
  // all_of holds for an empty list, so emptiness is ruled out first.
  if (!exact.empty() && std::ranges::all_of(exact, [&](const MissionSearchHit* hit) {
        return hit->variant == exact.front()->variant;
      })) {
    return exact.front();
  }
  return narrowed.size() == 1 ? &narrowed.front() : nullptr;
}

std::string hit_item(const MissionSearchHit& hit) {
  std::string level = hit.level == 0 ? "level unknown" : fmt::format("level {}", hit.level);
  return fmt::format("<li><a href=\"/missions?page={}\">{}</a> \u00B7 {} \u00B7 {}</li>",
                     base::query_encode(hit.title), escape_html(hit.name), escape_html(hit.variant), level);
}

// `error` is plain text that lookup_body escapes; `items` and `guide` are finished HTML. Parts may
// be set together, as when the list is shown above a guide.
struct Lookup {
  std::string error;
  std::string items;
  std::string guide;
};

void open_guide(Lookup& lookup, std::string_view title) {
  auto guide = load_mission_guide(title);
  if (guide) {
    lookup.guide = render_mission_guide_blocks(*guide);
  } else {
    lookup.error = guide.error();
  }
}

Lookup look_up(std::string_view q, std::string_view page, int64_t level) {
  Lookup lookup;
  // A chosen page beats the typed name, and no search is made.
  if (!page.empty()) {
    open_guide(lookup, page);
    return lookup;
  }
  if (q.empty()) return lookup;
  auto hits = search_missions(q, MISSION_LOOKUP_LIMIT);
  if (!hits) {
    lookup.error = hits.error();
    return lookup;
  }
  if (hits->empty()) {
    lookup.error = fmt::format("No mission called \"{}\" in the EVE University wiki.", q);
    return lookup;
  }
  std::vector<MissionSearchHit> narrowed = narrowed_hits(*hits, q, level);
  // The list is filled even when a guide opens, so the other hits stay in reach; if the guide
  // fails to load, the error appears above the list.
  if (const MissionSearchHit* open = hit_to_open(narrowed, q)) open_guide(lookup, open->title);
  for (const MissionSearchHit& hit : narrowed) lookup.items += hit_item(hit);
  return lookup;
}

std::string lookup_body(const QueryMap& query) {
  auto q_entry = query.find("q");
  // A `q` that is present but empty still beats `mission`, so a cleared box stays empty.
  std::string_view q = base::trim(q_entry != query.end() ? std::string_view(q_entry->second) : query_value(query, "mission"));
  std::string_view page = base::trim(query_value(query, "page"));
  int64_t level = base::parse_i64(query_value(query, "level")).value_or(DEFAULT_MISSION_LEVEL);
  Lookup lookup = look_up(q, page, level);

  std::string html;
  if (!lookup.error.empty()) html += R"(<p class="bad">)" + escape_html(lookup.error) + "</p>";
  html += fmt::format(
      R"(<form method="get" action="/missions"><input name="q" value="{}" placeholder="Mission name" autofocus> )"
      R"(<input name="level" value="{}" size="2" title="Level"> <button class="btn sm">Look up</button></form>)",
      escape_html(q), level);
  // "Suggestions:" shows only once there are some.
  html += R"(<p class="muted small">Type at least 3 characters.<span id="mission-suggest-line" hidden> Suggestions: )"
          R"(<span id="mission-suggest"></span></span></p>)";
  if (!lookup.items.empty()) html += "<ul>" + lookup.items + "</ul>";
  html += lookup.guide;
  // Must follow the input and the suggestion line, which the script looks up as soon as it runs.
  html += SUGGEST_SCRIPT;
  return html;
}

// A radius in the query is used on every tab; the Level 4 tab also remembers it.
void settle_level4_jumps(QueryMap& query, std::string_view tab) {
  auto given = query.contains("jumps") ? parse_agent_jumps(query.at("jumps")) : std::nullopt;
  if (!given) {
    query["jumps"] = std::to_string(stored_level4_jumps());
    return;
  }
  // Comparing first avoids a write on each reload. A failed write is ignored, since the page uses
  // the given radius anyway.
  if (tab == "level4" && *given != stored_level4_jumps()) (void)core::pref_put(LEVEL4_JUMPS_KEY, *given);
  query["jumps"] = std::to_string(*given);
}

}  // namespace

std::string render_missions_screen(const QueryMap& given) {
  QueryMap query = given;
  std::string_view asked = query_value(given, "tab");
  std::string_view tab = std::ranges::any_of(TABS, [&](const Tab& t) { return t.id == asked; }) ? asked : "lookup";
  // Must come before tab_row and render_level4_agents, which get the settled query. `tab` doesn't
  // point into the copy being changed here.
  settle_level4_jumps(query, tab);
  if (tab == "level4") return tab_row(tab, query) + render_level4_agents(query);

  std::string body = tab == "fav" || tab == "skip" ? render_mission_marks(tab)
                     : tab == "sites"              ? combat_sites_body()
                                                   : lookup_body(query);
  return tab_row(tab, query) + R"(<section class="panel"><header><h2>Mission helper</h2></header><div class="scroll">)" +
         body + render_guide_attribution() + "</div></section>";
}

std::string render_missions_feature_screen(const ScreenRequest& request, const PilotSource&) {
  return render_missions_screen(request.query);
}

}  // namespace brelvix::app
