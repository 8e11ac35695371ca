/*
 * Sorts the entries by zKillboard's labels first, so that a killmail is looked up just for those
 * that may be ganks, then runs the full test on entry and killmail together. Each killmail is
 * parsed before the next lookup, since its element is valid only until then.
 */
#include "domain/gank/api_page_ganks.hpp"

#include <simdjson.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "domain/gank/feed_reading.hpp"
#include "domain/gank/kill_classification.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {

std::expected<ApiPageGanks, std::string> read_api_page_ganks(const nlohmann::json& page, const KillmailSource& killmails) {
  ApiPageGanks read;
  if (!page.is_array()) return read;
  read.entries = page.size();
  for (const nlohmann::json& entry : page) {
    if (!gank_may_be_gank(entry)) continue;
    std::optional<int64_t> id = json_integer(entry, "killmail_id");
    const nlohmann::json* zkb = json_member(entry, "zkb");
    const std::string* hash = zkb ? json_text(*zkb, "hash") : nullptr;
    if (!id || !hash) continue;
    auto killmail = killmails(*id, *hash);
    if (!killmail) return std::unexpected(fmt::format("killmail {}: {}", *id, killmail.error()));
    if (!*killmail) continue;
    std::optional<GankKill> gank = gank_parse_joined_gank(entry, **killmail);
    // The time is rewritten inside *gank, so the check has to come before the move.
    if (gank && gank_normalise_time(gank->time)) read.ganks.push_back(std::move(*gank));
  }
  return read;
}

}  // namespace brelvix::domain
