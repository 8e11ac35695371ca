/*
 * Keeps one process-wide settings record, built once on first use and then shared under a
 * reader-writer lock. Loading finds the home folder first, because the `.env` it reads lies there,
 * and lets environment variables win over that file. Readers hold a shared lock for as long as
 * their guard lives, while a reload or a saved access page changes the record under the exclusive
 * lock. Rewriting `.env` is separate from the live record: it works on the file's lines, so
 * comments and unrelated keys survive.
 */
#include "core/config.hpp"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include <fmt/format.h>

#include "base/text.hpp"
#include "core/build_settings.hpp"
#include "platform/atomic_file.hpp"
#include "platform/folders.hpp"
#include "platform/private_files.hpp"

namespace brelvix::core {
namespace {

// Guards the record's fields after creation; the creation itself is guarded by config_once, so
// global_config takes no lock and its callers lock afterwards.
std::shared_mutex config_mutex;
std::unique_ptr<AppConfig> config_record;
std::once_flag config_once;

AppConfig& global_config() {
  // AppConfig::load must not reach config_read or global_config, since that would enter this
  // call_once again from inside itself.
  std::call_once(config_once, [] { config_record = std::make_unique<AppConfig>(AppConfig::load()); });
  return *config_record;
}

std::filesystem::path find_home_dir() {
  if (const char* home = std::getenv("BRELVIX_HOME")) return home;
  return platform::local_app_data_dir() / "Brelvix";
}

// A database and the logs SQLite keeps beside it, as an older version may have left them.
void tighten_database(const std::filesystem::path& path) {
  for (std::string_view suffix : {"", "-wal", "-shm", "-journal"}) {
    (void)platform::tighten_private_file(path.string() + std::string(suffix));
  }
}

enum class ReadState { Missing, Unreadable, Text };

// The file's text; `Unreadable` covers a read failure and text that is not UTF-8.
ReadState read_text_file(const std::filesystem::path& path, std::string& text) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return ReadState::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadState::Unreadable;
  std::ostringstream buffer;
  // An empty file inserts no characters, which sets the fail bit on `buffer` and not on `in`, so
  // it still counts as Text with no content.
  buffer << in.rdbuf();
  if (in.bad()) return ReadState::Unreadable;
  text = buffer.str();
  return base::is_valid_utf8(text) ? ReadState::Text : ReadState::Unreadable;
}

// Lines split at line feeds, a carriage return before each dropped; a last line without a
// line break counts, an empty text has none.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (end == std::string_view::npos) {
      if (!line.empty() || start < text.size()) lines.emplace_back(line);
      break;
    }
    lines.emplace_back(line);
    start = end + 1;
    // "A=1\n" ends here with start 4 equal to the size, giving one line. Without this stop a final
    // line break could count as an extra empty line, and a rewritten `.env` must not grow by one
    // each time.
    if (start == text.size()) break;
  }
  return lines;
}

// The key of a `KEY=value` line, or none for blank, comment and other lines.
std::optional<std::string_view> line_key(std::string_view line) {
  std::string_view trimmed = base::trim(line);
  if (trimmed.empty() || trimmed.front() == '#') return std::nullopt;
  size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return base::trim(trimmed.substr(0, eq));
}

std::optional<std::string> env_variable(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  // A value that is not UTF-8 counts as absent, so the lookup goes on to the `.env` entry.
  if (!value || !base::is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

// With no shared application in the build there is no default to fall back to, and "unset"
// must not be sent to the sign-in as if it were a client id.
std::string normalize_client_id(std::string_view text) {
  std::string id = normalize_setting(text, SHARED_SSO_CLIENT_ID);
  return base::equals_ignore_ascii_case(id, "unset") ? std::string() : id;
}

}  // namespace

EnvMap read_env_file(const std::filesystem::path& path) {
  std::string text;
  if (read_text_file(path, text) != ReadState::Text) return {};
  return parse_env_text(text);
}

EnvMap parse_env_text(std::string_view text) {
  EnvMap map;
  for (const std::string& raw : split_lines(text)) {
    std::string_view line = base::trim(raw);
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = base::trim(line.substr(0, eq));
    std::string_view value = base::trim(line.substr(eq + 1));
    // Other keys are dropped, so the BRELVIX_ variables work only from the real environment, not
    // from `.env`.
    if (!key.starts_with("EVE_")) continue;
    // Strips one matching pair of quotes, keeping any spaces inside them. The size check stops a
    // lone quote from matching itself, and a value of just two quotes becomes empty.
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"')) {
      value = value.substr(1, value.size() - 2);
    }
    map.insert_or_assign(std::string(key), std::string(value));
  }
  return map;
}

std::optional<std::string> config_lookup_setting(const EnvMap& env_file, std::string_view name) {
  if (auto value = env_variable(name)) return value;
  if (auto it = env_file.find(name); it != env_file.end()) return it->second;
  return std::nullopt;
}

// The fallback replaces an empty text or "unset" in any letter case, unless it is blank itself.
// For example " Unset " with fallback "abc" gives "abc", but with no fallback gives "Unset".
std::string normalize_setting(std::string_view text, std::optional<std::string_view> fallback) {
  std::string_view trimmed = base::trim(text);
  if (fallback && (trimmed.empty() || base::equals_ignore_ascii_case(trimmed, "unset"))) {
    std::string_view trimmed_fallback = base::trim(*fallback);
    if (!trimmed_fallback.empty()) return std::string(trimmed_fallback);
  }
  return std::string(trimmed);
}

