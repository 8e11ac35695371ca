/*
 * Builds the Mining tab: recent losses of mining ships, sorted by what they mined, grouped into
 * fits and worked out with the chosen pilot's skills. render_mining_tab reads the choices, lists
 * the hulls of the chosen class and lets read_hulls turn their losses into rows plus a list of
 * hulls still to read. Those hulls go to the background reader, and the note tells the player
 * about them and reloads the page until none are left. The same Outages value feeds both
 * read_hulls and reading_note, so the names sorted out by the one match the sentences shown by the
 * other.
 */
#include "app/fitting/mining_tab.hpp"

#include <algorithm>
#include <compare>
#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/fitting/dogma_load.hpp"
#include "app/fitting/fit_rows.hpp"
#include "app/fitting/fit_tab.hpp"
#include "app/fitting/mining_losses_reader.hpp"
#include "app/fitting/pilot_fit_skills.hpp"
#include "app/fitting/zkill_losses_fetch.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/build_settings.hpp"
#include "core/esi/esi_client.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/form_choices.hpp"
#include "domain/fitting/mining_fits.hpp"
#include "domain/fitting/popular_fits.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

constexpr std::string_view PREF_KEY = "fitting_mining";
constexpr int64_t ORE_HOLD_CAPACITY = 1556;
constexpr size_t FITS_PER_HULL = 2;

// A submitted form (it always carries `kind`) is stored, its missing values taken from the
// stored document in the same transaction; a failed write still shows the request's choices.
domain::MiningChoices load_choices(const QueryMap& query) {
  if (!query.contains("kind")) return domain::read_mining_choices(query, core::pref_get(PREF_KEY));
  // Stays empty when the update fails before it calls back. The choices then come from the query
  // alone, with a null document in place of the stored one.
  std::optional<domain::MiningChoices> choices;
  (void)core::pref_update(PREF_KEY, [&](const nlohmann::json& current) -> std::expected<nlohmann::json, std::string> {
    choices = domain::read_mining_choices(query, current);
    return domain::mining_choices_document(*choices);
  });
  return choices ? *choices : domain::read_mining_choices(query, nullptr);
}

std::string choices_form(const domain::MiningChoices& choices) {
  std::vector<domain::SelectOption> kinds;
  for (const domain::MiningKindRow& row : domain::MINING_KINDS) kinds.push_back({std::string(row.value), std::string(row.label)});
  std::vector<domain::SelectOption> classes{{std::string(domain::ALL_MINING_SHIPS), "All mining ships"}};
  for (const domain::MiningShipClass& row : domain::MINING_SHIP_CLASSES) {
    classes.push_back({std::string(row.value), std::string(row.label)});
  }
  // A GET form replaces the query of its action address, so the tab has to travel as a hidden
  // field or the submit would lose it.
  return fmt::format(
      R"(<form method="get" action="/fittings" class="lab-form"><input type="hidden" name="tab" value="mining">{}<label>Mining {}</label><label>Ships {}</label><label>Pilot {}</label>{}<noscript><button class="btn sm primary">Show</button></noscript></form>)",
      "\n        ", domain::render_select("kind", domain::render_select_options(kinds, domain::mining_kind_row(choices.kind).value)),
      domain::render_select("class", domain::render_select_options(classes, choices.ship_class)),
      domain::render_select("pilot", domain::render_select_options(fit_pilot_choices(), choices.pilot)), "\n        ");
}

// The name is a view of the entry in the tables, and the name lists in HullReading copy that view,
// so none of them may outlive the tables.
struct Hull {
  int64_t type_id;
  std::string_view name;
};

