/*
 * Turns ids into names by passing them down a chain in which each step asks the next for what it
 * couldn't name itself. names_for_ids asks the universe database, then hands the positive ids left
 * over to lookup_names_cached, which sends those without a kept name to resolve_names_in_chunks
 * and stores what comes back. EsiClient::resolve_names adds to its caller's map as answers arrive,
 * so names gathered before a failure survive it. Such a failure ends as a logged warning and a
 * shorter map.
 */
#include "core/esi/name_resolution.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"
#include "core/esi/universe_lookup.hpp"
#include "core/log.hpp"

namespace brelvix::core {
namespace {

constexpr int64_t LARGEST_NAMED_ID = 999'999'999'999;
constexpr std::string_view NAME_KEY_PREFIX = "name:";

std::string name_key(int64_t id) { return fmt::format("{}{}", NAME_KEY_PREFIX, id); }

}  // namespace

void read_names_answer(const nlohmann::json& answer, NameMap& names) {
  if (!answer.is_array()) return;
  for (const nlohmann::json& element : answer) {
    if (!element.is_object()) continue;
    auto id = element.find("id");
    auto name = element.find("name");
    if (id == element.end() || name == element.end() || !name->is_string()) continue;
    // A JSON number above INT64_MAX is held unsigned and would turn negative as int64_t, so
    // 9223372036854775808 is skipped while 9223372036854775807 is taken.
    if (id->is_number_integer() && !(id->is_number_unsigned() && id->get<uint64_t>() > INT64_MAX)) {
      names.insert_or_assign(id->get<int64_t>(), name->get<std::string>());
    }
  }
}

std::expected<void, EsiError> EsiClient::resolve_names(const std::vector<int64_t>& ids, NameMap& names) const {
  auto answer = post_json("/universe/names", nlohmann::json(ids));
  if (answer) {
    if (*answer) read_names_answer(**answer, names);
    return {};
  }
  if (answer.error().status != 404) return std::unexpected(answer.error());
  // ESI refuses the whole list for one id it can't name; halving finds that id.
  if (ids.size() < 2) return {};
  // With four ids of which just the third is unknown, the 404 splits them into two pairs; the
  // first pair resolves, the second splits again, and the third id, alone in its list, is dropped:
  // five requests in all.
  size_t half = ids.size() / 2;
  auto first = resolve_names(std::vector<int64_t>(ids.begin(), ids.begin() + static_cast<ptrdiff_t>(half)), names);
  if (!first) return first;
  return resolve_names(std::vector<int64_t>(ids.begin() + static_cast<ptrdiff_t>(half), ids.end()), names);
}

std::expected<NameMap, PartialNames> resolve_names_in_chunks(const EsiClient& client, std::vector<int64_t> ids) {
  // std::unique removes only equal neighbours, so the sort has to come first.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  NameMap names;
  for (size_t from = 0; from < ids.size(); from += NAMES_PER_REQUEST) {
    size_t to = std::min(ids.size(), from + NAMES_PER_REQUEST);
    std::vector<int64_t> slice(ids.begin() + static_cast<ptrdiff_t>(from), ids.begin() + static_cast<ptrdiff_t>(to));
    if (auto done = client.resolve_names(slice, names); !done) {
      return std::unexpected(PartialNames{done.error(), std::move(names)});
    }
  }
  return names;
}

NameMap lookup_names_cached(const StaticCacheDb& cache, const EsiClient& client, const std::vector<int64_t>& ids) {
  std::vector<int64_t> kept;
  std::vector<std::string> keys;
  for (int64_t id : ids) {
    if (id < 1 || id > LARGEST_NAMED_ID) continue;
    kept.push_back(id);
    keys.push_back(name_key(id));
  }
  NameMap names;
  for (const auto& [key, value] : static_get_many(cache, keys)) {
    auto id = base::parse_i64(std::string_view(key).substr(NAME_KEY_PREFIX.size()));
    // A kept value that isn't a string, such as the null of an unreadable body, leaves its id
    // unnamed; the id is then asked for again and a new name replaces the row.
    if (key.starts_with(NAME_KEY_PREFIX) && id && value.is_string()) names.emplace(*id, value.get<std::string>());
  }
  std::vector<int64_t> missing;
  for (int64_t id : kept) {
    if (!names.contains(id)) missing.push_back(id);
  }
  if (missing.empty()) return names;

  auto resolved = resolve_names_in_chunks(client, std::move(missing));
  NameMap fresh;
  if (resolved) {
    fresh = std::move(*resolved);
  } else {
    log("brelvix_core::cache")->warn("Name lookup stopped early: {}", resolved.error().error.display_text());
    fresh = std::move(resolved.error().names);
  }
  StaticCachePairs rows;
  // Built before the merge below, which moves entries out of fresh.
  for (const auto& [id, name] : fresh) rows.emplace_back(name_key(id), nlohmann::json(name));
  // Names that can't be kept are simply asked for again next time.
  (void)static_put_many(cache, rows);
  names.merge(fresh);
  return names;
}

NameMap names_for_ids(const EsiClient& client, const std::vector<int64_t>& ids) {
  NameMap names = type_names_from_universe(ids);
  std::vector<int64_t> rest;
  for (int64_t id : ids) {
    if (id > 0 && !names.contains(id)) rest.push_back(id);
  }
  if (rest.empty()) return names;
  names.merge(lookup_names_cached(open_static_cache(), client, rest));
  return names;
}

}  // namespace brelvix::core
