/*
 * Puts the PI page together from the stored settings and a copy of the scan's state. The bar with
 * the rescan button and the scan's status comes first, then a note if there is one, the planner if
 * a scan has finished, and the settings forms. The forms only post their values; nothing on this
 * page is saved while rendering. A script at the end restores which sections the reader had open.
 */
#include "app/pi/pi_page.hpp"

#include <memory>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/market/scan_runner.hpp"
#include "app/pi/pi_planner.hpp"
#include "app/pi/pi_prefs.hpp"
#include "app/pi/pi_scan.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "app/pi/pi_texts.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "core/settings.hpp"

namespace brelvix::app {
namespace {

using domain::PiSettings;

// The order of the checks decides what is shown: a running scan hides an older error, and an error
// hides the time of the last scan. `scan.last` may be read at the end because the check before has
// ruled out null. While a scan runs, the page reloads itself after 4 seconds, and stops doing so
// once it is rendered with the scan ended.
std::string status_text(const PiScanState& scan) {
  if (scan.running) {
    return "<span class=\"muted\">" + base::escape_html(scan.status) +
           "</span><script>setTimeout(function () { location.reload(); }, 4000);</script>";
  }
  if (!scan.error.empty()) return "<span class=\"bad\">" + base::escape_html(scan.error) + "</span>";
  if (!scan.last) {
    return "<span class=\"muted\">No scan yet: Rescan reads the planets, recipes and trade hub prices.</span>";
  }
  return fmt::format("<span class=\"muted small\">Scanned {} · {}s</span>",
                     base::format_ymd_date(scan.last->finished_at), pi_whole(scan.last->duration));
}

// Writes all three parts as they are: `input` is markup, and the texts are fixed strings from this
// file. Anything the user typed has to be escaped before it is passed in. An empty title leaves
// the attribute out.
std::string label(std::string_view text, std::string_view title, std::string_view input) {
  std::string titled = title.empty() ? std::string() : fmt::format(" title=\"{}\"", title);
  return fmt::format("<label{}>{} {}</label>", titled, text, input);
}

// The field names are an agreement with the service that reads the posted pairs, so rename them in
// both places. The tax is stored as a fraction and shown in percent: 0.05 appears as 5.
std::string settings_form(const PiSettings& settings) {
  std::string systems;
  for (const std::string& system : settings.systems) systems += (systems.empty() ? "" : ", ") + system;
  // The three security bands share this input and differ only in name, value and width.
  auto per_head = [](std::string_view name, double value, std::string_view width) {
    return fmt::format("<input type=\"number\" name=\"{}\" min=\"1\" step=\"1\" style=\"width:{}\" value=\"{}\">",
                       name, width, pi_whole(value));
  };
  return "<form method=\"post\" action=\"/pi/settings\" class=\"filterbar\">" +
         label("PI systems", "Comma-separated. Empty: the finder's best system is suggested.",
               "<input name=\"systems\" type=\"text\" style=\"width:14em\" placeholder=\"best found\" value=\"" +
                   base::escape_html(systems) + "\">") +
         label("Finder min security", "System finder: lowest security, as the game shows it",
               "<input type=\"number\" name=\"min_sec\" min=\"-1\" max=\"1\" step=\"0.1\" style=\"width:4.5em\" "
               "value=\"" + pi_one_decimal(settings.min_sec) + "\">") +
         label("Max jumps", "System finder: most jumps from your industry home; 0 = any",
               fmt::format("<input type=\"number\" name=\"max_jumps\" min=\"0\" max=\"200\" step=\"1\" "
                           "style=\"width:4em\" value=\"{}\">",
                           settings.max_jumps)) +
         label("Units per head an hour: high-sec",
               "Average over a long program. Check a planet scan: units per hour shown for your heads, divided by "
               "the head count.",
               per_head("per_head", settings.per_head, "5.5em")) +
         label("low-sec", "Lower security planets are richer: survey one and enter it",
               per_head("per_head_low", settings.per_head_low, "5.5em")) +
         label("null-sec", "", per_head("per_head_null", settings.per_head_null, "5.5em")) +
         label("Owner's tax %",
               "The customs office owner's rate where you have no per-system figure. High-sec offices add 10% NPC "
               "tax on top (less Customs Code Expertise).",
               "<input type=\"number\" name=\"tax_pct\" min=\"0\" step=\"0.1\" style=\"width:5em\" value=\"" +
                   pi_one_decimal(settings.tax * 100) + "\">") +
         label("Extractor program",
               "Longer programs extract less per hour: compare the projected totals in game, then set the raw units "
               "per head to match.",
               "<input type=\"number\" name=\"visit_days\" min=\"1\" max=\"14\" style=\"width:4em\" value=\"" +
                   pi_whole(settings.visit_days) + "\"> days") +
         "<button class=\"btn sm primary\">Save and rescan</button></form>";
}

// The player's systems in order, then each stored terms key no system equals (ASCII case
// ignored) in byte order, then the empty row that adds a system.
std::vector<std::string> terms_rows(const PiSettings& settings) {
  std::vector<std::string> names = settings.systems;
  // Reads the raw document because its keys still have the spelling they were stored with, while
  // the loaded settings are looked up by a normalised key. The checks that follow let a missing or
  // misshapen document add no rows.
  const nlohmann::json stored = core::pref_get("pi");
  if (stored.is_object()) {
    auto terms = stored.find("system_terms");
    if (terms != stored.end() && terms->is_object()) {
      for (const auto& [key, value] : terms->items()) {
        bool listed = false;
        // `names` also holds the keys added so far, so two stored keys that differ only in case
        // give one row, in the spelling that comes first.
        for (const std::string& name : names) listed = listed || base::equals_ignore_ascii_case(name, key);
        if (!listed) names.push_back(key);
      }
    }
  }
  // The nameless row gets the "add a system" placeholder in `terms_form`.
  names.emplace_back();
  return names;
}

std::string terms_form(const PiSettings& settings) {
  std::string rows;
  for (const std::string& name : terms_rows(settings)) {
    auto terms = settings.system_terms.find(domain::pi_system_key(name));
    // Null for a system without terms of its own, which leaves both inputs blank. Tax and units
    // are tested separately and for presence, not value, so a tax of 0 is shown as a figure and
    // isn't mistaken for an unset one.
    const domain::PiSystemTerms* entry = terms == settings.system_terms.end() ? nullptr : &terms->second;
    // The rows repeat the same three field names and nothing else ties the values of one row
    // together but their order. Each row therefore sends all three inputs, blank ones too; leaving
    // one out would shift later values to another system.
    rows += fmt::format(
        "<tr><td><input type=\"text\" name=\"ov_name\" style=\"width:9em\" value=\"{}\" placeholder=\"{}\"></td>"
        "<td><input type=\"number\" name=\"ov_tax\" min=\"0\" step=\"0.1\" style=\"width:5em\" value=\"{}\"></td>"
        "<td><input type=\"number\" name=\"ov_head\" min=\"1\" step=\"1\" style=\"width:6em\" value=\"{}\"></td></tr>",
        base::escape_html(name), name.empty() ? "add a system" : "",
        entry && entry->tax ? pi_one_decimal(*entry->tax * 100) : std::string(),
        entry && entry->per_head ? pi_whole(*entry->per_head) : std::string());
  }
  return "<h3>Per system</h3><p class=\"summary muted\">What you found in game: the customs office owner's tax there "
         "(Show Info on the office) and your survey's raw units per head an hour. Empty uses the defaults above. "
         "Clear both to remove a row.</p><form method=\"post\" action=\"/pi/terms\" class=\"filterbar\"><table>"
         "<thead><tr><th>System</th><th class=\"num\">Owner's tax %</th><th class=\"num\">Units per head</th></tr>"
         "</thead><tbody>" +
         rows + "</tbody></table><button class=\"btn sm primary\">Save and rescan</button></form>";
}

// Keeps the names of the open sections as a JSON array in the browser. With nothing stored the
// sections stay as the server sent them; a stored empty array closes them all. Each toggle writes
// the whole list anew from the page, so the stored list can't drift from what is shown. Access to
// the storage is wrapped because it can throw when the browser blocks it, and the page has to work
// without it.
constexpr std::string_view OPEN_SECTIONS_SCRIPT =
    "<script>(function () {"
    "var key = 'brelvix.pi.open';"
    "var sections = document.querySelectorAll('details[data-pi]');"
    "var stored = null;"
    "try { stored = localStorage.getItem(key); } catch (e) {}"
    "var open = [];"
    "if (stored !== null) { try { var parsed = JSON.parse(stored); if (Array.isArray(parsed)) open = parsed; } "
    "catch (e) {} }"
    "sections.forEach(function (section) {"
    "if (stored !== null) section.open = open.indexOf(section.getAttribute('data-pi')) >= 0;"
    "section.addEventListener('toggle', function () {"
    "var now = [];"
    "document.querySelectorAll('details[data-pi]').forEach(function (s) { if (s.open) now.push(s.getAttribute('data-pi')); });"
    "try { localStorage.setItem(key, JSON.stringify(now)); } catch (e) {}"
    "});"
    "});"
    "})();</script>";

}  // namespace

std::string render_pi_page(std::string_view note) {
  // Loaded once, so the planner and both forms show the same settings.
  const PiSettings settings = load_pi_settings();
  // A copy: the result is never changed in place, so holding its pointer is holding the state
  // the lock saw.
  const PiScanState scan = scan_state_for_page(lock_pi_scan_state, PI_SCAN_ESI_DOWN);
  std::string page = "<div class=\"ind-bar\"><form method=\"post\" action=\"/pi/rescan\" class=\"inline\"><button "
                     "class=\"btn sm\">Rescan</button></form>" +
                     status_text(scan) + "</div>";
  if (!note.empty()) page += "<p class=\"alert\">" + base::escape_html(note) + "</p>";
  // The last finished result is shown whenever there is one, so the planner stays on the page
  // during a rescan and after a failed one that kept it.
  if (scan.last) page += render_pi_planner(*scan.last, settings);
  page += "<section class=\"panel pi-sec\"><details data-pi=\"settings\"><summary><h2>Settings</h2></summary>" +
          settings_form(settings) + terms_form(settings) + "</details></section>";
  // Has to follow the sections, since the script looks for them as soon as it is parsed and would
  // miss any that come later.
  page += OPEN_SECTIONS_SCRIPT;
  return page;
}

}  // namespace brelvix::app
