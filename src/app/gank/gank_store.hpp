// Where the gank watch keeps its settings (`Cfg`, "gank_watch") and its working memory
// (`State`, "gank_watch_state"): the settings table of the app database. A missing or invalid
// document reads as the defaults; a database that can't be read is an error, never the
// defaults, so that nobody acts on or writes over settings and marks it couldn't see.
#pragma once

#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "domain/gank/records.hpp"

namespace brelvix::app {

inline constexpr std::string_view GANK_CFG_KEY = "gank_watch";
inline constexpr std::string_view GANK_STATE_KEY = "gank_watch_state";

// "Couldn't read the gank watch settings: {error}" when the database can't be read.
std::expected<domain::Cfg, std::string> load_gank_cfg();
// "Couldn't read the gank watch state: {error}" when the database can't be read. An invalid
// document keeps its `applied` when that member reads by itself.
std::expected<domain::State, std::string> load_gank_state();

std::expected<void, std::string> save_gank_cfg(const domain::Cfg& cfg);

// The stored settings changed in one read, change and write, so two quick posts never lose
// one another; an invalid document is changed from the defaults. Returns them as stored; a
// change that refuses stores nothing and gives its error.
using GankCfgChange = std::function<std::expected<void, std::string>(domain::Cfg&)>;
std::expected<domain::Cfg, std::string> update_gank_cfg(const GankCfgChange& change);

// Every writer of `State` holds it around its read, change and store, never across a request.
std::mutex& gank_state_lock();

// Changes only what the writer owns, under `gank_state_lock`, in one transaction: the stored
// State is read afresh, changed and stored. A failed read stores nothing. Returns the State
// as stored.
using GankStateChange = std::function<void(domain::State&)>;
std::expected<domain::State, std::string> update_gank_state(const GankStateChange& change);

}  // namespace brelvix::app
