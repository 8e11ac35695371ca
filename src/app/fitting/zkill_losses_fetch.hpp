// A hull's recent losses: zKillboard's list (kept an hour) and the game's killmail of each of
// the 50 newest of each kind (kept for good), read for at most 25 seconds a call so that a page
// shows at once and fills up on reload. A killmail that met ESI down counts as missing, to be
// read once ESI answers again.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/zkill_losses.hpp"

namespace brelvix::app {

inline constexpr std::string_view LOSSES_NOT_LOADED = "not loaded yet";

// With `allow_fetch` false only the caches are read. A hull id below 1 asks nothing and has no
// losses.
std::expected<domain::ZkillLosses, std::string> fetch_zkill_losses(const domain::DogmaTables& tables, int64_t hull,
                                                                   bool allow_fetch);

// While zKillboard is waited for after a failure, the sentence a list of losses fails with
// ("waiting 60 s before asking again (it was slow or refused)"); none when it may be asked.
std::optional<std::string> zkill_losses_wait_sentence();

}  // namespace brelvix::app
