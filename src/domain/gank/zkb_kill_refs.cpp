#include "domain/gank/zkb_kill_refs.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {

std::vector<ZkbKillRef> read_zkb_kill_refs(const nlohmann::json& list) {
  std::vector<ZkbKillRef> refs;
  if (!list.is_array()) return refs;
  for (const nlohmann::json& entry : list) {
    std::optional<int64_t> id = json_integer(entry, "killmail_id");
    const nlohmann::json* zkb = json_member(entry, "zkb");
    const std::string* hash = zkb ? json_text(*zkb, "hash") : nullptr;
    if (!id || *id < 1 || !hash) continue;
    refs.push_back({*id, *hash});
  }
  // Killmail ids grow with time, so the greatest is the newest.
  std::ranges::stable_sort(refs, [](const ZkbKillRef& x, const ZkbKillRef& y) { return x.killmail_id > y.killmail_id; });
  auto repeated = std::ranges::unique(refs, {}, &ZkbKillRef::killmail_id);
  refs.erase(repeated.begin(), repeated.end());
  return refs;
}

}  // namespace brelvix::domain
