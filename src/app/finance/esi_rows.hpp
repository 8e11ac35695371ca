// A pilot's whole paged ESI list read into typed rows: each page streams through simdjson into
// its rows and is let go, so a sync holds the rows, never the joined JSON. The lists are read
// once a run, so their pages pass by the ESI memory cache.
#pragma once

#include <expected>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "core/esi/esi_page_rows.hpp"

namespace brelvix::app {

template <class Row>
std::expected<std::vector<Row>, core::EsiError> read_esi_rows(const core::EsiClient& client, std::string_view path,
                                                             core::EsiRowReader<Row> read_row,
                                                             const base::QueryPairs& query = {}) {
  std::vector<Row> rows;
  auto walked = core::stream_esi_rows<Row>(
      client, path, query, read_row,
      [&rows](std::span<Row> page, const core::EsiPageBody&) {
        rows.insert(rows.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
      },
      core::EsiMemoryCache::Skip);
  if (!walked) return std::unexpected(walked.error());
  return rows;
}

}  // namespace brelvix::app
