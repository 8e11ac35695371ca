#include "app/readmodel/structure_records.hpp"

#include <fmt/format.h>

namespace brelvix::app {
namespace {

constexpr uint16_t NO_DOCKING_ACCESS_STATUS = 403;

// Docking access is the pilot's: another pilot may read the same structure.
std::string refusal_key(int64_t structure_id, const core::EsiClient& client) {
  return fmt::format("structure:refused:{}:{}", structure_id, client.asker());
}

}  // namespace

std::string structure_record_path(int64_t structure_id) { return fmt::format("/universe/structures/{}/", structure_id); }

std::optional<nlohmann::json> read_structure_record(const core::EsiClient& client, const core::StaticCacheDb& cache,
                                                    int64_t structure_id) {
  const std::string path = structure_record_path(structure_id);
  // A record another pilot could read wins over this pilot's refusal.
  if (auto kept = core::static_get(cache, path)) return kept;
  const std::string refusal = refusal_key(structure_id, client);
  if (auto refused = core::ttl_get(cache, refusal); refused && *refused) return std::nullopt;
  auto record = core::static_get_or_fetch(cache, client, path);
  if (record) return std::move(*record);
  if (record.error().status == NO_DOCKING_ACCESS_STATUS) {
    (void)core::ttl_put(cache, refusal, true, STRUCTURE_REFUSAL_SECONDS);
  }
  return std::nullopt;
}

}  // namespace brelvix::app
