#include "domain/pi/colony_answers.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr int64_t TOP_SKILL_LEVEL = 5;

// The extractor's units an hour while it runs: an expiry text that sorts after now (so a
// missing one never runs) and a whole cycle time above 0.
void add_running_extractor(const json& pin, const json& details, std::string_view now_utc,
                           ExtractionRates& rates) {
  const std::string* expiry = json_text(pin, "expiry_time");
  std::string_view expires = expiry ? std::string_view(*expiry) : std::string_view();
  std::optional<int64_t> cycle = json_integer(details, "cycle_time");
  if (!(expires > now_utc) || cycle.value_or(0) <= 0) return;
  double per_cycle = static_cast<double>(json_i64(details, "qty_per_cycle"));
  rates[json_i64(details, "product_type_id")] += per_cycle * 3600 / static_cast<double>(*cycle);
}

}  // namespace

std::vector<ColonyEntry> read_colony_list(const json& body) {
  std::vector<ColonyEntry> colonies;
  if (!body.is_array()) return colonies;
  for (const json& entry : body) {
    colonies.push_back({json_i64(entry, "solar_system_id"), json_i64(entry, "planet_id")});
  }
  return colonies;
}

ColonyLayout read_colony_layout(const json& body, std::string_view now_utc) {
  ColonyLayout layout;
  const json* pins = json_member(body, "pins");
  if (!pins || !pins->is_array()) return layout;
  for (const json& pin : *pins) {
    if (auto schematic = json_integer(pin, "schematic_id"); schematic && *schematic > 0) {
      layout.factory_schematics.push_back(*schematic);
    }
    if (const json* details = json_member(pin, "extractor_details")) {
      add_running_extractor(pin, *details, now_utc, layout.extraction);
    }
  }
  return layout;
}

uint32_t trained_skill_level(const json& body, int64_t skill_id) {
  if (skill_id == 0) return 0;
  const json* skills = json_member(body, "skills");
  if (!skills || !skills->is_array()) return 0;
  for (const json& skill : *skills) {
    if (json_i64(skill, "skill_id") != skill_id) continue;
    return static_cast<uint32_t>(std::clamp<int64_t>(json_i64(skill, "trained_skill_level"), 0,
                                                     TOP_SKILL_LEVEL));
  }
  return 0;
}

}  // namespace brelvix::domain
