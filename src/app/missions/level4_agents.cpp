/*
 * Renders the level-4 agents tab: the filters, a roster of how close each pilot is, and a table of
 * reachable agents for each pilot who qualifies. The query is first reduced to valid filters and
 * the roster is built from the stored pilots. Agents are then filtered by division and security,
 * jump distances are walked from the pilots' origins, and each agent is tested against each pilot.
 * Offers point into the agent list rather than copy it, so that list must stay unchanged while
 * they are in use.
 */
#include "app/missions/level4_agents.hpp"

#include <algorithm>
#include <limits>
#include <span>

#include <fmt/format.h>

#include "app/readmodel/jump_walks.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "app/missions/mission_guide_blocks.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/system_security.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// High-sec here is a stored security of 0.5 or more: a 0.47 system shows as 0.5 in the game
// but doesn't count as high-sec for these agents.
constexpr double LEVEL4_HIGHSEC_MIN = 0.5;
constexpr std::string_view DEFAULT_DIVISION = "Security";
constexpr std::string_view EXPLANATION =
    "Can get is an effective standing of 5.0 or better, with every standing you actually have strictly above "
    "\u22122.0. Under the roster, each pilot who qualifies gets the agents they can take, measured from where they "
    "are. Can fly is separate: mission hulls this pilot can sit. A missing personal standing does not count as zero. "
    "The jumps box is how far from each pilot.";
constexpr std::string_view NO_AGENTS_NOTE =
    R"(<p class="muted small">The star map has no agents yet. The status bar shows the download. Reload this page )"
    R"(when it says SDE ready.</p>)";
// Copies a typed jump count into the page's other level-4 links, so following one before the form
// is submitted keeps the number. Text that isn't all digits changes nothing. The range isn't
// checked here; parse_agent_jumps clamps the value when the link is opened.
constexpr std::string_view SYNC_SCRIPT =
    R"~(<script>function level4Sync(input){var v=input.value.trim();if(!/^[0-9]+$/.test(v))return;)~"
    R"~(document.querySelectorAll('a[href*="tab=level4"]').forEach(function(a){)~"
    R"~(var u=new URL(a.getAttribute("href"),window.location.origin);u.searchParams.set("jumps",v);)~"
    R"~(a.setAttribute("href",u.pathname+u.search);});}</script>)~";

// The filters after checking, so the rest of the code can use them without further tests: radius
// is clamped, security is "high", "low" or "all", and division is "all" or a member of divisions.
struct Filters {
  int32_t radius = DEFAULT_AGENT_JUMPS;
  std::string security = "high";
  std::string division{DEFAULT_DIVISION};
  std::vector<std::string> divisions;  // "Security" always among them
};

Filters read_filters(const QueryMap& query) {
  Filters filters;
  filters.radius = parse_agent_jumps(query_value(query, "jumps")).value_or(DEFAULT_AGENT_JUMPS);
  std::string_view security = query_value(query, "security");
  // Any other value, a missing one included, leaves the default "high" in place.
  if (security == "low" || security == "all") filters.security = security;
  filters.divisions = list_agent_divisions();
  // The default division may be absent from the stored list, for instance when that list is empty.
  // Adding it gives the select an option that matches the default filter; without it the form
  // could show a division other than the one applied.
  if (std::ranges::find(filters.divisions, DEFAULT_DIVISION) == filters.divisions.end()) {
    filters.divisions.insert(filters.divisions.begin(), std::string(DEFAULT_DIVISION));
  }
  std::string_view division = query_value(query, "division");
  if (division == "all" || std::ranges::find(filters.divisions, division) != filters.divisions.end()) {
    filters.division = division;
  }
  return filters;
}

// Systems at 0.0 or below belong to neither "high" nor "low" and pass under "all" alone. For
// example 0.5 is high, 0.47 is low, and -0.2 passes neither of the two.
bool passes_security(double security, std::string_view filter) {
  if (filter == "high") return security >= LEVEL4_HIGHSEC_MIN;
  if (filter == "low") return security > 0.0 && security < LEVEL4_HIGHSEC_MIN;
  return true;
}

// The id in the query counts if it belongs to a stored pilot. Otherwise the first main is taken,
// then the first pilot, and 0 when there are none, so the form never carries on an unknown id.
int64_t selected_pilot(const QueryMap& query, const std::vector<core::Character>& pilots) {
  if (auto wanted = base::parse_i64(query_value(query, "char"))) {
    for (const core::Character& pilot : pilots) {
      if (pilot.character_id == *wanted) return pilot.character_id;
    }
  }
  for (const core::Character& pilot : pilots) {
    if (pilot.main) return pilot.character_id;
  }
  return pilots.empty() ? 0 : pilots.front().character_id;
}

