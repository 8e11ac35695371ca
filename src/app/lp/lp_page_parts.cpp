/*
 * Builds the HTML pieces for showing and filtering the valued offers of an LP scan, plus two
 * browser scripts that work on the resulting page. The inspector looks up the offer's corporation,
 * then joins five sections that take their figures from the offer and the scan result passed in.
 * Cost and ISK/LP go through shared helpers, so the profit rows and the "worth buying" sentence
 * rest on the same sum. The filter bar and LP_FILTER_SCRIPT are tied by data attributes and must
 * change together. Nothing is kept here between calls; filter choices live in the browser's
 * localStorage.
 */
#include "app/lp/lp_page_parts.hpp"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

#include "app/number_texts.hpp"
#include "base/format.hpp"
#include "base/numeric.hpp"
#include "core/build_settings.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using base::format_compact_number;

// Puts term and value into the markup as they are, which is what lets the Profit row pass its own
// <b> tags. Pilot and item names therefore have to go through escape_html before they get here. An
// empty class leaves the attribute out altogether.
std::string kv(std::string_view term, std::string_view value, std::string_view value_class = {}) {
  if (value_class.empty()) return fmt::format("<dt>{}</dt><dd>{}</dd>", term, value);
  return fmt::format(R"(<dt>{}</dt><dd class="{}">{}</dd>)", term, value_class, value);
}

// Compares two ways of selling against one cost. With a cost of 1.6M, listing revenue of 2.6M and
// instant revenue of 1.5M at 2,000 LP, the rows show a profit of 1M at 500 ISK/LP ("good") and a
// loss of 0.1M at -50 ISK/LP ("bad"). Breaking even exactly counts as "good".
std::string one_redemption(const domain::ValuedLpOffer& offer, std::string_view hub) {
  const domain::LpOfferValue& value = offer.value;
  const double cost = lp_redemption_cost(value);
  const double profit = value.listing_revenue - cost;
  const double instant = value.instant_revenue - cost;
  return fmt::format(
      R"(<section><h4>One redemption <span>{} LP</span></h4><dl class="kv">{}{}{}{}{}{}</dl></section>)",
      grouped(static_cast<double>(offer.lp_cost)), kv("ISK to the store", format_compact_number(value.isk_cost)),
      kv(fmt::format("Items to hand in ({})", hub), format_compact_number(value.inputs_cost)),
      kv("Courier (both ways)", format_compact_number(value.courier_cost)),
      kv(fmt::format("Sells in {} for (after fees)", hub), format_compact_number(value.listing_revenue)),
      kv("<b>Profit</b>",
         fmt::format("{} · <b>{} ISK/LP</b>", format_compact_number(profit),
                     lp_whole(lp_isk_per_lp(profit, offer.lp_cost))),
         value.listing_revenue < cost ? "bad" : "good"),
      kv("Sold to buy orders instead",
         fmt::format("{} · {} ISK/LP", format_compact_number(instant), lp_whole(lp_isk_per_lp(instant, offer.lp_cost))),
         cost > value.instant_revenue ? "bad" : "good"));
}

std::string hand_in(const domain::ValuedLpOffer& offer) {
  // An offer with nothing to hand in gets no section at all, not an empty heading.
  if (offer.inputs.empty()) return {};
  std::string pairs;
  for (const domain::LpRequiredItem& input : offer.inputs) {
    // The price shown is for the whole line: 5 items at 200 each show 1,000. The quantity is
    // turned into a double first, so the product can't overflow an integer.
    pairs += kv(fmt::format("{} × {}", grouped(static_cast<double>(input.quantity)), escape_html(input.name)),
                format_compact_number(static_cast<double>(input.quantity) * input.unit_price));
  }
  return fmt::format(R"(<section><h4>Hand in</h4><dl class="kv">{}</dl></section>)", pairs);
}

// The share is held as a fraction and shown as a percentage, so 0.1 reads "10%". The redemptions
// beside it come ready-made from the offer's sellable count and are not worked out from the share
// here.
std::string market(const domain::ValuedLpOffer& offer, const domain::LpScanResult& result) {
  const std::string_view hub = result.hub.name;
  return fmt::format(
      R"(<section><h4>Market</h4><dl class="kv">{}{}{}</dl></section>)",
      kv(fmt::format("{} price used", hub), fmt::format("{} each", format_compact_number(offer.unit_price))),
      kv(fmt::format("{} sold a day (30 days)", hub), base::format_grouped_number(offer.daily_volume, 1)),
      kv(fmt::format("Your share ({}%) for a week", lp_whole(result.share * 100)),
         fmt::format("{} redemption{}", grouped(static_cast<double>(offer.sellable)),
                     lp_plural(static_cast<double>(offer.sellable)))));
}

