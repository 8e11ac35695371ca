// The command bodies of the console program. Each writes its result to `out` and its error
// to `err` and returns the exit code.
#pragma once

#include <expected>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/pilots/character_store.hpp"

namespace brelvix::cli {

int cli_serve(std::ostream& out, std::ostream& err);
int cli_stop(std::ostream& out, std::ostream& err);
int cli_scopes(std::ostream& out);
int cli_jobs(std::ostream& out);
int cli_screens(std::ostream& out);

// "http://127.0.0.1:{port}/?k={token}"
std::string cli_dashboard_url();

std::vector<std::string> cli_job_names();

// Brings the star map up to date (downloads even a current build when forced).
int cli_sde(bool force, std::ostream& out, std::ostream& err);

// The stored pilots as a table with the state of their tokens.
int cli_list_characters(std::ostream& out, std::ostream& err);
// Gives the pilot found by id or name an account label, a role or the main flag.
int cli_set_character(std::string_view who, std::optional<std::string> account, std::optional<std::string> role,
                      bool main, std::ostream& out, std::ostream& err);
// Signs a pilot in through the browser and the loopback callback.
int cli_login(std::string_view account, std::ostream& out, std::ostream& err);

// Reads an ESI path as "public", "all", "main", "@label" or one pilot and prints the answer as
// indented JSON; when a pilot fails, the whole document goes to `err`.
int cli_get(std::string_view who, std::string_view path, const std::vector<std::pair<std::string, std::string>>& params,
            bool one_page, std::ostream& out, std::ostream& err);
// "Tranquility: {} players online, server version {}"
int cli_status(std::ostream& out, std::ostream& err);

// One pilot by id, then by exact name ignoring case, then by a unique name prefix.
std::expected<core::Character, core::StoreError> cli_select_character(const core::CharacterStore& store,
                                                                      std::string_view query);

// "sign": the signature of the release archive as 128 hex digits, checked against this build's
// release public key; "keygen": writes a new seed to `path` (never over anything) and gives the
// public key.
std::expected<std::string, std::string> cli_sign_release(const std::string& version, const std::string& archive_path);
std::expected<std::string, std::string> cli_keygen(const std::string& path);

}  // namespace brelvix::cli