std::vector<Hull> mining_hulls(const domain::DogmaTables& tables, std::string_view ship_class) {
  std::vector<Hull> hulls;
  for (const auto& [type_id, name] : tables.type_names) {
    auto group = tables.type_group(type_id);
    if (group && group->category_id == domain::SHIP_CATEGORY &&
        domain::is_mining_ship_of_class(tables, ship_class, type_id, name)) {
      hulls.push_back({type_id, name});
    }
  }
  // The id breaks ties between equal names, which makes the order the same on each load. The
  // reader gets the unread hulls in this order too.
  std::ranges::sort(hulls, [](const Hull& a, const Hull& b) { return std::tie(a.name, a.type_id) < std::tie(b.name, b.type_id); });
  return hulls;
}

// One table row. evaluate_fit fills it by position, so a field added or moved here must be added
// or moved there as well; neighbouring doubles would otherwise swap without a compile error.
struct MiningFitRow {
  domain::ZkillLoss example;
  int64_t ship_type_id = 0;
  uint64_t count = 0;
  double median_value = 0;
  std::string eft;
  // In cubic metres per hour; zero is shown as a dash.
  double yield_per_hour = 0;
  double ore_hold = 0;
  double ehp = 0;
  double align = 0;
  // Kept apart from `fits`: this one is about the pilot, the other about the ship, and fit_row
  // needs both for its verdict.
  uint64_t missing_skills = 0;
  bool fits = false;
};

// The hull, its modules and its drones; loaded crystals need no skills of their own here.
std::vector<int64_t> hull_module_drone_ids(const domain::Fit& fit) {
  std::vector<int64_t> ids{fit.ship_type_id};
  for (const domain::FitModule& module : fit.modules) ids.push_back(module.type_id);
  for (const domain::FitDrone& drone : fit.drones) ids.push_back(drone.type_id);
  return ids;
}

// Takes the loss through ESI's fitting form to EFT text and resolves that text again, so the
// figures in the row describe exactly the text that the row's open button posts. A loss that fails
// either conversion gives no row.
std::optional<MiningFitRow> evaluate_fit(const domain::DogmaTables& tables, const domain::PopularFit& group,
                                         domain::MiningKind kind, const domain::PilotSkills& skills) {
  std::vector<domain::EsiFitItem> items;
  for (const domain::ZkillItem& item : group.example.items) items.push_back({item.slot, item.type_id, item.quantity});
  std::string name = fmt::format("{} fit", domain::mining_kind_row(kind).value);
  auto eft = domain::esi_fitting_to_eft_text(tables, domain::fit_to_esi_json(group.example.ship_type_id, items, name));
  if (!eft) return std::nullopt;
  auto resolved = domain::resolve_eft_fit(tables, *eft);
  if (!resolved) return std::nullopt;
  // The skills must be in place before both calculations below, or the yield, hold and align time
  // would not be this pilot's.
  resolved->fit.skills = skills;
  domain::FitStats stats = domain::compute_fit_stats(tables, resolved->fit);
  // The hold is asked of the hull item as a single attribute, from a second build of the same fit
  // with the same skills.
  double hold = domain::DogmaFit::build(tables, resolved->fit).eval_attribute(domain::SHIP_ITEM, ORE_HOLD_CAPACITY);
  std::vector<int64_t> ids = hull_module_drone_ids(resolved->fit);
  // The yield is turned from seconds to hours: 20 cubic metres a second become 20 * 3600 = 72,000
  // an hour. Skills are counted over hull, modules and drones, as far as this pilot lacks them.
  return MiningFitRow{group.example, group.example.ship_type_id, group.count, group.median_value, std::move(*eft),
                      stats.mining * 3600, hold, stats.ehp, stats.align,
                      domain::collect_required_skills(tables, ids, skills).size(), stats.fits};
}

// The sentences of the services the reader can't get through to right now.
struct Outages {
  // Empty while the service can be reached; a sentence here also decides which name list an unread
  // hull goes to.
  std::optional<std::string> zkillboard, esi;
};