// Lists each holder with the redemptions their points allow, then caps the total by what the
// market takes. The loop has to finish before the closing sentence, which needs the summed count.
std::string who_can_buy(const domain::ValuedLpOffer& offer, std::string_view hub) {
  std::string who;
  int64_t affordable = 0;
  for (const domain::LpHolder& holder : offer.holders) {
    who += kv(fmt::format(R"({} <span class="muted small">{} LP</span>)", escape_html(holder.pilot),
                          grouped(static_cast<double>(holder.loyalty_points))),
              fmt::format("{} redemption{}", grouped(static_cast<double>(holder.affordable)),
                          lp_plural(static_cast<double>(holder.affordable))));
    // Saturating, because signed overflow would be undefined; a huge total stops at the limit
    // instead.
    affordable = base::saturating_add(affordable, holder.affordable);
  }
  // Reuses the string: the bare rows collected so far are wrapped in their list, or replaced by a
  // notice when there are no holders.
  who = offer.holders.empty() ? R"(<p class="muted">None of your pilots has points here.</p>)"
                              : fmt::format(R"(<dl class="kv">{}</dl>)", who);
  // The smaller of demand and means, with a negative sellable count taken as 0. Holders able to
  // buy 3 and 4 make 7; with 5 sellable the result is 5, and with 10 sellable it is 7. No holders
  // gives 0.
  const int64_t worth = std::min(std::max<int64_t>(offer.sellable, 0), affordable);
  // A losing offer counts as zero profit, so the sentence never multiplies a loss by the number of
  // redemptions.
  const double profit = std::max(offer.value.listing_revenue - lp_redemption_cost(offer.value), 0.0);
  return fmt::format(
      R"(<section><h4>Who can buy it</h4>{}<p class="muted small">Worth buying now: about {} redemption{}, {} profit, before {} is full for the week.</p></section>)",
      who, grouped(static_cast<double>(worth)), lp_plural(static_cast<double>(worth)),
      format_compact_number(profit * static_cast<double>(worth)), hub);
}

// "?" means a store is known but its distance is not; callers show "-" when there is no store.
std::string jumps_text(const std::optional<int32_t>& jumps) { return jumps ? base::format_count(*jumps, "jump") : "?"; }

std::string where(const domain::LpCorporation* corporation, const domain::ValuedLpOffer& offer,
                  const domain::LpScanResult& result) {
  // Guards every later dereference: the corporation may be null and its station may be unset, and
  // both the name and the jump counts are read only when this is true.
  const bool station = corporation && corporation->station;
  const std::string_view hub = result.hub.name;
  return fmt::format(
      R"(<section><h4>Where</h4><dl class="kv">{}{}{}</dl><p class="muted small">Redeem while docked at any of the corporation's stations; items land in that station's hangar.</p>)"
      R"(<div class="insp-actions"><button type="button" class="btn" data-open-type="{}" data-open-char="{}" title="Open its {} market in the trader's client">Open in game</button></div></section>)",
      kv("Nearest store", station ? escape_html(*corporation->station) : "No high-sec station"),
      kv(fmt::format("From {}", escape_html(result.home_name)), station ? jumps_text(corporation->home_jumps) : "-"),
      kv(fmt::format("To {} (high-sec)", hub), station ? jumps_text(corporation->hub_jumps) : "-"), offer.type_id,
      escape_html(result.trader), hub);
}

}  // namespace

double lp_redemption_cost(const domain::LpOfferValue& value) {
  return value.isk_cost + value.inputs_cost + value.courier_cost;
}

// A cost of zero or less gives 0, which avoids dividing by zero. Losses stay negative.
double lp_isk_per_lp(double profit, int64_t lp_cost) {
  return lp_cost < 1 ? 0 : profit / static_cast<double>(lp_cost);
}

// Joins both ids into one number, so the same offer id under two corporations gives two keys:
// corporation 1000035 with offer 3584 gives 1000035003584. Keys stay distinct only while offer ids
// are from 0 to 999,999 and the arithmetic doesn't saturate.
int64_t lp_offer_key(const domain::ValuedLpOffer& offer) {
  return base::saturating_add(base::saturating_mul(offer.corporation_id, 1000000), offer.offer_id);
}