// The tab and the selected pilot travel as hidden fields, because submitting a GET form replaces
// the whole query and both would be lost when a filter changes.
std::string filter_form(const Filters& filters, int64_t selected) {
  std::string security_options = render_agent_filter_options("high", filters.security, "High") +
                                 render_agent_filter_options("low", filters.security, "Low") +
                                 render_agent_filter_options("all", filters.security, "All");
  std::string division_options;
  for (const std::string& division : filters.divisions) {
    division_options += render_agent_filter_options(division, filters.division, division);
  }
  division_options += render_agent_filter_options("all", filters.division, "All");
  return fmt::format(
      R"~(<form method="get" action="/missions" autocomplete="off"><input type="hidden" name="tab" value="level4">)~"
      R"~(<input type="hidden" name="char" value="{}"><label>Jumps <input type="number" name="jumps" min="0" )~"
      R"~(max="30" value="{}" autocomplete="off" oninput="level4Sync(this)" onchange="this.form.submit()"></label> )~"
      R"~(<label>Security <select name="security" onchange="this.form.submit()">{}</select></label> )~"
      R"~(<label>Division <select name="division" onchange="this.form.submit()">{}</select></label> )~"
      R"~(<button type="submit" class="btn sm">Show</button></form>)~",
      selected, filters.radius, security_options, division_options);
}

std::string roster_table(const Level4Roster& roster) {
  std::string rows;
  for (const RosterRow& row : roster.rows) {
    std::string name = escape_html(row.name);
    // A pilot whose facts couldn't be read still gets a row: the reason spans the four columns
    // after the name. Change the colspan together with the header below if a column is added.
    if (!row.failure.empty()) {
      rows += fmt::format(R"(<tr><td>{}</td><td colspan="4">{}</td></tr>)", name, escape_html(row.failure));
      continue;
    }
    // The link's target is the id that pilot_heading writes. agents_part gives a heading to each
    // pilot in roster.qualified, also when the pilot has no agents to show. The name is already
    // escaped at this point.
    if (row.qualified) name = fmt::format(R"(<a href="#agents-{}">{}</a>)", row.character_id, name);
    rows += fmt::format(R"(<tr><td>{}</td><td class="{}">{}</td><td>{}</td><td>{}</td><td class="num">{} of {}</td></tr>)",
                        name, row.can_get == "Yes" ? "good" : "", escape_html(row.can_get),
                        escape_html(row.best_standing), escape_html(row.how_close), row.can_fly, row.hulls);
  }
  return "<table><thead><tr><th>Pilot</th><th>Can get</th><th>Best standing</th><th>How close</th>"
         R"(<th class="num">Can fly</th></tr></thead><tbody>)" +
         rows + "</tbody></table>";
}

std::string_view measured_text(std::string_view origin_kind) {
  if (origin_kind == "home") return "measured from their home station";
  if (origin_kind == "location") return "measured from where they are";
  return "measured from the tracker";
}

std::string pilot_heading(const QualifiedPilot& pilot) {
  std::string heading = fmt::format(R"(<p class="agent-pilot" id="agents-{}"><b>{}</b>)", pilot.character_id,
                                    escape_html(pilot.name));
  // An origin of 0 or less means no known system, and the heading is then the name alone. A system
  // the universe lookup doesn't know is shown by its id.
  if (pilot.origin_system > 0) {
    auto system = system_name_security(pilot.origin_system);
    std::string where = system ? fmt::format("{} ({})", system->name, domain::shown_security_text(system->security))
                               : std::to_string(pilot.origin_system);
    heading += fmt::format(R"( <span class="muted">{}, {}</span>)", escape_html(where), measured_text(pilot.origin_kind));
  }
  return heading + "</p>";
}

// Names the standing that gives access, with its value to one decimal: a corporation standing of
// 6.34 reads as the corporation's name and 6.3. Any kind other than "agent" or "corporation" takes
// the faction's name, and an empty name leaves the number alone. The text isn't escaped here;
// offers_table does that.
std::string standing_text(const AgentOffer& offer) {
  const Level4Agent& agent = *offer.agent;
  const std::string& name = offer.access.kind == "agent"         ? agent.name
                            : offer.access.kind == "corporation" ? agent.corp_name
                                                                 : agent.faction_name;
  if (name.empty()) return fmt::format("{:.1f}", offer.access.effective);
  return fmt::format("{} {:.1f}", name, offer.access.effective);
}

std::string offers_table(const std::vector<AgentOffer>& offers, const core::NameMap& station_names) {
  std::string rows;
  for (const AgentOffer& offer : offers) {
    const Level4Agent& agent = *offer.agent;
    auto station = station_names.find(agent.station_id);
    // A station whose name couldn't be resolved shows its id, so a failed lookup costs the names
    // but not the table. The Set destination button posts the id in either case.
    std::string station_name = station == station_names.end() ? std::to_string(agent.station_id) : station->second;
    rows += fmt::format(
        R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td><td>{}</td><td>{}</td><td>{}</td>)"
        R"(<td>{}</td><td class="good">{}</td><td class="acts"><form class="inline" method="post" )"
        R"(action="/bookmarks/go"><input type="hidden" name="location_id" value="{}"><input type="hidden" )"
        R"(name="mode" value="destination"><button class="btn sm">Set destination</button></form></td></tr>)",
        escape_html(agent.system_name), domain::shown_security_text(agent.security), offer.jumps, escape_html(station_name),
        escape_html(agent.name), escape_html(agent.corp_name), escape_html(agent.faction_name),
        escape_html(standing_text(offer)), agent.station_id);
  }
  return R"(<table><thead><tr><th>System</th><th class="num">Sec</th><th class="num">Jumps</th><th>Station</th>)"
         "<th>Agent</th><th>Corporation</th><th>Faction</th><th>Standing</th><th></th></tr></thead><tbody>" +
         rows + "</tbody></table>";
}

