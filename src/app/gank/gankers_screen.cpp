/*
 * Builds the gank watch page as one HTML string: figures, load progress, live alerts, settings
 * form, ranked table, never-marked list and the script that drives them. The render function first
 * gathers its data (stored settings and state, pilots, area, ranking, names, star map), then
 * formats each section from those locals and stores nothing itself. A source that fails is
 * replaced by defaults, bare ids or a message, so the page is still drawn. The helpers return
 * finished HTML, so outside text has to be escaped before it goes in. The script finds its targets
 * by the ids and data attributes written here, so markup and script must change together.
 */
#include "app/gank/gankers_screen.hpp"

#include <algorithm>
#include <expected>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "app/gank/gank_alert_box.hpp"
#include "app/gank/gank_area.hpp"
#include "app/gank/gank_ranking.hpp"
#include "app/gank/gank_store.hpp"
#include "app/gank/gank_sweep.hpp"
#include "app/live/star_map_holder.hpp"
#include "base/format.hpp"
#include "core/build_settings.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using domain::GankerEntry;
using domain::PartyKind;

// Number of systems named in a row's Where column; an entry with five shows its first three.
constexpr size_t WHERE_SHOWN = 3;

// Every 10 seconds the script replaces the content of gw-alerts, which is why the sound box and
// the updated text sit outside it. `opened` stays at the newest alert present at page load, so
// rows later than that are highlighted on each poll; `latest` moves forward, so one new alert
// beeps and flashes once. Both are compared as text, and an empty value sorts before any other.
// Reading offsetWidth between removing and adding gw-flash forces a layout, which lets the
// animation restart. post() turns network and HTTP failures into the same ok and message shape
// that the handlers read.
constexpr std::string_view PAGE_SCRIPT = R"~(<script>(function(){
var box=document.getElementById("gw-alerts"),live=document.getElementById("gw-live"),
updated=document.getElementById("gw-updated"),sound=document.getElementById("gw-sound");
function latestOf(){var a=box&&box.querySelector(".gw-alert");return a?a.getAttribute("data-latest")||"":"";}
var latest=latestOf(),opened=latest;
function beep(){try{var C=window.AudioContext||window.webkitAudioContext;if(!C)return;var c=new C();
[[880,0],[660,0.22]].forEach(function(t){var o=c.createOscillator(),g=c.createGain(),s=c.currentTime+t[1];
o.frequency.value=t[0];g.gain.setValueAtTime(0.25,s);g.gain.exponentialRampToValueAtTime(0.001,s+0.18);
o.connect(g);g.connect(c.destination);o.start(s);o.stop(s+0.2);});}catch(e){}}
try{sound.checked=window.localStorage.getItem("brelvix.gw.sound")==="1";}catch(e){}
if(sound)sound.addEventListener("change",function(){try{window.localStorage.setItem("brelvix.gw.sound",sound.checked?"1":"0");}catch(e){}
if(sound.checked)beep();});
function two(n){return(n<10?"0":"")+n;}
setInterval(function(){fetch("/gankers/alerts",{credentials:"same-origin"}).then(function(r){
if(!r.ok)return;return r.text().then(function(html){box.innerHTML=html;
box.querySelectorAll("[data-last]").forEach(function(row){if(row.getAttribute("data-last")>opened)row.classList.add("gw-fresh");});
var now=latestOf();if(now&&now>latest){if(sound&&sound.checked)beep();live.classList.remove("gw-flash");void live.offsetWidth;live.classList.add("gw-flash");}
if(now)latest=now;var d=new Date();updated.textContent="updated "+two(d.getHours())+":"+two(d.getMinutes())+":"+two(d.getSeconds())+", every 10 s";});
}).catch(function(){});},10000);
function post(path,fields){var o={method:"POST",credentials:"same-origin"};if(fields)o.body=new URLSearchParams(fields);
return fetch(path,o).then(function(r){if(!r.ok)return{ok:false,message:"Error "+r.status};return r.json().catch(function(){return{};});},
function(){return{ok:false,message:"Couldn't reach the app."};});}
var form=document.getElementById("gw-form");
if(form)form.addEventListener("submit",function(e){e.preventDefault();post(form.getAttribute("action"),new FormData(form)).then(function(r){
window.notice(r.message);if(r.ok)setTimeout(function(){location.reload();},1200);});});
document.querySelectorAll("[data-gw-apply]").forEach(function(b){b.addEventListener("click",function(){b.disabled=true;b.textContent="Syncing\u2026";
post("/gankers/apply").then(function(r){window.notice(r.message);setTimeout(function(){location.reload();},1500);});});});
document.querySelectorAll("[data-gw-never]").forEach(function(b){b.addEventListener("click",function(){
post("/gankers/never",{id:b.getAttribute("data-gw-never"),on:"1"}).then(function(r){window.notice(r.message);
if(r.ok){var row=b.closest("tr");if(row)row.remove();}});});});
document.querySelectorAll("[data-gw-allow]").forEach(function(b){b.addEventListener("click",function(){
post("/gankers/never",{id:b.getAttribute("data-gw-allow"),on:"0"}).then(function(r){window.notice(r.message);
if(r.ok)setTimeout(function(){location.reload();},800);});});});
})();</script>)~";

