/*
 * Resolves the trade skills' type ids and pairs them with a pilot's levels. The ids kept in the
 * process are tried first, then the universe database name by name, then one ESI request for the
 * names still missing. The mutex guards only the kept ids and is not held during lookups, so two
 * callers may resolve them at the same time and the later store stands.
 */
#include "app/pilot/trade_skill_levels.hpp"

#include <mutex>
#include <optional>

#include "app/readmodel/universe_file.hpp"
#include "core/esi/universe_lookup.hpp"

namespace brelvix::app {
namespace {

struct KnownIds {
  std::mutex mutex;
  std::optional<UniverseFileIdentity> file;
  TradeSkillIds ids;  // all seven, or empty
};

KnownIds& known_ids() {
  static KnownIds known;
  return known;
}

TradeSkillIds ids_kept_for(const std::optional<UniverseFileIdentity>& file) {
  KnownIds& known = known_ids();
  std::lock_guard lock(known.mutex);
  return file && known.file == file ? known.ids : TradeSkillIds{};
}

void keep_ids(const std::optional<UniverseFileIdentity>& file, const TradeSkillIds& ids) {
  // An incomplete set is still returned to the caller but not kept, so the next call tries the
  // missing names again.
  if (!file || ids.size() != domain::TRADE_SKILLS.size()) return;
  KnownIds& known = known_ids();
  std::lock_guard lock(known.mutex);
  known.file = file;
  known.ids = ids;
}

}  // namespace

TradeSkillIds resolve_trade_skill_ids(const core::EsiClient& client) {
  // Taken before the lookups: if the file is replaced meanwhile, the ids are kept under the old
  // identity and the next call resolves them anew.
  auto file = universe_file_identity();
  TradeSkillIds ids = ids_kept_for(file);
  if (!ids.empty()) return ids;
  nlohmann::json missing = nlohmann::json::array();
  for (std::string_view name : domain::TRADE_SKILLS) {
    if (auto type = core::find_market_type_by_name(name)) {
      ids.emplace(name, type->first);
    } else {
      missing.push_back(name);
    }
  }
  if (!missing.empty()) {
    if (auto answer = client.post_json("/universe/ids", missing); answer && *answer) {
      // `merge` adds only names not yet present, so ids from the database stay.
      ids.merge(trade_skill_ids(**answer));
    }
  }
  keep_ids(file, ids);
  return ids;
}

std::expected<domain::SkillLevels, std::string> trade_skill_levels(const core::EsiClient& client,
                                                                  const SkillLevelMap& skill_levels) {
  TradeSkillIds ids = resolve_trade_skill_ids(client);
  if (ids.empty()) return std::unexpected(std::string(TRADE_SKILLS_UNREADABLE));
  return trade_skill_levels(ids, skill_levels);
}

}  // namespace brelvix::app