// Returns null for an unknown id, which callers must check. The pointer leads into the result's
// own map, so it must not outlive that result.
const domain::LpCorporation* lp_corporation_of(const domain::LpScanResult& result, int64_t corporation_id) {
  auto found = result.corporations.find(corporation_id);
  return found == result.corporations.end() ? nullptr : &found->second;
}

// Rounds to a whole number without digit grouping: 1234.6 gives "1235".
std::string lp_whole(double value) { return fmt::format("{:.0f}", value); }

// Only exactly 1 is singular; 0 takes the "s" too.
std::string_view lp_plural(double count) { return count == 1 ? "" : "s"; }

std::string lp_item_icon(int64_t type_id) {
  return fmt::format(R"(<img src="{}/types/{}/icon?size=32" width="20" height="20" alt="" loading="lazy">)",
                     core::service_base_url(core::Service::Images), type_id);
}

// Pilots are listed once each, in byte order, however many balances they have. Names are escaped
// only on output, so sorting and grouping work on the raw text.
std::string render_lp_filter_bar(const domain::LpScanResult& result) {
  std::set<std::string> pilots;
  std::map<std::string, int64_t> factions;  // byte order of the names
  for (const domain::LpBalance& balance : result.balances) {
    pilots.insert(balance.pilot);
    // A balance whose corporation the scan doesn't hold still lists its pilot but adds to no
    // faction. A faction seen for the first time starts at 0, so balances of 100 and 250 LP under
    // one faction give a tooltip of 350 LP.
    if (const domain::LpCorporation* corporation = lp_corporation_of(result, balance.corporation_id)) {
      factions[corporation->faction] = base::saturating_add(factions[corporation->faction], balance.loyalty_points);
    }
  }
  std::string options;
  for (const std::string& pilot : pilots) {
    const std::string name = escape_html(pilot);
    options += fmt::format(R"(<option value="{}">{}</option>)", name, name);
  }
  std::string boxes;
  for (const auto& [faction, points] : factions) {
    const std::string name = escape_html(faction);
    boxes += fmt::format(R"(<label title="{} LP"><input type="checkbox" data-faction-box value="{}" checked> {}</label>)",
                         grouped(static_cast<double>(points)), name, name);
  }
  return fmt::format(
      R"(<div class="filterbar"><label>Pilot <select data-lp-pilot><option value="">All pilots</option>{}</select></label>)"
      R"(<span class="muted small">Factions:</span> {})"
      R"(<button type="button" class="btn sm" data-factions="all">All</button><button type="button" class="btn sm" data-factions="none">None</button></div>)",
      options, boxes);
}

// An unknown jump count is simply left out here, whereas the inspector shows "?".
std::string render_lp_store_cell(const domain::LpCorporation* corporation) {
  if (!corporation || !corporation->station) return R"(<span class="muted">no high-sec store</span>)";
  std::string cell = escape_html(*corporation->station);
  if (corporation->home_jumps) cell += fmt::format(R"( <span class="muted small">· {} j</span>)", *corporation->home_jumps);
  return cell;
}

// A missing corporation leaves its name and faction blank, and the rest still renders.
std::string render_lp_offer_inspector(const domain::ValuedLpOffer& offer, const domain::LpScanResult& result) {
  const domain::LpCorporation* corporation = lp_corporation_of(result, offer.corporation_id);
  const std::string_view hub = result.hub.name;
  return fmt::format(
      R"(<div class="insp-head"><img src="{}/types/{}/icon?size=64" width="44" height="44" alt=""><div><h3>{}</h3>)"
      R"(<p class="muted small">{} · {} per redemption · {} ({})</p></div></div>{}{}{}{}{})",
      core::service_base_url(core::Service::Images), offer.type_id, escape_html(offer.name),
      escape_html(offer.category), offer.quantity, corporation ? escape_html(corporation->name) : "",
      corporation ? escape_html(corporation->faction) : "", one_redemption(offer, hub), hand_in(offer),
      market(offer, result), who_can_buy(offer, hub), where(corporation, offer, result));
}

