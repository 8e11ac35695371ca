/*
 * Parses a paste just to count its rows, refuses it when there are none, and otherwise stores the
 * raw text under the system with the current time.
 */
#include "app/chain/dscan_save.hpp"

#include <fmt/format.h>

#include "app/live/dscan_store.hpp"
#include "base/format.hpp"
#include "domain/gank/dscan_reader.hpp"

namespace brelvix::app {

std::expected<std::string, std::string> save_dscan(const ChainSources& sources, int64_t system_id,
                                                   std::string_view text) {
  size_t rows = domain::parse_dscan_text(text).size();
  if (rows == 0) {
    return std::unexpected(std::string("That isn't a D-scan: in game, select all in the D-scan window and copy."));
  }
  // The text goes in unparsed; the rows counted above serve the check and the note.
  if (auto stored = store_dscan(sources.app_db, system_id, text, base::unix_now()); !stored) {
    return std::unexpected(stored.error());
  }
  return fmt::format("D-scan saved: {}.", base::format_count(static_cast<int64_t>(rows), "object"));
}

}  // namespace brelvix::app