AppConfig AppConfig::load() {
  AppConfig config;
  config.home_dir = find_home_dir();
  (void)platform::create_private_folder(config.home_dir);
  EnvMap env_file = read_env_file(config.home_dir / ".env");
  config.data_dir = config.home_dir / "data";
  // The data folder holds the wallet, the tokens and the jump history, whatever the home is.
  (void)platform::make_private_folder(config.data_dir);
  config.contact = normalize_setting(config_lookup_setting(env_file, "EVE_CONTACT").value_or(""), std::nullopt);
  // An empty contact is stored as "unset", which contact_missing_message treats the same as empty.
  if (config.contact.empty()) config.contact = "unset";
  config.client_id = normalize_client_id(config_lookup_setting(env_file, "EVE_CLIENT_ID").value_or(""));
  config.callback_url =
      config_lookup_setting(env_file, "EVE_CALLBACK_URL").value_or(std::string(DEFAULT_CALLBACK_URL));
  config.db_path = config.data_dir / "brelvix.db";
  config.characters_path = config.data_dir / "characters.json";
  config.cache_path = config.data_dir / "static_cache.db";
  config.universe_path = config.data_dir / "universe.db";
  for (const std::filesystem::path& database : {config.db_path, config.cache_path, config.universe_path}) {
    tighten_database(database);
  }
  return config;
}

ConfigGuard config_read() {
  AppConfig& config = global_config();
  // The guard refers to the live record and copies nothing. A thread holding one must not call
  // config_reload or config_apply_access_settings, which would wait for its own shared lock.
  return ConfigGuard(std::shared_lock(config_mutex), config);
}

void config_reload() {
  AppConfig& config = global_config();
  // The file work happens before the exclusive lock is taken, so readers wait only for the move.
  AppConfig fresh = AppConfig::load();
  std::unique_lock lock(config_mutex);
  // Assigns into the existing object instead of replacing the pointer, so references from
  // global_config stay valid.
  config = std::move(fresh);
}

// Changes the three sign-in fields in memory only; the paths stay and nothing is written to disk.
void config_apply_access_settings(std::string_view client_id, std::string_view contact,
                                  std::string_view callback_url) {
  AppConfig& config = global_config();
  std::unique_lock lock(config_mutex);
  config.client_id = normalize_client_id(client_id);
  config.contact = normalize_setting(contact, std::nullopt);
  config.callback_url = std::string(callback_url);
}

std::expected<void, std::string> write_env_file(const std::filesystem::path& path,
                                                const std::vector<std::pair<std::string, std::string>>& pairs) {
  // Every pair is checked before the file is touched, so a refusal leaves it as it was. A line
  // break in a value would otherwise start a new line that could be read as another setting.
  for (const auto& [key, value] : pairs) {
    if (base::has_line_break(key)) return std::unexpected(std::string("an env key must not contain a line break"));
    if (base::has_line_break(value)) return std::unexpected(fmt::format("{} must not contain a line break", key));
  }
  std::string text;
  ReadState state = read_text_file(path, text);
  // Refuse rather than drop lines we could not read.
  if (state == ReadState::Unreadable) {
    return std::unexpected(fmt::format("Couldn't read {}: it is not readable UTF-8 text.", path.string()));
  }
  // A missing file leaves `text` empty, so the result then holds just the given pairs.
  std::vector<std::string> lines = split_lines(text);
  for (const auto& [key, value] : pairs) {
    std::string line = key + "=" + value;
    bool replaced = false;
    for (std::string& existing : lines) {
      // Keys compare trimmed, so "EVE_CONTACT = a" matches EVE_CONTACT and the whole line is
      // replaced. Blank and comment lines yield none, which never equals a key.
      if (line_key(existing) == std::optional<std::string_view>(key)) {
        existing = line;
        replaced = true;
        break;
      }
    }
    if (!replaced) lines.push_back(line);
  }
  std::error_code error;
  // A bare file name has an empty parent path, for which there is no folder to create.
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return std::unexpected(error.message());
  }
  std::string out;
  // Each line gets a plain line feed, so a file with carriage returns comes out without them.
  for (const std::string& line : lines) out += line + "\n";
  return platform::replace_file(path, out, 0600);
}

std::optional<std::string_view> find_line_break(std::string_view text) {
  // The view points at a string literal, so it stays valid after `text` is gone.
  if (base::has_line_break(text)) return "must not contain a line break";
  return std::nullopt;
}

std::optional<std::string_view> contact_missing_message(std::string_view contact) {
  std::string_view trimmed = base::trim(contact);
  if (trimmed.empty() || base::equals_ignore_ascii_case(trimmed, "unset")) return CONTACT_MISSING_MESSAGE;
  return std::nullopt;
}

std::string default_user_agent() {
  return fmt::format("brelvix/{} (+{}; companion dashboard for EVE Online pilots)", PROGRAM_VERSION,
                     PRODUCT_SITE_URL);
}

// The temporary guard lives until the new path is built, so the home folder is read under the
// lock.
std::filesystem::path env_file_path() { return config_read()->home_dir / ".env"; }

}  // namespace brelvix::core
