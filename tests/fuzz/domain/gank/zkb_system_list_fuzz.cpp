// A zKillboard system list and killmails of any shape: the list reader keeps positive ids once
// each, newest first; a killmail's parties read alike through nlohmann and simdjson; and the
// system killer summary over them counts each kept killmail's groups within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "domain/gank/system_killers.hpp"
#include "domain/gank/zkb_kill_refs.hpp"

using namespace brelvix::domain;

namespace {

bool same(const std::optional<KillmailParties>& a, const std::optional<KillmailParties>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->time == b->time && a->attacker_groups == b->attacker_groups && a->victim_group == b->victim_group &&
         a->victim_ship_type_id == b->victim_ship_type_id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (list.is_discarded()) return 0;

  std::vector<ZkbKillRef> refs = read_zkb_kill_refs(list);
  std::set<int64_t> ids;
  for (size_t i = 0; i < refs.size(); ++i) {
    if (refs[i].killmail_id < 1 || !ids.insert(refs[i].killmail_id).second) std::abort();
    if (i > 0 && refs[i - 1].killmail_id <= refs[i].killmail_id) std::abort();
  }

  // Each element is also read as a killmail, as ESI's answer would be.
  std::vector<nlohmann::json> killmails;
  if (list.is_array()) {
    for (const nlohmann::json& element : list) killmails.push_back(element);
  } else {
    killmails.push_back(list);
  }
  simdjson::dom::parser parser;
  SystemKillerTally tally("2026-01-01T00:00:00Z", [](int64_t type) { return type % 2 == 0; });
  uint64_t counted = 0;
  for (const nlohmann::json& killmail : killmails) {
    std::string body = killmail.dump();
    simdjson::dom::element element;
    if (parser.parse(body).get(element) != simdjson::SUCCESS) continue;
    std::optional<KillmailParties> parties = read_killmail_parties(killmail);
    if (!same(parties, read_killmail_parties(element))) std::abort();
    if (!parties) continue;
    tally.add(*parties);
    if (parties->time >= "2026-01-01T00:00:00Z") counted += parties->attacker_groups.size() + 1;
  }
  uint64_t sum = 0;
  for (const SystemKillerRow& row : tally.ranked()) {
    if (row.structures_lost > row.losses) std::abort();
    sum += row.kills + row.losses;
  }
  if (sum > counted) std::abort();
  auto summary = summarize_system_killers(killmails, "2026-01-01T00:00:00Z", [](int64_t type) { return type % 2 == 0; });
  if (summary.size() != tally.ranked().size()) std::abort();
  return 0;
}
