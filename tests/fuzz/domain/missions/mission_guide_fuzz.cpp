// The mission guide parser, the title readers and the advice over any bytes; the first line is
// the page title, the rest the wiki text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/missions/mission_advice.hpp"
#include "domain/missions/mission_guide.hpp"
#include "domain/missions/mission_title.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::domain;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t line_end = input.find('\n');
  std::string_view title = input.substr(0, line_end);
  std::string_view wikitext = line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);
  MissionGuide guide = parse_mission_guide(title, wikitext);
  split_variant_title(title);
  for (const MissionPocket& pocket : guide.collect_npc_groups()) {
    for (const NpcGroup& group : pocket.groups) group.ewar_advice();
  }
  for (const std::string& faction : guide.factions) {
    if (auto found = find_mission_faction(faction)) advise_ammo(*found);
  }
  return 0;
}