// A hull in `to_read` has its name in exactly one of to_read_names, zkillboard_unread_names and
// esi_unread_names. It can still have rows, made from those of its losses that were read already.
struct HullReading {
  std::vector<MiningFitRow> rows;
  std::vector<int64_t> to_read;
  std::vector<std::string_view> to_read_names, no_fitted_names;
  // Of those to read, the ones that can't be read now: zKillboard's list, or ESI's killmails.
  std::vector<std::string_view> zkillboard_unread_names, esi_unread_names;
};

// Passes false to fetch_zkill_losses where the background reader passes true, so the page shows
// what is cached and leaves the slow requests to the reader.
HullReading read_hulls(const domain::DogmaTables& tables, std::span<const Hull> hulls, domain::MiningKind kind,
                       const domain::PilotSkills& skills, const Outages& outages) {
  HullReading out;
  for (const Hull& hull : hulls) {
    auto losses = fetch_zkill_losses(tables, hull.type_id, false);
    bool unread = false;
    if (!losses || losses->missing > 0) {
      out.to_read.push_back(hull.type_id);
      // The list comes from zKillboard, the killmails from ESI.
      std::vector<std::string_view>* names = &out.to_read_names;
      if (!losses && outages.zkillboard) names = &out.zkillboard_unread_names;
      else if (losses && outages.esi) names = &out.esi_unread_names;
      names->push_back(hull.name);
      unread = names != &out.to_read_names;
      // Without a list there is nothing to group. With a list that still misses some killmails,
      // the hull goes on with the losses it has.
      if (!losses) continue;
    }
    std::vector<domain::ZkillLoss> kept;
    // The PvP and PvE lists are pooled: only what the ship was fitted to mine decides whether a
    // loss counts here.
    for (auto* list : {&losses->pvp, &losses->pve}) {
      for (domain::ZkillLoss& loss : *list) {
        if (domain::loss_mining_kind(tables, loss) == kind) kept.push_back(std::move(loss));
      }
    }
    std::vector<domain::PopularFit> groups = domain::group_popular_fits(kept);
    // Losses that can't be read now may well be fitted for it.
    if (groups.empty() && !unread) out.no_fitted_names.push_back(hull.name);
    // Tries the first two groups at most. One that evaluate_fit can't work out is left out, and
    // the third group doesn't take its place.
    for (size_t i = 0; i < std::min(groups.size(), FITS_PER_HULL); ++i) {
      if (auto row = evaluate_fit(tables, groups[i], kind, skills)) out.rows.push_back(std::move(*row));
    }
  }
  // Highest yield first; equal yields keep the order by hull name and group. std::strong_order
  // ranks all doubles, NaN included, where a plain comparison would break the ordering rule the
  // sort relies on.
  std::ranges::stable_sort(out.rows, [](const MiningFitRow& a, const MiningFitRow& b) {
    return std::strong_order(a.yield_per_hour, b.yield_per_hour) > 0;
  });
  return out;
}

// High, Mid, Low, Rigs and Drones in item order, repeats counted; then the crystals carried.
std::string module_listing(const domain::DogmaTables& tables, const domain::ZkillLoss& loss) {
  static constexpr domain::SlotGroup GROUPS[] = {
      {"HiSlot", "High"}, {"MedSlot", "Mid"}, {"LoSlot", "Low"}, {"RigSlot", "Rigs"}, {"DroneBay", "Drones"}};
  std::vector<std::string> parts;
  for (const domain::SlotGroup& group : GROUPS) {
    // Drones lie in the bay as stacks, so their quantity counts, while a fitted slot counts as
    // one: a stack of five drones adds 5, two equal lasers in two slots add 1 + 1 = 2.
    bool by_quantity = group.prefix == "DroneBay";
    std::vector<NamedCount> entries;
    for (const domain::ZkillItem& item : loss.items) {
      if (!item.slot.starts_with(group.prefix)) continue;
      std::string name = type_label(tables, item.type_id);
      uint64_t amount = by_quantity ? static_cast<uint64_t>(item.quantity) : 1;
      // A search through the few entries, rather than a map, keeps the names in the order they
      // first appear.
      auto same = std::ranges::find(entries, name, &NamedCount::name);
      if (same == entries.end()) entries.push_back({std::move(name), amount});
      else same->count += amount;
    }
    if (!entries.empty()) parts.push_back(counted_names_line(group.label, entries));
  }
  std::vector<std::string> crystals;
  for (const domain::ZkillItem& item : loss.items) {
    if (domain::is_cargo_crystal(tables, item)) crystals.push_back(escape_html(type_label(tables, item.type_id)));
  }
  // Sorted so that std::unique sees equal names side by side. Crystals are listed by name only,
  // without a count.
  std::ranges::sort(crystals);
  crystals.erase(std::unique(crystals.begin(), crystals.end()), crystals.end());
  if (!crystals.empty()) parts.push_back(fmt::format(R"(<span class="muted">Crystals:</span> {})", fmt::join(crystals, ", ")));
  return fmt::format("{}", fmt::join(parts, "<br>"));
}