// The text states the colour rule in words, so it has to change along with is_red.
constexpr std::string_view SETTINGS_HELP =
    "Groups are alliances, or player corps outside an alliance. Pilots in NPC corps, and in groups under the bar, are "
    "marked one by one. One gank in the window is bad standing (-5, orange). Two or more is terrible standing (-10, "
    "red). Your own characters, corps, and alliances are never marked, and neither is anyone in one of your player "
    "corps or alliances today (whoever they ganked for at the time), or anyone any of your characters, corps or "
    "alliances has set blue. Only contacts added here are ever removed, and your own contacts are left alone. A "
    "contact already on the list changes colour when its gank count crosses that line. Gank data: zKillboard.";

// `label` is the text of the row's first cell; `path` is the segment of the site link that goes
// before the id.
struct KindWords {
  std::string_view label;
  std::string_view path;
};

KindWords kind_words(PartyKind kind) {
  switch (kind) {
    case PartyKind::alliance: return {"Alliance", "alliance"};
    case PartyKind::corporation: return {"Corp", "corporation"};
    // Leaves the switch for the return below, which also covers a value outside the enumerators.
    case PartyKind::pilot: break;
  }
  return {"Pilot", "character"};
}

// The one place on this page that splits red from orange; the row's mark and the totals at the top
// both use it, so they can't disagree.
bool is_red(const GankerEntry& entry) { return entry.ganks >= 2; }

// Returns text that is already escaped, so callers insert it as it is; escaping again would show
// entities in names with an ampersand. An id without a resolved name is shown as its number.
std::string name_of(const core::NameMap& names, int64_t id) {
  auto found = names.find(id);
  return escape_html(found == names.end() ? std::to_string(id) : found->second);
}

bool has_scope(const core::Character& pilot, std::string_view scope) {
  return std::ranges::find(pilot.scopes, scope) != pilot.scopes.end();
}

// One checkbox of the settings form with the pilot's contact status beside it. The boxes share the
// field name "char", so a submitted form carries one such pair for each ticked pilot.
std::string pilot_box(const core::Character& pilot, const domain::Cfg& cfg, const domain::State& state) {
  // An empty list stands for every pilot: with nothing stored each box is ticked, with two ids
  // stored only those two are.
  bool checked = cfg.characters.empty() || std::ranges::find(cfg.characters, pilot.character_id) != cfg.characters.end();
  std::string status;
  // Tested before the tick, so a pilot who lacks either contacts scope gets the login link even
  // when switched off.
  if (pilot.needs_relogin || !has_scope(pilot, READ_CONTACTS_SCOPE) || !has_scope(pilot, WRITE_CONTACTS_SCOPE)) {
    status = "<a class=\"warn\" href=\"/access\">log in again to allow contacts</a>";
  } else if (!checked) {
    status = "off";
  } else {
    // `applied` is keyed by the character id as decimal text, hence the conversion. A pilot
    // without an entry counts as 0 and reads "none yet".
    auto applied = state.applied.find(std::to_string(pilot.character_id));
    size_t marked = applied == state.applied.end() ? 0 : applied->second.size();
    status = marked > 0 ? fmt::format("{} marked", marked) : "none yet";
  }
  return fmt::format(
      "<label class=\"gw-char\"><input type=\"checkbox\" name=\"char\" value=\"{}\"{}> {} <span class=\"muted "
      "small\">{}</span></label>",
      pilot.character_id, checked ? " checked" : "", escape_html(pilot.name), status);
}

