// zKillboard's kill lists (a system's, a pilot's, the API's in general) name each killmail by its
// id and hash only, with zKillboard's own figures under "zkb"; the killmail itself comes from
// ESI. This reads those two out of a list. Pure.
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/zkb_kill_ref.hpp"

namespace brelvix::domain {

// The entries with a positive integer "killmail_id" and a "zkb" object holding a text "hash",
// newest first (by id, descending), each id once; nothing for anything but an array.
std::vector<ZkbKillRef> read_zkb_kill_refs(const nlohmann::json& list);

}  // namespace brelvix::domain
