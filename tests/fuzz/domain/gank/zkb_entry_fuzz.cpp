// zKillboard entries and ESI killmails of any shape: classification, the killers summary and
// the contact standings reader must never throw, crash or misread memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>

#include <nlohmann/json.hpp>

#include "domain/gank/contact_sync.hpp"
#include "domain/gank/kill_classification.hpp"
#include "domain/gank/system_killers.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json entry = nlohmann::json::parse(data, data + size, nullptr, false);
  if (entry.is_discarded()) return 0;
  if (auto kill = gank_parse_kill(entry); kill && kill->killmail_id == 0) std::abort();
  gank_is_gank(entry);
  gank_parse_fight(entry);
  gank_parse_concorded(entry);
  gank_parse_attackers(entry);
  std::span<const nlohmann::json> list(&entry, 1);
  if (entry.is_array()) list = entry.get_ref<const nlohmann::json::array_t&>();
  summarize_system_killers(list, "", [](int64_t type_id) { return type_id % 2 == 0; });
  newest_killmail_time(list);
  std::map<int64_t, int32_t> standings;
  collect_tracked_contact_standings(std::span(&entry, 1), {1, 2, 3}, standings);
  return 0;
}