// Writes eight cells, which must match the eight headings in render_mining_tab and the colspan of
// its empty row.
std::string fit_row(const domain::DogmaTables& tables, const MiningFitRow& row, std::string_view pilot,
                    std::string_view kill_site) {
  std::string yield = row.yield_per_hour > 0 ? fmt::format("{} m&sup3;/h", base::format_grouped_number(row.yield_per_hour, 0))
                                             : std::string("&mdash;");
  std::string hold = row.ore_hold > 0 ? fmt::format("{} m&sup3;", base::format_grouped_number(row.ore_hold, 0)) : "";
  // A ship that doesn't fit says so even when skills are missing too. With a valid fit and 3
  // skills short the cell is bad and gives the count; only a valid fit with none missing is good.
  std::string_view verdict_class = row.fits && row.missing_skills == 0 ? "good" : "bad";
  std::string verdict = !row.fits                ? std::string("doesn't fit")
                        : row.missing_skills > 0 ? base::format_count(row.missing_skills, "skill") + " missing"
                                                 : std::string("can fly");
  return fmt::format(
      R"(<tr><td><b>{}</b><div class="muted small">{} &middot; {}</div></td><td class="num"><b>{}</b></td><td class="num">{}</td><td class="num">{}</td><td class="num">{:.1f} s</td><td class="{}">{}</td><td class="small">{}</td><td class="acts-always">{} <a class="btn sm" href="{}/kill/{}/" target="_blank" rel="noopener">Example loss</a></td></tr>)",
      escape_html(type_label(tables, row.ship_type_id)), base::format_count(row.count, "loss", "losses"),
      base::format_compact_number(row.median_value), yield,
      hold, base::format_grouped_number(row.ehp, 0), row.align, verdict_class, verdict, module_listing(tables, row.example),
      open_in_fittings_form(row.eft, pilot), kill_site, row.example.killmail_id);
}

std::string names_joined(std::span<const std::string_view> names) {
  std::vector<std::string> escaped;
  for (std::string_view name : names) escaped.push_back(escape_html(name));
  return fmt::format("{}", fmt::join(escaped, ", "));
}

// What is still being read and what can't be read now, with the reload that fills the page in
// once the readers get through.
std::string reading_note(const HullReading& reading, const Outages& outages) {
  // With nothing left to read there is no script either, and this is what ends the reloading.
  if (reading.to_read.empty()) return "";
  std::string notes;
  if (!reading.to_read_names.empty()) {
    notes += fmt::format(
        R"(<p class="warnc small">Reading recent losses for {} from zKillboard and CCP; this page refreshes by itself as they arrive (the first time takes a few minutes, after that it's quick).</p>)",
        names_joined(reading.to_read_names));
  }
  // Joins the names unescaped because the finished sentence is escaped as a whole; names_joined
  // here would escape them twice.
  auto unread = [&notes](std::span<const std::string_view> names, std::string_view from, std::string_view why) {
    if (names.empty()) return;
    notes += fmt::format(R"(<p class="bad">{}</p>)",
                         escape_html(fmt::format("Couldn't read recent losses for {}{}: {}", fmt::join(names, ", "), from, why)));
  };
  // The sentence for zKillboard gets its full stop here, while ESI's is used as it comes.
  if (outages.zkillboard) unread(reading.zkillboard_unread_names, " from zKillboard", *outages.zkillboard + ".");
  if (outages.esi) unread(reading.esi_unread_names, "", *outages.esi);
  // Reloads after 15,000 ms, that is 15 seconds, also when all that is left waits for a service
  // that is down.
  return notes + "\n            <script>setTimeout(() => location.reload(), 15000);</script>";
}

}  // namespace

