#include "app/fitting/zkill_losses_fetch.hpp"

#include <simdjson.h>

#include <chrono>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/gank/zkb_access.hpp"
#include "base/clock.hpp"
#include "core/build_settings.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/killmail_fetch.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::app {
namespace {

constexpr double LIST_LIFETIME = 3600;
constexpr std::chrono::seconds READING_BUDGET{25};

using KeptKillmails = std::map<std::string, nlohmann::json>;

// What the reading of both kinds of losses shares: the budget starts once for the call. Without
// a fetch only the killmails kept in the cache are read.
struct KillmailReading {
  const domain::DogmaTables& tables;
  core::KillmailFetch* fetch;
  const KeptKillmails& kept;
  std::chrono::steady_clock::time_point started;
  uint64_t missing = 0;
};

std::optional<domain::ZkillLoss> read_loss(KillmailReading& reading, const nlohmann::json& entry,
                                           const domain::ZkbKillRef& ref) {
  if (!reading.fetch) {
    // A hash of the wrong form names nothing in the cache either.
    if (!core::is_killmail_hash(ref.hash)) return std::nullopt;
    auto kept = reading.kept.find(core::killmail_path(ref.killmail_id, ref.hash));
    if (kept == reading.kept.end()) {
      ++reading.missing;
      return std::nullopt;
    }
    return domain::read_zkill_killmail(entry, kept->second, reading.tables);
  }
  // Past the budget even a kept killmail waits for the next call, so the order stays newest first.
  if (base::clock().monotonic_now() - reading.started > READING_BUDGET) {
    ++reading.missing;
    return std::nullopt;
  }
  auto killmail = reading.fetch->read(ref.killmail_id, ref.hash);
  if (!killmail) {
    // One that met ESI down is still to read; one whose own request failed is left out.
    if (killmail.error().esi_down) ++reading.missing;
    return std::nullopt;
  }
  return domain::read_zkill_killmail(entry, *killmail, reading.tables);
}

std::vector<domain::ZkillLoss> fetch_zkill_killmails(KillmailReading& reading,
                                                     std::span<const nlohmann::json* const> entries) {
  std::vector<domain::ZkillLoss> losses;
  for (const nlohmann::json* entry : entries) {
    auto ref = domain::zkb_kill_ref(*entry);
    if (!ref) continue;
    if (auto loss = read_loss(reading, *entry, *ref)) losses.push_back(std::move(*loss));
  }
  return losses;
}

// The kept killmails of both lists in one read of the cache: a page reads every hull of a
// class this way on each reload.
KeptKillmails kept_killmails(const core::StaticCacheDb& cache,
                             std::initializer_list<std::span<const nlohmann::json* const>> lists) {
  std::vector<std::string> keys;
  for (auto entries : lists) {
    for (const nlohmann::json* entry : entries) {
      auto ref = domain::zkb_kill_ref(*entry);
      if (ref && core::is_killmail_hash(ref->hash)) keys.push_back(core::killmail_path(ref->killmail_id, ref->hash));
    }
  }
  return core::static_get_many(cache, keys);
}

std::string losses_base_url() { return core::service_base_url(core::Service::ZkbApi); }

// The kept list, else zKillboard's (a 404 is an empty list), kept for an hour.
std::expected<nlohmann::json, std::string> losses_list(const core::StaticCacheDb& cache, int64_t hull,
                                                       bool allow_fetch) {
  std::string key = fmt::format("zkill:losses:{}", hull);
  if (auto kept = core::ttl_get(cache, key); kept && *kept) return **kept;
  if (!allow_fetch) return std::unexpected(std::string(LOSSES_NOT_LOADED));
  auto answer = zkb_get_json(fmt::format("{}/losses/shipTypeID/{}/", losses_base_url(), hull));
  if (!answer) return std::unexpected(fmt::format("zKillboard: {}", answer.error()));
  nlohmann::json list = answer->value_or(nlohmann::json::array());
  (void)core::ttl_put(cache, key, list, LIST_LIFETIME);
  return list;
}

}  // namespace

std::optional<std::string> zkill_losses_wait_sentence() {
  return zkb_wait_sentence(zkb_backoff_key(losses_base_url()));
}

std::expected<domain::ZkillLosses, std::string> fetch_zkill_losses(const domain::DogmaTables& tables, int64_t hull,
                                                                   bool allow_fetch) {
  if (hull < 1) return domain::ZkillLosses{};
  const core::StaticCacheDb cache = core::open_static_cache();
  auto list = losses_list(cache, hull, allow_fetch);
  if (!list) return std::unexpected(list.error());
  auto entries = domain::zkb_entries_newest_first(*list);
  auto pvp = domain::zkb_skip_npc_kills(entries, domain::LOSSES_PER_KIND);
  auto pve = domain::zkb_only_npc_kills(entries, domain::LOSSES_PER_KIND);
  std::optional<core::EsiClient> client;
  std::optional<core::KillmailFetch> fetch;
  KeptKillmails kept;
  if (allow_fetch) {
    auto anonymous = core::EsiClient::anonymous();
    if (!anonymous) return std::unexpected(anonymous.error().display_text());
    client.emplace(std::move(*anonymous));
    fetch.emplace(cache, *client);
  } else {
    kept = kept_killmails(cache, {pvp, pve});
  }
  KillmailReading reading{tables, fetch ? &*fetch : nullptr, kept, base::clock().monotonic_now()};
  domain::ZkillLosses losses;
  losses.listed = entries.size();
  losses.pvp = fetch_zkill_killmails(reading, pvp);
  const uint64_t pvp_missing = reading.missing;
  losses.pve = fetch_zkill_killmails(reading, pve);
  losses.missing = reading.missing;
  losses.pve_missing = reading.missing - pvp_missing;
  return losses;
}

}  // namespace brelvix::app
