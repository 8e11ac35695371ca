// The `signatures` table of the app database: the probe-scanner signatures pasted per system,
// kept for three days after their last paste. Each call opens its own connection.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_db.hpp"
#include "domain/chain/probe_scanner.hpp"

namespace brelvix::app {

// Deletes, over all systems, the rows last pasted more than three days before now.
std::expected<size_t, std::string> purge_stale_signatures(const std::filesystem::path& app_db, double now);

// The system's rows by id after a purge, each flagged `missing` when the system's latest
// paste (one of at least two rows) left it out; empty when the table can't be read.
std::vector<domain::Signature> load_system_signatures(const std::filesystem::path& app_db, int64_t system_id,
                                                      double now);
// The same on a connection the caller holds.
std::vector<domain::Signature> load_system_signatures(core::AppDb& db, int64_t system_id, double now);

// Writes a paste's merged rows, each keeping the time it was first seen; the error is the
// database's text, and rows written before it stay.
std::expected<void, std::string> store_pasted_signatures(const std::filesystem::path& app_db, int64_t system_id,
                                                         std::span<const domain::Signature> rows, double now);

// Gives a signature without a code the code `code`; a failure only loses the mark.
void set_code_where_empty(const std::filesystem::path& app_db, int64_t system_id, std::string_view sig_id,
                          std::string_view code);

// False when the system has no such signature (or it can't be counted).
std::expected<bool, std::string> update_signature_code(const std::filesystem::path& app_db, int64_t system_id,
                                                       std::string_view sig_id, std::string_view code);

// Stops at the first failure with the database's text; deletions before it stay.
std::expected<void, std::string> delete_signatures(const std::filesystem::path& app_db, int64_t system_id,
                                                   std::span<const std::string> sig_ids);

}  // namespace brelvix::app