// Runs at once, so the table and filter bar must come earlier in the page. Row pilot lists are
// delimited by "|", so "Ann" can't match "|Anna|". A remembered pilot is restored only if still
// offered. Hidden factions are saved, not shown ones, so a new faction starts visible. The best
// sentence comes from the first visible row that has one, so row order matters. The negated
// minimum test lets rows through when the number typed can't be parsed. Setting a checkbox from
// script fires no input event, hence the direct apply() in the All and None buttons.
const std::string_view LP_FILTER_SCRIPT = R"~(<script>(function () {
  var table = document.querySelector("[data-lp-table]");
  if (!table) return;
  function load(key) { try { return localStorage.getItem(key); } catch (e) { return null; } }
  function save(key, value) { try { localStorage.setItem(key, value); } catch (e) { /* not remembered */ } }
  function control(name) { return document.querySelector('[data-f="' + name + '"]'); }
  var boxes = Array.prototype.slice.call(document.querySelectorAll("[data-faction-box]"));
  var pilot = document.querySelector("[data-lp-pilot]");
  var hidden = [];
  try { hidden = JSON.parse(load("brelvix.lp.hidden") || "[]"); } catch (e) { hidden = []; }
  if (!Array.isArray(hidden)) hidden = [];
  boxes.forEach(function (box) { box.checked = hidden.indexOf(box.value) < 0; });
  var saved = load("brelvix.lp.pilot");
  if (pilot && saved !== null) {
    Array.prototype.forEach.call(pilot.options, function (option) { if (option.value === saved) pilot.value = saved; });
  }
  function apply() {
    var off = boxes.filter(function (box) { return !box.checked; }).map(function (box) { return box.value; });
    save("brelvix.lp.hidden", JSON.stringify(off));
    var who = pilot ? pilot.value : "";
    save("brelvix.lp.pilot", who);
    var canBox = control("can"), daily = control("daily"), search = control("q");
    var can = canBox ? canBox.checked : false;
    var min = daily && daily.value !== "" ? Number(daily.value) : 0;
    var q = search ? search.value.toLowerCase() : "";
    var count = 0, best = null;
    table.querySelectorAll("tbody tr[data-faction]").forEach(function (row) {
      var pilots = who ? row.getAttribute(can ? "data-afford" : "data-has") || "" : "";
      var passes = who ? pilots.indexOf("|" + who + "|") >= 0 : !can || row.getAttribute("data-can") === "1";
      var shown = passes && !(Number(row.getAttribute("data-daily") || 0) < min) &&
        off.indexOf(row.getAttribute("data-faction")) < 0 && (!q || row.textContent.toLowerCase().indexOf(q) >= 0);
      row.style.display = shown ? "" : "none";
      if (!shown) return;
      count++;
      if (best === null && row.hasAttribute("data-best")) best = row.getAttribute("data-best");
    });
    document.querySelectorAll("[data-lp-count]").forEach(function (el) { el.textContent = String(count); });
    document.querySelectorAll("[data-lp-noun]").forEach(function (el) {
      el.textContent = el.getAttribute(count === 1 ? "data-one" : "data-many");
    });
    // Text, never markup: the sentence holds names from ESI and the static data.
    document.querySelectorAll("[data-lp-best]").forEach(function (el) {
      el.textContent = best === null ? "Nothing to buy for this pilot and these factions." : best;
    });
  }
  apply();
  document.addEventListener("input", function (event) {
    if (event.target.matches && event.target.matches("[data-f], [data-faction-box], [data-lp-pilot]")) apply();
  });
  document.querySelectorAll("[data-factions]").forEach(function (button) {
    button.addEventListener("click", function () {
      var all = button.getAttribute("data-factions") === "all";
      boxes.forEach(function (box) { box.checked = all; });
      apply();
    });
  });
})();</script>)~";

// One listener on the list serves every row, by walking up from the clicked element to its row.
// The row's data-key must equal a template's data-insp as text; without a match, the highlight and
// the panel stay as they were. The template is cloned because inserting its content directly would
// empty it, and a second click on that row would show nothing.
const std::string_view LP_INSPECTOR_SCRIPT = R"~(<script>(function () {
  var list = document.getElementById("lp-list"), inspector = document.getElementById("lp-insp");
  if (!list || !inspector) return;
  list.addEventListener("click", function (event) {
    var row = event.target.closest("tr[data-key]");
    if (!row || !list.contains(row)) return;
    var key = row.getAttribute("data-key"), template = null;
    document.querySelectorAll("template[data-insp]").forEach(function (t) {
      if (t.getAttribute("data-insp") === key) template = t;
    });
    if (!template) return;
    list.querySelectorAll("tr.current").forEach(function (r) { r.classList.remove("current"); });
    row.classList.add("current");
    inspector.replaceChildren(template.content.cloneNode(true));
  });
})();</script>)~";

}  // namespace brelvix::app