// Collects what offer_agent_to_pilot accepts for one pilot. The offers hold pointers to the
// elements of the agents span, so the vector behind it must outlive them and must not be resized
// or reordered.
std::vector<AgentOffer> offers_for(const QualifiedPilot& pilot, std::span<const Level4Agent> agents,
                                   const std::unordered_map<int64_t, JumpDepths>& jump_maps, int32_t radius) {
  std::vector<AgentOffer> offers;
  if (pilot.origin_system <= 0) return offers;
  for (const Level4Agent& agent : agents) {
    if (auto offer = offer_agent_to_pilot(agent, pilot, jump_maps, radius)) offers.push_back(*offer);
  }
  // Nearest first, then by system and agent name, so 2 jumps come before 3 whatever the names are.
  // Offers equal in all three keep the order of the agent list.
  std::ranges::stable_sort(offers, [](const AgentOffer& a, const AgentOffer& b) {
    return std::tie(a.jumps, a.agent->system_name, a.agent->name) < std::tie(b.jumps, b.agent->system_name, b.agent->name);
  });
  return offers;
}

// Gathers the stations of all pilots' offers for one name lookup instead of one per table. Without
// offers no client is made, and without a client the map is empty and the tables fall back to ids.
core::NameMap station_names_of(const std::vector<std::vector<AgentOffer>>& offers) {
  std::vector<int64_t> stations;
  for (const auto& pilot_offers : offers) {
    for (const AgentOffer& offer : pilot_offers) stations.push_back(offer.agent->station_id);
  }
  if (stations.empty()) return {};
  auto client = core::esi_client_public();
  if (!client) return {};
  return core::names_for_ids(*client, stations);
}

std::string agents_part(const Level4Roster& roster, const Filters& filters) {
  if (roster.qualified.empty()) {
    return "<p>No pilot can take a level-4 agent yet. The roster above shows how close each one is.</p>";
  }
  std::vector<Level4Agent> agents = list_level4_agents();
  // Filtering has to come before the offers are built: erasing moves the remaining elements, and
  // pointers taken earlier would then refer to other agents or past the end.
  std::erase_if(agents, [&](const Level4Agent& agent) {
    return (filters.division != "all" && agent.division != filters.division) ||
           !passes_security(agent.security, filters.security);
  });
  std::vector<int64_t> origins;
  for (const QualifiedPilot& pilot : roster.qualified) origins.push_back(pilot.origin_system);
  // One call covers every pilot, and the result is keyed by origin system, so pilots in the same
  // system share a map. Origins of 0 or less can be in the list; offers_for returns before it
  // would look them up.
  const auto jump_maps = systems_within_jumps(origins, filters.radius);

  // Runs parallel to roster.qualified: offers[i] belongs to qualified[i], and the loop below
  // relies on it. Pilots without an origin or without agents still get an empty entry, which keeps
  // the indexes in step.
  std::vector<std::vector<AgentOffer>> offers;
  for (const QualifiedPilot& pilot : roster.qualified) offers.push_back(offers_for(pilot, agents, jump_maps, filters.radius));
  const core::NameMap station_names = station_names_of(offers);

  std::string_view security_text = filters.security == "high" ? "high-sec"
                                   : filters.security == "low" ? "low-sec"
                                                               : "any security";
  std::string html = fmt::format(
      "<p>Agents each pilot can take, within {}, {}, {}. A pilot is listed here once they qualify.</p>",
      base::format_count(filters.radius, "jump"), security_text, filters.division == "all" ? "every division" : escape_html(filters.division));
  for (size_t i = 0; i < roster.qualified.size(); ++i) {
    const QualifiedPilot& pilot = roster.qualified[i];
    html += pilot_heading(pilot);
    // Tested before the empty list, because a pilot without an origin also has no offers and would
    // otherwise be told that no agents are in the radius.
    if (pilot.origin_system <= 0) {
      html += "<p>No current system or home station, so their agents stay hidden.</p>";
    } else if (offers[i].empty()) {
      html += "<p>No agents in that radius that this pilot can take.</p>";
    } else {
      html += offers_table(offers[i], station_names);
    }
  }
  return html;
}

