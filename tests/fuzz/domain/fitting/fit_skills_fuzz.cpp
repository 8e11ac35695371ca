// ESI's skills answer, any text: the skills read, and what the fixture's types then lack.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/fitting/fixture_universe.hpp"
#include "domain/fitting/required_skills.hpp"

using namespace brelvix::domain;

// Uses one answer twice, as the pilot's trained skills and as a source of extra type ids, and
// looks only for crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto tables = brelvix::testing::universe::fitting_universe();
  auto answer = nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (answer.is_discarded()) return 0;
  PilotSkills skills = read_pilot_skills_answer(answer);
  std::vector<int64_t> types;
  for (const auto& [type_id, attrs] : tables.type_attrs) types.push_back(type_id);
  // The answer's own skill ids are looked up as types too, so ids outside the fixture reach the
  // collector, and an id in both is listed twice.
  for (const auto& [skill, level] : skills) types.push_back(skill);
  (void)collect_required_skills(tables, types, skills);
  return 0;
}
