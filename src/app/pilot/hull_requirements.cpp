/*
 * Resolves hull names to the skills they require, with a process-wide table in front of the
 * universe database and ESI. A call copies out what the table holds, looks up the other hulls,
 * names the skills still without a name and stores the settled results. The table is locked just
 * for the copy and the store, so two calls may look up the same hull at once, and the later store
 * wins.
 */
#include "app/pilot/hull_requirements.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "app/readmodel/universe_file.hpp"
#include "core/esi/static_cache.hpp"
#include "core/esi/universe_lookup.hpp"

namespace brelvix::app {
namespace {

struct HullTable {
  std::mutex mutex;
  std::optional<UniverseFileIdentity> file;
  std::map<std::string, ResolvedHull, std::less<>> hulls;
};

HullTable& hull_table() {
  static HullTable table;
  return table;
}

// What needs no new look at the universe database or the type record.
bool settled(const ResolvedHull& hull) { return hull.status != HullStatus::NotPublished; }

// What the table holds for the file, copied so no lock is held while ESI is read.
std::map<std::string_view, ResolvedHull> kept_hulls(const std::optional<UniverseFileIdentity>& file,
                                                    std::span<const std::string_view> names) {
  // The keys are views of the caller's names, so this map must not outlive them.
  std::map<std::string_view, ResolvedHull> kept;
  HullTable& table = hull_table();
  std::lock_guard lock(table.mutex);
  // Entries filed under another file identity are ignored here; keep_hulls clears them.
  if (!file || table.file != file) return kept;
  for (std::string_view name : names) {
    if (auto found = table.hulls.find(name); found != table.hulls.end()) kept.emplace(name, found->second);
  }
  return kept;
}

void keep_hulls(const std::optional<UniverseFileIdentity>& file, const std::vector<ResolvedHull>& hulls) {
  if (!file) return;
  HullTable& table = hull_table();
  std::lock_guard lock(table.mutex);
  if (table.file != file) {
    table.hulls.clear();
    table.file = file;
  }
  for (const ResolvedHull& hull : hulls) {
    // NotInUniverse is kept too. Assigning over an old entry lets skill names found this time
    // replace a kept hull that lacked them.
    if (settled(hull)) table.hulls.insert_or_assign(hull.name, hull);
  }
}

// A hull known by name, its record read now when it can be.
ResolvedHull look_up_hull(std::string_view name, const core::EsiClient* client, const core::StaticCacheDb& cache) {
  // Starts as NotInUniverse and moves up a status at a time, so each early return leaves the stage
  // reached.
  ResolvedHull hull;
  hull.name = std::string(name);
  auto type = core::find_market_type_by_name(name);
  if (!type) return hull;
  hull.type_id = type->first;
  hull.status = HullStatus::NotPublished;
  if (!client) return hull;
  auto record = core::static_get_or_fetch(cache, *client, "/universe/types/" + std::to_string(hull.type_id));
  if (!record) {
    if (record.error().esi_down) hull.read_error = record.error().display_text();
    return hull;
  }
  hull.status = HullStatus::Known;
  hull.skills = core::dogma_attributes_of_type(*record);
  return hull;
}

// Gathers the unnamed skills of all hulls into a single name request. Skills that stay unnamed are
// shown by id in missing_skills.
void name_the_skills(std::vector<ResolvedHull>& hulls, const core::EsiClient* client) {
  std::vector<int64_t> unnamed;
  for (const ResolvedHull& hull : hulls) {
    for (const auto& [skill, level] : hull.skills) {
      if (!hull.skill_names.contains(skill)) unnamed.push_back(skill);
    }
  }
  if (unnamed.empty() || !client) return;
  core::NameMap names = core::names_for_ids(*client, unnamed);
  for (ResolvedHull& hull : hulls) {
    for (const auto& [skill, level] : hull.skills) {
      if (auto named = names.find(skill); named != names.end()) hull.skill_names.insert_or_assign(skill, named->second);
    }
  }
}

}  // namespace

std::vector<ResolvedHull> resolve_hulls(std::span<const std::string_view> hull_names, const core::EsiClient* client) {
  // Taken once, before the lookups: if the file changes meanwhile, the results are stored under
  // the old identity and the next call passes them over.
  auto file = universe_file_identity();
  auto kept = kept_hulls(file, hull_names);
  std::optional<core::StaticCacheDb> cache;
  std::vector<ResolvedHull> hulls;
  hulls.reserve(hull_names.size());
  for (std::string_view name : hull_names) {
    if (auto found = kept.find(name); found != kept.end()) {
      hulls.push_back(found->second);
      continue;
    }
    // Opened at the first hull the table lacks, so a fully kept list never opens it.
    if (!cache) cache = core::open_static_cache();
    hulls.push_back(look_up_hull(name, client, *cache));
  }
  name_the_skills(hulls, client);
  // Runs after the naming, so that the names are kept as well.
  keep_hulls(file, hulls);
  return hulls;
}

std::optional<std::string> hulls_read_error(std::span<const ResolvedHull> hulls) {
  auto unread = std::ranges::find_if(hulls, [](const ResolvedHull& hull) { return !hull.read_error.empty(); });
  if (unread == hulls.end()) return std::nullopt;
  return unread->read_error;
}

// A skill the pilot lacks counts as level 0. Required 5 with 3 trained gives level 5 and 2 levels
// to train.
std::vector<MissingSkill> missing_skills(const ResolvedHull& hull, const SkillLevelMap& skill_levels) {
  std::vector<MissingSkill> missing;
  for (const auto& [skill, level] : hull.skills) {
    auto found = skill_levels.find(skill);
    int32_t trained = found == skill_levels.end() ? 0 : found->second;
    if (trained >= level) continue;
    auto named = hull.skill_names.find(skill);
    missing.push_back({named == hull.skill_names.end() ? std::to_string(skill) : named->second, level,
                       level - std::max(trained, 0)});
  }
  return missing;
}

}  // namespace brelvix::app
