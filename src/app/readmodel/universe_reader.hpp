// How the read model reaches the universe database: read-only, never creating the file, a
// connection lent for the call; and the row loop of its list queries, which passes over rows that
// can't be read and ends quietly at a failing step.
#pragma once

#include <memory>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "core/sqlite_pool.hpp"

namespace brelvix::app {

// Null when the file is missing or can't be opened.
core::PooledDatabase open_universe_reader();

// Calls `row` for each row until the rows end or a step fails.
template <class OnRow>
void for_each_row(SQLite::Statement& query, OnRow&& row) {
  try {
    while (query.executeStep()) row(query);
  } catch (const std::exception&) {
  }
}

}  // namespace brelvix::app