// Keeps "no standing" apart from a standing of zero: a missing id gives nullopt, and
// assess_agent_access receives it as such. A default of 0 would contradict the explanation shown
// on the page.
template <class Map>
std::optional<double> standing_towards(const Map& standings, int64_t id) {
  auto found = standings.find(id);
  if (found == standings.end()) return std::nullopt;
  return found->second;
}

}  // namespace

// Text that isn't a number, or a number outside the 32-bit range, gives nullopt, and read_filters
// then uses the default. A number within that range is pulled to the nearest limit instead: -3
// becomes 0, while 5000000000 gives nullopt. Clamping before the cast keeps the narrowing exact.
std::optional<int32_t> parse_agent_jumps(std::string_view text) {
  auto value = base::parse_i64(base::trim(text));
  if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(*value, 0, MAX_AGENT_JUMPS));
}

// The raw values are compared and escaped afterwards; comparing escaped text with raw text would
// lose the selection for a value that contains an ampersand.
std::string render_agent_filter_options(std::string_view value, std::string_view current, std::string_view label) {
  return fmt::format(R"(<option value="{}"{}>{}</option>)", escape_html(value), value == current ? " selected" : "",
                     escape_html(label));
}

// Distance is tested first, as two map lookups, and standings are assessed for agents within
// reach. An agent exactly at the radius is accepted: with a radius of 5, 5 jumps pass and 6 don't.
// A system missing from the map, or one with a negative depth, counts as out of reach. The
// returned offer points to the agent passed in, so don't pass a temporary.
std::optional<AgentOffer> offer_agent_to_pilot(const Level4Agent& agent, const QualifiedPilot& pilot,
                                               const std::unordered_map<int64_t, JumpDepths>& jump_maps,
                                               int32_t radius) {
  auto map = jump_maps.find(pilot.origin_system);
  if (map == jump_maps.end()) return std::nullopt;
  auto jumps = map->second.find(agent.system_id);
  if (jumps == map->second.end() || jumps->second < 0 || jumps->second > radius) return std::nullopt;
  domain::AgentAccess access = domain::assess_agent_access(
      standing_towards(pilot.standings.agents, agent.id), standing_towards(pilot.standings.corporations, agent.corp_id),
      standing_towards(pilot.standings.factions, agent.faction_id), agent.pirate, pilot.skills,
      domain::LEVEL4_REQUIRED_STANDING);
  if (!access.can_take) return std::nullopt;
  return AgentOffer{&agent, jumps->second, access};
}

// The pilot reader is a parameter, so the page can be rendered with facts from another source; the
// overload below passes the usual one. If the character store can't be read, the answer is a
// single paragraph without the panel or the filters.
std::string render_level4_agents(const QueryMap& query, const Level4PilotReader& read_pilot) {
  const Filters filters = read_filters(query);
  auto store = core::load_character_store();
  if (!store) return "<p>Couldn't open the character file.</p>";
  const std::vector<core::Character> pilots = store->list();
  const Level4Roster roster = build_level4_roster(pilots, read_pilot);
  auto agent_count = count_agents();
  // A failed count is treated like an empty map, so both show the note about the download. The
  // roster is rendered all the same, since it is built from the pilots and not from the agent
  // list.
  const bool no_agents = !agent_count || *agent_count == 0;

  std::string html = R"(<section class="panel fill"><header class="filters"><h2>Level 4</h2>)" +
                     filter_form(filters, selected_pilot(query, pilots)) + "</header>" + std::string(SYNC_SCRIPT);
  html += R"(<div class="scroll">)";
  if (no_agents) html += NO_AGENTS_NOTE;
  html += fmt::format(R"(<p class="muted small">{}</p>)", EXPLANATION);
  html += roster_table(roster);
  html += agents_part(roster, filters);
  return html + render_guide_attribution() + "</div></section>";
}

std::string render_level4_agents(const QueryMap& query) { return render_level4_agents(query, level4_pilot_facts); }

}  // namespace brelvix::app
