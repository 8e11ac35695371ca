/*
 * Small steps around the costing that choose a home station, shorten job times, rank pilots and
 * list stock for reprocessing, and tidy ids and notes. Both reprocessing functions compare pilots
 * by the same after-tax yield from reprocess_yield_and_tax and pass over pilots without skills.
 * apply_time_factor and remove_consecutive_repeats change their argument in place; the others
 * return new values.
 */
#include "domain/industry/scan_steps.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "domain/industry/skill_effects.hpp"

namespace brelvix::domain {
namespace {

// Reprocessors are ranked by what they get out of the commonest ore.
constexpr ReprocessedItem SIMPLE_ORE{.ore = true, .processing_skill = "Simple Ore Processing"};

// The share of the output left after tax: a yield of 0.5 at a tax of 0.05 nets 0.475.
double net_yield(const ReprocessingTerms& terms) { return terms.yield * (1 - terms.tax); }

}  // namespace

int64_t pick_home_station(int64_t configured_home, std::span<const PilotJob> jobs, int64_t market_hub_station) {
  if (configured_home >= 1) return configured_home;
  // Points into the caller's jobs. It stays null when no manufacturing job ran in an NPC station,
  // and the market hub is used then. Of jobs with equal end dates the first one wins.
  const PilotJob* latest = nullptr;
  for (const PilotJob& job : jobs) {
    if (job.activity_id != 1 || job.facility_id < FIRST_NPC_STATION_ID || job.facility_id > LAST_NPC_STATION_ID) {
      continue;
    }
    // ESI's date texts sort by time.
    if (!latest || job.end_date > latest->end_date) latest = &job;
  }
  return latest ? latest->facility_id : market_hub_station;
}

void apply_time_factor(BlueprintMap& blueprints, double time_factor) {
  // A factor of 1 or more, or one that is not a number, leaves the times alone. The change is made
  // in place, so a second call shortens them again: at 0.8, 1,000 seconds become 800 and then 640.
  if (!(time_factor < 1)) return;
  for (auto& [id, blueprint] : blueprints) {
    blueprint.time = base::saturating_i64(std::round(static_cast<double>(blueprint.time) * time_factor));
  }
}

std::vector<Reprocessor> rank_reprocessors(std::span<const IndustryPilot> pilots, const ReprocessingPlace& place) {
  // The net yield serves only as the sort key and is left out of the returned entries, which carry
  // yield and tax separately.
  struct Ranked {
    Reprocessor reprocessor;
    double net;
  };
  std::vector<Ranked> ranked;
  for (const IndustryPilot& pilot : pilots) {
    if (pilot.skills.empty()) continue;
    ReprocessingTerms terms = reprocess_yield_and_tax(place, pilot, SIMPLE_ORE);
    ranked.push_back({{.name = pilot.name,
                       .yield = terms.yield,
                       .tax = terms.tax,
                       .reprocessing = pilot.skill_level(place.skill_ids, "Reprocessing"),
                       .reprocessing_efficiency = pilot.skill_level(place.skill_ids, "Reprocessing Efficiency")},
                      net_yield(terms)});
  }
  std::ranges::stable_sort(ranked, [](const Ranked& a, const Ranked& b) { return a.net > b.net; });
  std::vector<Reprocessor> reprocessors;
  reprocessors.reserve(ranked.size());
  for (Ranked& entry : ranked) reprocessors.push_back(std::move(entry.reprocessor));
  return reprocessors;
}

std::vector<HomeReprocessable> list_home_reprocessables(const LocationStock& home_hangar, const ReprocessMap& reprocess,
                                                        const TypeInfoMap& types, std::span<const IndustryPilot> pilots,
                                                        const ReprocessingPlace& place) {
  std::vector<HomeReprocessable> found;
  for (const auto& [type_id, quantity] : home_hangar) {
    auto outputs = reprocess.find(type_id);
    if (outputs == reprocess.end()) continue;
    auto row = types.find(type_id);
    // Without a type row the item is still listed, with the default kind for its yield and a
    // portion of 0.
    ReprocessedItem kind;
    if (row != types.end()) kind = reprocessed_item(row->second.category_name, row->second.group_name);
    HomeReprocessable item;
    item.outputs = outputs->second;
    item.type_id = type_id;
    item.quantity = quantity;
    item.portion = row == types.end() ? 0 : row->second.portion;
    for (const IndustryPilot& pilot : pilots) {
      if (pilot.skills.empty()) continue;
      double net = net_yield(reprocess_yield_and_tax(place, pilot, kind));
      // Being strictly greater, this keeps the earlier pilot on a tie. When no pilot beats the
      // starting value, best_pilot keeps its default.
      if (net > item.best_net_yield) {
        item.best_pilot = pilot.name;
        item.best_net_yield = net;
      }
    }
    found.push_back(std::move(item));
  }
  // The hangar map has no order of its own.
  std::ranges::sort(found, [](const HomeReprocessable& a, const HomeReprocessable& b) {
    // The type id settles equal quantities, so the same hangar gives the same list on each scan.
    if (a.quantity != b.quantity) return a.quantity > b.quantity;
    return a.type_id < b.type_id;
  });
  return found;
}

std::vector<int64_t> structures_of_other_jobs(std::span<const PilotJob> jobs) {
  std::vector<int64_t> ids;
  for (const PilotJob& job : jobs) {
    if (job.activity_id != 1 && job.facility_id > FIRST_STRUCTURE_ID) ids.push_back(job.facility_id);
  }
  // unique drops only neighbouring repeats, so equal ids have to be brought together first.
  std::ranges::sort(ids);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// The notes are not sorted, so their order holds and a repeat further on survives: A, A, B, A
// becomes A, B, A.
void remove_consecutive_repeats(std::vector<std::string>& notes) {
  notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
}

}  // namespace brelvix::domain
