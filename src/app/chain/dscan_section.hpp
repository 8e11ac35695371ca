// The system panel's D-scan section: the saved scans of the system, newest first, each read
// again and summed up (ships by group and on grid, structures, probes and bubbles, drones),
// and the form that saves a new paste.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>

#include "domain/gank/dscan_summary.hpp"

namespace brelvix::app {

// A d-scan row's group and category from the universe's type_info: by type id, else by type
// name; the two statements are prepared once per section.
class DscanTypeLookup {
 public:
  explicit DscanTypeLookup(SQLite::Database* universe);
  std::optional<domain::DscanClass> operator()(const domain::DscanRow& row);

 private:
  std::optional<SQLite::Statement> by_id_;
  std::optional<SQLite::Statement> by_name_;
};

void render_dscan_section(std::string& out, int64_t system_id, const std::filesystem::path& app_db);

}  // namespace brelvix::app
