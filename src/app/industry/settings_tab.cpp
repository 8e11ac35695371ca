/*
 * Prepares the stored industry settings for an HTML form, so that saving posts them back to
 * /industry/settings. The small helpers each turn one stored value or one part of the last scan
 * into an option list or a piece of text, and render_industry_settings_tab puts the results into a
 * single template by position. The scan pointer may be null: the form then still shows in full,
 * and the remarks that need a scan turn into empty text. Nothing is stored here, so the units
 * shown in the fields are the ones the receiver of the form gets.
 */
#include "app/industry/settings_tab.hpp"

#include <array>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "app/number_texts.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "domain/hubs.hpp"

namespace brelvix::app {
namespace {

using domain::IndustryScanResult;

// The value is what the form posts and what the stored text is compared with; the label is for
// display. Both are views, so an option has to point at text that lives as long as the table, such
// as the literals below.
struct FormOption {
  std::string_view value;
  std::string_view label;
};

// Labels are paired with FACILITY_CHOICES by index, so reordering that array alone would put a
// name on the wrong value: index 2 has to stay "azbel" for the label "Azbel".
constexpr std::array<FormOption, 4> FACILITY_OPTIONS = {{{FACILITY_CHOICES[0], "None (NPC station)"},
                                                          {FACILITY_CHOICES[1], "Raitaru"},
                                                          {FACILITY_CHOICES[2], "Azbel"},
                                                          {FACILITY_CHOICES[3], "Sotiyo"}}};
// Serves both the material rig and the time rig select; a choice added here appears in both.
constexpr std::array<FormOption, 3> RIG_OPTIONS = {
    {{RIG_CHOICES[0], "None"}, {RIG_CHOICES[1], "T1"}, {RIG_CHOICES[2], "T2"}}};

// The leading space separates the attribute from the closing quote before it, as in value="t1"
// selected.
std::string_view selected(bool yes) { return yes ? " selected" : ""; }

// A stored text that is no option's value selects nothing.
template <size_t N>
std::string text_options(const std::array<FormOption, N>& options, std::string_view current) {
  // Values and labels go in unescaped, which holds as long as the options are the constants above.
  std::string html;
  for (const FormOption& option : options) {
    fmt::format_to(std::back_inserter(html), R"(<option value="{}"{}>{}</option>)", option.value,
                   selected(option.value == current), option.label);
  }
  return html;
}

// Options are matched by station id. When buy_hub is none of the listed hubs, no option is marked,
// so the browser shows the first one and saving the form posts that one.
std::string hub_options(int64_t buy_hub) {
  std::string html;
  for (const domain::HubStation& hub : domain::trade_hub_list()) {
    fmt::format_to(std::back_inserter(html), R"(<option value="{}"{}>{}</option>)", hub.station_id,
                   selected(hub.station_id == buy_hub), base::escape_html(hub.station_name));
  }
  return html;
}

// " (name)" of the station the last scan built at; empty before a scan or without its name.
std::string home_station_aside(const IndustryScanResult* result) {
  if (!result) return "";
  auto found = result->names.find(result->home_station);
  return found == result->names.end() ? "" : " (" + base::escape_html(found->second) + ")";
}

std::string last_scan_remark(const IndustryScanResult* result) {
  if (!result) return "";
  const domain::FacilityBonus& facility = result->facility;
  // The comparison is exact: a factor a hair off 1 takes the other branch and may print as
  // x1.0000.
  if (facility.material == 1 && facility.time == 1 && facility.cost == 1) {
    return " The last scan built at NPC-station rates.";
  }
  return fmt::format(" The last scan used: materials x{:.4f}, job time x{:.3f}, job fee x{:.2f}.", facility.material,
                     facility.time, facility.cost);
}

// Twelve significant digits at most: the tax is stored in percent and read back as a fraction,
// so 7 would come back as 7.000000000000001.
std::string percent_text(double fraction) { return fmt::format("{:.12g}", fraction * 100); }

}  // namespace

// The template's placeholders are filled by position, and the hub name goes in three times: in the
// share label, the trade hub hint and the courier hint. A field added to the form needs its
// argument at the same place in the list.
std::string render_industry_settings_tab(const IndustryScanResult* result) {
  // With a scan the name is that of the hub its figures belong to; without one it comes from the
  // app database. It is escaped here once for its three uses.
  const std::string hub = base::escape_html(result ? std::string(result->hub.name)
                                                   : std::string(market_hub_from_db(core::app_db_path()).name));
  const domain::IndustrySettings settings = load_industry_settings();
  // A home id below 1 means none is set and leaves the field empty, so the placeholder shows. The
  // share is kept as a fraction and shown in percent: 0.05 appears as 5.
  return fmt::format(
      R"(<section class="panel"><header><h2>Industry settings</h2></header><div class="body">)"
      R"(<form method="post" action="/industry/settings" class="settings-form">)"
      R"(<label>Build station id <input type="text" name="home" value="{}" placeholder="from your jobs"></label>)"
      R"(<label>Materials hub <select name="buy_hub">{}</select></label>)"
      R"(<label>Courier ISK per jump <input type="number" name="per_jump" value="{}" step="50000"></label>)"
      R"(<label>Usual load (m³) <input type="number" name="load_m3" value="{}" step="500"></label>)"
      R"(<label>Collateral cap per contract <input type="number" name="collateral_cap" value="{}" step="100000000">)"
      R"(</label><label>Own hauler ISK per m³ <input type="number" name="own_per_m3" value="{}" step="10"></label>)"
      R"(<label>Share of {} volume (%) <input type="number" name="share_pct" value="{}" min="1" max="100"></label>)"
      R"(<label title="Only used when the build station is a player structure">Structure <select name="facility">{})"
      R"(</select></label><label>Material rig <select name="me_rig">{}</select></label>)"
      R"(<label>Time rig <select name="te_rig">{}</select></label>)"
      R"(<label title="The structure owner's industry tax">Structure tax (%) <input type="number" )"
      R"(name="structure_tax_pct" value="{}" min="0" max="50" step="0.1"></label>)"
      R"(<button class="btn primary">Save and rescan</button></form>)"
      R"(<p class="muted small">Build station: empty uses the NPC station of your newest manufacturing job{}, )"
      R"(or the {} trade hub station when you have none. The courier rate is what you pay per high-sec jump from )"
      R"(the materials hub to {}; your contracts on the Ledger show what you've actually paid. Own hauler 0 means )"
      R"(you fly that leg yourself. Structure and rigs apply when the build station is a player structure: an )"
      R"(engineering complex saves 1% materials and 15/20/30% time (Raitaru/Azbel/Sotiyo) and 3/4/5% of the job )"
      R"(fee; material rigs save 2% (T1) or 2.4% (T2), time rigs 20%/24%, both x1.9 in low-sec and x2.1 in )"
      R"(null-sec or wormholes.{}</p></div></section>)",
      settings.home >= 1 ? std::to_string(settings.home) : "", hub_options(settings.buy_hub), whole(settings.per_jump),
      whole(settings.load_m3), whole(settings.collateral_cap), fmt::format("{}", settings.own_per_m3), hub,
      whole(settings.share * 100), text_options(FACILITY_OPTIONS, settings.facility),
      text_options(RIG_OPTIONS, settings.me_rig), text_options(RIG_OPTIONS, settings.te_rig),
      percent_text(settings.structure_tax), home_station_aside(result), hub, hub,
      last_scan_remark(result));
}

}  // namespace brelvix::app