// One table row, nine cells wide to match the header in render_gankers_screen. `map` may be null,
// in which case systems appear by id.
std::string ganker_row(const GankerEntry& entry, const core::NameMap& names, const domain::StarMap* map,
                       const std::string& site) {
  KindWords words = kind_words(entry.kind);
  std::vector<std::string> where;
  for (size_t i = 0; i < entry.systems.size() && i < WHERE_SHOWN; ++i) {
    const auto& [system, count] = entry.systems[i];
    // A system the map doesn't know falls back to its number, just as when there is no map; the
    // count after it comes from the entry.
    const domain::StarSystem* known = map ? map->system(system) : nullptr;
    where.push_back(fmt::format("{} {}", known ? escape_html(known->name) : std::to_string(system), count));
  }
  std::string joined;
  for (const std::string& piece : where) joined += (joined.empty() ? "" : ", ") + piece;
  // The pilot count is left blank for a single pilot, and the date is the first ten characters of
  // the time, which is the day in ISO form. The button carries the entry's id for the script,
  // which posts it to the never-list and removes the row if the reply is ok.
  return fmt::format(
      "<tr><td class=\"muted\">{}</td><td><a href=\"{}/{}/{}/\" target=\"_blank\">{}</a></td><td class=\"num\">{}</td>"
      "<td>{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td>{}</td><td class=\"small\">{}</td><td "
      "class=\"acts\"><button class=\"btn sm\" data-gw-never=\"{}\">Never mark</button></td></tr>",
      words.label, escape_html(site), words.path, entry.id, name_of(names, entry.id), entry.ganks,
      is_red(entry) ? "<span class=\"bad\">Red</span>" : "<span class=\"warnc\">Orange</span>",
      entry.kind == PartyKind::pilot ? std::string() : std::to_string(entry.pilots),
      base::format_compact_number(entry.isk), escape_html(entry.last_time.substr(0, 10)), joined, entry.id);
}

std::string never_panel(const domain::Cfg& cfg, const core::NameMap& names) {
  // Without entries the whole panel is left out, heading included.
  if (cfg.never.empty()) return {};
  std::string rows;
  for (int64_t id : cfg.never) {
    // The button's data-gw-allow makes the script post the id with on=0 and reload the page after
    // a successful reply, so the pilot or group can reappear in the ranking.
    rows += fmt::format("<tr><td>{}</td><td class=\"acts\"><button class=\"btn sm\" data-gw-allow=\"{}\">Put back"
                        "</button></td></tr>",
                        name_of(names, id), id);
  }
  return "<section class=\"panel fit\"><header><h2>Never marked</h2></header><div class=\"scroll\"><table><tbody>" +
         rows + "</tbody></table></div></section>";
}

// The limits here only guide the browser's input; a posted value can still lie outside them, so
// the form handler has to apply its own bounds. Label, name and unit go in unescaped and must be
// fixed text, as they are in the calls below.
std::string number_field(std::string_view label, std::string_view name, int64_t low, int64_t high, int width,
                         int64_t value, std::string_view unit) {
  return fmt::format("<label>{} <input type=\"number\" name=\"{}\" min=\"{}\" max=\"{}\" style=\"width:{}px\" "
                     "value=\"{}\"> {}</label> ",
                     label, name, low, high, width, value, unit);
}

// Why the list can't be drawn: the player's own side couldn't be confirmed with ESI, so nobody
// can be told apart from it. None when it was ranked, or when the area is what failed (its
// figure says so).
std::optional<std::string> unranked_reason(const std::expected<std::vector<GankerEntry>, std::string>& ranked) {
  // Matches one particular ranking error; a successful ranking and any other failure both give
  // none.
  if (ranked || ranked.error() != RANKING_NOT_CONFIRMED) return std::nullopt;
  // When ESI is known to be down, its own explanation is added; otherwise the ranking's message is
  // shown unchanged.
  if (auto down = core::esi_down_sentence()) {
    return "Couldn't confirm your own corporations, alliances and blue contacts with ESI: " + *down;
  }
  return ranked.error();
}

}  // namespace

