// The slot plan: every manufacturing slot of the chosen pilots filled with what earns most,
// given what the market hub absorbs of each product. A greedy gives each free slot the job
// worth most, in four passes from the items that fit the player's filters to those that only
// fill a slot that would sit idle; then each job gets its blueprint and the runs that keep
// its slot busy for the time away. Worked out afresh for every view; nothing is stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/industry/industry_scan_result.hpp"
#include "domain/industry/slot_settings.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {

// How an item fits the filters; its number is the pass that offers it.
enum class SlotClass { Fits = 0, MostlyOre = 1, OutsideMaterials = 2, UnderMargin = 3 };

struct SlotCandidate {
  bool limited = false;  // only copies of its blueprint are held
  uint64_t max_jobs = 0;  // read only when limited
  double value_per_unit = 0;  // ISK of profit a unit
  double daily_cap = 0;  // units a day the plan may make in all
};

// Units a day one slot of a pilot makes of a candidate; a candidate's pilots in index order.
struct SlotYield {
  size_t pilot = 0;
  double units_per_day = 0;
};
using SlotYields = std::vector<std::vector<SlotYield>>;  // by candidate

struct SlotAssignment {
  size_t candidate = 0;
  size_t pilot = 0;
  double units_per_day = 0;
  double isk_per_day = 0;
};

// The greedy: each round gives one free slot the open job worth most (the first of equals),
// to the pilot within 95 % of that value who can build the fewest candidates (the lowest index
// of equals). `free_slots` is indexed by pilot.
std::vector<SlotAssignment> plan_slot_assignments(std::span<const SlotCandidate> candidates,
                                                  std::span<const uint64_t> free_slots, const SlotYields& yields);

struct PilotSlotStatus {
  uint64_t free = 0;  // slots with no running job
  std::vector<std::string> finishing;  // end dates of the running jobs, ascending
};

// End dates and `now` are ISO 8601 texts in UTC, compared as text; an end equal to now has ended.
PilotSlotStatus pilot_slot_status(uint64_t slots, std::span<const std::string> end_dates, std::string_view now);

struct SlotItem {
  const CostedItem* item = nullptr;
  SlotClass slot_class = SlotClass::Fits;
};

struct SlotBlueprint {
  enum class Source { Original, Copy, Bought };
  Source source = Source::Bought;
  std::string owner;  // of an own blueprint
  int64_t runs_left = 0;  // of a copy
  double price = 0;  // of a bought one
  bool another = false;  // an earlier job on the page bought one for the same item
};

struct SlotJob {
  SlotAssignment assignment;  // its candidate is a plan-item index
  SlotBlueprint blueprint;
  int64_t runs = 1;
  double job_seconds = 0;  // all runs
  double materials_a_day = 0;  // ISK
};

struct SlotPlan {
  std::vector<const IndustryPilot*> pilots;  // scan order; a pilot index is a position here
  std::vector<uint64_t> slots;  // by plan pilot
  std::vector<SlotItem> items;  // scan order; a candidate index is a position here
  std::vector<SlotAssignment> assignments;  // in the order made
  std::vector<SlotJob> jobs;  // plan pilots in order, each pilot's assignments in plan order
};

// Industry trained and not skipped.
bool is_slot_pilot(const IndustryPilot& pilot, const SkillIds& skill_ids, const SlotSettings& settings);
std::vector<uint64_t> collect_pilot_slot_counts(std::span<const IndustryPilot* const> pilots,
                                                const SkillIds& skill_ids);
SlotCandidate slot_candidate_from_item(const CostedItem& item, double share);

SlotPlan build_slot_plan(const IndustryScanResult& result, const SlotSettings& settings, double share,
                         const TextSet& hidden);

}  // namespace brelvix::domain
