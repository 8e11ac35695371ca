// Where the system keeps its files and which sign-in application it uses: the process-wide
// AppConfig, built on first use from the environment and the home folder's `.env`, read by
// every subsystem through `config_read`. Saving the EVE access page rewrites `.env` with
// `write_env_file` and updates the live record with `config_apply_access_settings`.
#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelvix::core {

inline constexpr std::string_view DEFAULT_CALLBACK_URL = "http://localhost:8765/callback";
inline constexpr std::string_view CONTACT_MISSING_MESSAGE =
    "EVE_CONTACT is unset. Open /access and save a contact email or URL.";

struct AppConfig {
  std::string contact;
  std::string client_id;
  std::string callback_url;
  std::filesystem::path home_dir;
  std::filesystem::path data_dir;
  std::filesystem::path db_path;
  std::filesystem::path characters_path;
  std::filesystem::path cache_path;
  std::filesystem::path universe_path;

  // Finds the home folder, creates it and its private data folder (tightening the folder and
  // the databases in it when an older version left them open to others), reads the settings.
  // Never fails.
  static AppConfig load();
};

// Shared read access to the global record; the lock goes with the guard.
class ConfigGuard {
 public:
  ConfigGuard(std::shared_lock<std::shared_mutex> lock, const AppConfig& config)
      : lock_(std::move(lock)), config_(config) {}
  const AppConfig* operator->() const { return &config_; }
  const AppConfig& operator*() const { return config_; }

 private:
  std::shared_lock<std::shared_mutex> lock_;
  const AppConfig& config_;
};

ConfigGuard config_read();

// Builds the record again from the environment; for tests, which change the home folder.
void config_reload();

using EnvMap = std::map<std::string, std::string, std::less<>>;

// The `EVE_` keys of a `.env` text, and of the file (none when it is missing or unreadable).
EnvMap parse_env_text(std::string_view text);
EnvMap read_env_file(const std::filesystem::path& path);

// The environment variable when present (even empty), else the `.env` entry, else none.
std::optional<std::string> config_lookup_setting(const EnvMap& env_file, std::string_view name);

std::string normalize_setting(std::string_view text, std::optional<std::string_view> fallback);

void config_apply_access_settings(std::string_view client_id, std::string_view contact,
                                  std::string_view callback_url);

// Rewrites `.env` in place of each key's first line (appending new keys), through a
// temporary file and a rename, mode 0600. The error is a sentence for the player.
std::expected<void, std::string> write_env_file(const std::filesystem::path& path,
                                                const std::vector<std::pair<std::string, std::string>>& pairs);

std::optional<std::string_view> find_line_break(std::string_view text);

std::optional<std::string_view> contact_missing_message(std::string_view contact);

std::string default_user_agent();

// The home folder's `.env`.
std::filesystem::path env_file_path();

}  // namespace brelvix::core