std::string render_mining_tab(const QueryMap& query) {
  auto loaded = dogma_tables(core::universe_db_path());
  if (!loaded) return fmt::format(R"(<p class="bad">{}</p>)", escape_html(loaded.error()));
  const domain::DogmaTables& tables = **loaded;
  domain::MiningChoices choices = load_choices(query);
  std::string form = choices_form(choices);
  auto skills = load_pilot_fit_skills(choices.pilot);
  // The form is built before the skills are loaded, so a pilot whose skills fail still leaves the
  // player a form to choose another one.
  if (!skills) return fmt::format(R"({}<p class="bad">{}</p>)", form, escape_html(skills.error()));

  std::vector<Hull> hulls = mining_hulls(tables, choices.ship_class);
  const Outages outages{zkill_losses_wait_sentence(), core::esi_down_sentence()};
  HullReading reading = read_hulls(tables, hulls, choices.kind, skills->skills, outages);
  // Also while a service is down: the reader's first request after its wait is what finds it back.
  if (!reading.to_read.empty()) start_zkill_losses_reader(reading.to_read);
  std::string note = reading_note(reading, outages);
  std::string kill_site = core::service_base_url(core::Service::ZkbSite);
  std::string rows;
  for (const MiningFitRow& row : reading.rows) rows += fit_row(tables, row, choices.pilot, kill_site);
  // The sentence that there are no such losses appears only once all hulls are read; before that
  // an empty table comes with the note above it.
  if (rows.empty() && reading.to_read.empty()) {
    rows = fmt::format(R"(<tr><td colspan="8" class="muted">No recent losses of these ships were fitted for {}.</td></tr>)",
                       escape_html(base::ascii_lower(domain::mining_kind_row(choices.kind).label)));
  }
  std::string no_fitted;
  if (!reading.no_fitted_names.empty()) {
    no_fitted = fmt::format(R"(<p class="muted small">No recent losses fitted for this kind of mining: {}.</p>)",
                            names_joined(reading.no_fitted_names));
  }
  return fmt::format(
      R"(<section class="panel"><header><h2>Mining fits</h2><span class="sub">what miners fly, by what they mine</span></header><div class="scroll body">{}{}{}<table class="sortable"><thead><tr><th>Ship</th><th class="num">Yield</th><th class="num">Ore hold</th><th class="num">EHP</th><th class="num">Align</th><th>Pilot</th><th>Fit</th><th></th></tr></thead><tbody>{}</tbody></table>{}{}<p class="muted small">Fits come from these ships' recent losses on zKillboard (mining ships are ganked a lot), grouped by identical modules and classed by what they mine: gas harvesters = gas, ice harvesters or ice drones = ice, Mercoxit crystals = Mercoxit, moon crystals = moon ore, other mining lasers, strip miners, and mining drones = ore. Yield is m&sup3; per hour from the modules (with the crystals carried) and any mining drones that were aboard, with the pilot's skills; fleet boosts (Orca/Rorqual/Porpoise bursts), residue and travel time are left out. Ore hold is the ship's mining hold. These are fits people died in: popular, not proven &mdash; check EHP if you mine in high-sec gank spots.</p></div></section>)",
      form, note, "\n        ", rows, no_fitted, "\n        ");
}

}  // namespace brelvix::app