std::string render_gankers_screen() {
  // A failed read is drawn as default settings here, which does no harm to the stored ones because
  // this function never saves `cfg`.
  domain::Cfg cfg = load_gank_cfg().value_or(domain::Cfg{});
  domain::State state = load_gank_state().value_or(domain::State{});
  std::vector<core::Character> pilots;
  // If the character store can't be loaded the list stays empty and the form simply has no pilot
  // boxes.
  if (auto store = core::load_character_store()) pilots = store->list();
  auto area = gank_compute_area(cfg);
  auto ranked = gank_rank_gankers(cfg);
  // Worked out before the error is dropped: the next line turns any failed ranking into an empty
  // list, and from then on only this value tells an unconfirmed ranking from one with no entries.
  const std::optional<std::string> unranked = unranked_reason(ranked);
  std::vector<GankerEntry> gankers = ranked.value_or(std::vector<GankerEntry>{});
  std::vector<int64_t> ids;
  for (const GankerEntry& entry : gankers) ids.push_back(entry.id);
  // The never-list's ids join the ranked ones so that a single lookup serves both the table and
  // the panel below it.
  ids.insert(ids.end(), cfg.never.begin(), cfg.never.end());
  core::NameMap names;
  // With no client, or nothing to look up, `names` stays empty and name_of shows ids.
  if (auto client = core::esi_client_public(); client && !ids.empty()) names = core::names_for_ids(*client, ids);
  // This shared pointer keeps the map alive while the rows use the raw pointer taken from it.
  std::shared_ptr<const domain::StarMap> map = starmap_get();
  // A copy taken under the sweep's lock, so running, done and total belong together even if a
  // sweep moves on while the page is built.
  GankSweepProgress loading = gank_sweep_progress();
  std::string site = core::service_base_url(core::Service::ZkbSite);

  size_t red = std::ranges::count_if(gankers, is_red);
  // Red and orange split the list by gank count, groups and pilots split it by kind, so each pair
  // adds up to the full list. With 12 entries, 5 red and 4 groups, the line reads 5 red, 7 orange,
  // 4 groups, 8 pilots.
  size_t groups = std::ranges::count_if(gankers, [](const GankerEntry& e) { return e.kind != PartyKind::pilot; });
  // A failed area puts its error in the Area figure, and the rest of the page is still drawn.
  std::string area_text = area ? fmt::format("{} within {} of {}",
                                             base::format_count(static_cast<int64_t>(area->systems.size()), "high-sec system"),
                                             base::format_count(area->jumps, "jump"), escape_html(area->center))
                               : fmt::format("<span class=\"bad\">{}</span>", escape_html(area.error()));
  // A dash instead of 0, so that a ranking that couldn't be made isn't taken for an empty list.
  std::string on_list = unranked ? std::string("-") : std::to_string(gankers.size());
  std::string breakdown =
      unranked ? std::string("<span class=\"bad\">not ranked</span>")
               : fmt::format("<span class=\"bad\">{} red</span> · <span class=\"warnc\">{} orange</span> · {} · {}", red,
                             gankers.size() - red, base::format_count(static_cast<int64_t>(groups), "group"),
                             base::format_count(static_cast<int64_t>(gankers.size() - groups), "pilot"));
  std::string figures = fmt::format(
      "<div class=\"kpis\"><div class=\"kpi\"><h3>On the list</h3><div class=\"big\">{}</div><p class=\"muted small\">"
      "{}</p></div>"
      "<div class=\"kpi\"><h3>Area</h3><div>{}</div><p class=\"muted small\">ganks in the last {}, groups from {} "
      "ganks</p></div><div class=\"kpi\"><h3>Live feed</h3><div>{}</div><p class=\"muted small\">zKillboard, checked "
      "every 6 s</p></div><div class=\"kpi\"><h3>Contacts synced</h3><div>{}</div><p class=\"muted small\">region "
      "re-check {}</p></div></div>",
      on_list, breakdown, area_text,
      base::format_count(cfg.days, "day"), cfg.min_group,
      render_ago_span(state.feed_at), render_ago_span(state.apply_at), render_ago_span(state.sweep_at));
  // Empty unless a history load is running; the region pass never sets progress, so it shows
  // nothing here.
  std::string progress =
      loading.running ? fmt::format("<p class=\"warn\">Loading the last {} from zKillboard: {} of {}. The list fills "
                                    "in as it goes.</p>",
                                    base::format_count(cfg.days, "day"), loading.done,
                                    base::format_count(static_cast<int64_t>(loading.total), "system"))
                      : std::string();
  // The alerts are filled in on the server, so they are visible before the first poll, and the
  // script takes its starting point from them. Without an area the heading says "home".
  std::string live = fmt::format(
      "<section class=\"panel fit\" id=\"gw-live\"><header><h2>Ganking near {}</h2><span class=\"sub\" "
      "id=\"gw-updated\">updates every 10 s</span><label class=\"sub gw-sound\"><input type=\"checkbox\" "
      "id=\"gw-sound\"> sound</label></header><div class=\"scroll\" id=\"gw-alerts\">{}</div></section>",
      area ? escape_html(area->center) : "home", render_gank_watch_page());
  // Ready-made HTML from pilot_box, with the names escaped there, so it goes into the form as it
  // is.
  std::string boxes;
  for (const core::Character& pilot : pilots) boxes += pilot_box(pilot, cfg, state);
  // The script intercepts Save, posts the form, shows the reply and reloads if it succeeded. The
  // sync button has type "button" because a plain button inside a form would submit it. The five
  // number fields fill the five adjacent placeholders in order, and their names are the keys the
  // settings form posts.
  std::string settings = fmt::format(
      "<section class=\"panel fit\"><header><h2>Settings</h2><span class=\"sub\">{}</span></header><div class=\"scroll "
      "body\"><form id=\"gw-form\" class=\"gw-form\" method=\"post\" action=\"/gankers/settings\"><label><input "
      "type=\"checkbox\" name=\"enabled\" value=\"1\"{}> Keep gankers marked automatically</label> <label>Around "
      "<input type=\"text\" name=\"center\" size=\"12\" placeholder=\"industry home\" value=\"{}\"></label> {}{}{}{}{}"
      "<div class=\"gw-chars\">{}</div><button class=\"btn sm primary\">Save</button> <button class=\"btn sm\" "
      "type=\"button\" data-gw-apply>Sync contacts now</button></form><p class=\"muted small\">{}</p></div></section>",
      cfg.enabled ? "on" : "off: nothing is marked", cfg.enabled ? " checked" : "", escape_html(cfg.center),
      number_field("within", "jumps", 0, 30, 56, cfg.jumps, "jumps"),
      number_field("ganks in the last", "days", 1, 365, 64, cfg.days, "days"),
      number_field("a group is listed from", "min_group", 1, 50, 56, static_cast<int64_t>(cfg.min_group), "ganks"),
      number_field("live alert within", "alert_jumps", 0, 10, 56, cfg.alert_jumps, "jumps"),
      number_field("for the last", "alert_hours", 1, 24, 56, cfg.alert_hours, "hours"), boxes, SETTINGS_HELP);
  std::string rows;
  for (const GankerEntry& entry : gankers) rows += ganker_row(entry, names, map.get(), site);
  // The reason takes the place of the rows, so the page doesn't claim that no gankers were found.
  // Both messages span nine columns, the width of the header below.
  if (unranked) {
    rows = fmt::format("<tr><td class=\"bad\" colspan=\"9\">{}</td></tr>", escape_html(*unranked));
  } else if (rows.empty()) {
    rows = "<tr><td class=\"muted\" colspan=\"9\">No gankers on the list yet.</td></tr>";
  }
  std::string table =
      "<section class=\"panel\"><header><h2>Gankers</h2><span class=\"sub\">most ganks first</span></header><div "
      "class=\"scroll\"><table><thead><tr><th></th><th>Name</th><th class=\"num\">Ganks</th><th>Mark</th><th "
      "class=\"num\">Pilots</th><th class=\"num\">ISK killed</th><th>Last</th><th>Where</th><th></th></tr></thead>"
      "<tbody>" +
      rows + "</tbody></table></div></section>";
  // The script goes last because it looks up its elements as soon as it runs; placed earlier, it
  // would miss the alert box, the form and the buttons.
  return figures + progress + live + settings + table + never_panel(cfg, names) + std::string(PAGE_SCRIPT);
}

// Neither the request nor the pilot source affects the result: the page covers all stored pilots,
// whichever one is selected.
std::string render_gankers_feature_screen(const ScreenRequest&, const PilotSource&) { return render_gankers_screen(); }

}  // namespace brelvix::app
