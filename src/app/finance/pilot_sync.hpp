// How the finance and mining syncs run: one run at a time whichever caller starts it, each
// stored pilot worked through in store order with a failing one noted as "{name}: {error}",
// and the run's notes logged and kept for the screens.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/finance/sync_notes.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::app {

using PilotFilter = std::function<bool(const core::Character&)>;
using PilotWork = std::function<std::expected<void, std::string>(const core::Character&)>;

// The notes of every pilot that `takes_part` lets in and `work` fails; "Couldn't open the
// character file." when the store can't be read, and then no pilot is worked.
std::expected<std::vector<std::string>, std::string> sync_each_pilot(const PilotFilter& takes_part,
                                                                     const PilotWork& work);

// Runs `run` while holding `lock` (a second caller waits for the first), then logs and keeps
// its notes under `place`.
std::vector<std::string> run_kept_sync(std::mutex& lock, const SyncNotesPlace& place,
                                       const std::function<std::vector<std::string>()>& run);

}  // namespace brelvix::app
