// Where the chain's data lives: the app database, the star map and the live state. The
// programs use the process's own; tests hand in theirs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "app/live/live_state.hpp"
#include "domain/chain/star_map.hpp"

namespace brelvix::app {

struct ChainSources {
  std::filesystem::path app_db;
  // None while the star map isn't loaded yet.
  std::function<std::shared_ptr<const domain::StarMap>()> star_map;
  LiveStateHolder* live = nullptr;
};

// The configured app database, the process's star map and its live state.
ChainSources process_chain_sources();

}  // namespace brelvix::app
