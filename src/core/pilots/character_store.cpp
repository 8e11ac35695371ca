/*
 * Keeps a private, editable copy of the pilots and writes it back by a three-way merge. Loading
 * takes the file's pilots and a JSON baseline of them, and edits touch only memory. Saving takes
 * the lock file, then the process mutex, reads the file again, merges it with this copy against
 * the baseline and replaces it. Only a successful replacement updates the copy, its baseline and
 * the removed ids, so a failed save can be tried again.
 */
#include "core/pilots/character_store.hpp"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

#include "core/config.hpp"
#include "platform/atomic_file.hpp"

namespace brelvix::core {
namespace {

using Json = nlohmann::json;

// Every load and save of any copy in this process, from the read to the rename.
std::mutex store_lock;

// These four describe one token set and move together; an access token beside another set's expiry
// would be judged by the wrong time.
constexpr const char* TOKEN_KEYS[] = {"refresh_token", "access_token", "expires_at", "needs_relogin"};

bool is_token_key(const std::string& key) {
  return std::ranges::any_of(TOKEN_KEYS, [&](const char* token_key) { return key == token_key; });
}

std::map<int64_t, Json> baseline_of(const PilotMap& pilots) {
  std::map<int64_t, Json> baseline;
  for (const auto& [id, pilot] : pilots) baseline.emplace(id, pilot.to_json());
  return baseline;
}

// The pilot as it goes into the file when this copy changed it: the file's record with the
// fields this copy changed, except that tokens the file holds for longer win.
Json merge_changed(const Json& current, const Json& baseline, const Json& file) {
  // An expiry of 2000 in the file against 1000 here keeps the file's four token keys, even those
  // this copy changed. On equal expiries this copy's changes go in.
  bool file_tokens_newer = file["expires_at"].get<double>() > current["expires_at"].get<double>();
  Json merged = file;
  for (const auto& [key, value] : current.items()) {
    if (file_tokens_newer && is_token_key(key)) continue;
    // Comparing key by key lets edits to different fields both survive: with the account changed
    // here and the role changed in the file, merged has the new account and the new role.
    auto before = baseline.find(key);
    if (before == baseline.end() || *before != value) merged[key] = value;
  }
  return merged;
}

// Used when this copy added a pilot that the file has gained as well. There is no baseline to tell
// changes by, so this copy's fields win, except the token set when the file's expires later.
Json merge_added(const Json& current, const Json& file) {
  Json merged = current;
  if (file["expires_at"].get<double>() > current["expires_at"].get<double>()) {
    for (const char* key : TOKEN_KEYS) merged[key] = file[key];
  }
  return merged;
}

std::expected<void, StoreError> make_parent_folder(const std::filesystem::path& path) {
  if (!path.has_parent_path()) return {};
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return std::unexpected(StoreError::io(ec.message()));
  return {};
}

}  // namespace

// baseline_ is built from the member pilots_, as the parameter has been moved from by then. This
// relies on pilots_ being declared before baseline_.
CharacterStore::CharacterStore(std::filesystem::path path, PilotMap pilots)
    : file_path_(std::move(path)), pilots_(std::move(pilots)), baseline_(baseline_of(pilots_)) {}

std::expected<CharacterStore, StoreError> CharacterStore::load(const std::filesystem::path& path) {
  std::lock_guard lock(store_lock);
  auto pilots = read_character_file(path);
  if (!pilots) return std::unexpected(pilots.error());
  return CharacterStore(path, std::move(*pilots));
}

std::vector<Character> CharacterStore::list() const {
  std::vector<Character> pilots;
  for (const auto& [id, pilot] : pilots_) pilots.push_back(pilot);
  // The pilots arrive in ascending id order from the map, and the stable sort keeps that order
  // where main flag, account and name are equal.
  std::ranges::stable_sort(pilots, [](const Character& a, const Character& b) {
    if (a.main != b.main) return a.main;
    if (a.account != b.account) return a.account < b.account;
    return a.name < b.name;
  });
  return pilots;
}

std::optional<Character> CharacterStore::get(int64_t character_id) const {
  auto found = pilots_.find(character_id);
  if (found == pilots_.end()) return std::nullopt;
  return found->second;
}

Character CharacterStore::upsert(Character pilot) {
  if (auto found = pilots_.find(pilot.character_id); found != pilots_.end()) {
    const Character& stored = found->second;
    pilot.main = stored.main;
    pilot.role = stored.role;
    pilot.goals = stored.goals;
    if (pilot.account.empty()) pilot.account = stored.account;
  }
  pilots_.insert_or_assign(pilot.character_id, pilot);
  return pilot;
}

void CharacterStore::remove(int64_t character_id) {
  pilots_.erase(character_id);
  removed_ids_.insert(character_id);
}

// An id that isn't stored leaves no pilot as main.
void CharacterStore::set_main(int64_t character_id) {
  for (auto& [id, pilot] : pilots_) pilot.main = id == character_id;
}

std::expected<void, StoreError> CharacterStore::set_account_role(int64_t character_id,
                                                                 std::optional<std::string> account,
                                                                 std::optional<std::string> role) {
  auto found = pilots_.find(character_id);
  if (found == pilots_.end()) return std::unexpected(StoreError::message(fmt::format("No character {}.", character_id)));
  if (account) found->second.account = std::move(*account);
  if (role) found->second.role = std::move(*role);
  return {};
}

PilotMap CharacterStore::merged_into(PilotMap file) const {
  for (int64_t id : removed_ids_) file.erase(id);
  for (const auto& [id, pilot] : pilots_) {
    Json current = pilot.to_json();
    auto before = baseline_.find(id);
    auto on_disk = file.find(id);
    // A pilot unchanged since the baseline stays as the file has it, even if another writer has
    // changed or removed it.
    if (before != baseline_.end() && before->second == current) continue;
    if (on_disk == file.end()) {
      // A pilot that left the file since this copy loaded it stays out; a new one goes in.
      if (before == baseline_.end()) file.emplace(id, pilot);
      continue;
    }
    Json disk = on_disk->second.to_json();
    Json merged = before == baseline_.end() ? merge_added(current, disk) : merge_changed(current, before->second, disk);
    // Both sides are complete records of the same shape, so reading back can't fail.
    if (auto record = Character::from_json_map(merged)) on_disk->second = std::move(*record);
  }
  return file;
}

std::expected<void, StoreError> CharacterStore::save() {
  // The lock file lives beside the character file, so its folder comes first.
  if (auto folder = make_parent_folder(file_path_); !folder) return folder;
  // This lock must stay in scope until the inner save returns, so that it covers both the read and
  // the replacement.
  auto held = CharacterFileLock::acquire(file_path_, SAVE_LOCK_WAIT);
  if (!held) {
    return std::unexpected(StoreError::message(
        fmt::format("Couldn't lock the character file to save it ({}); try again shortly.", held.error())));
  }
  return save(*held);
}

std::expected<void, StoreError> CharacterStore::save(const CharacterFileLock&) {
  std::lock_guard lock(store_lock);
  // Calls the reader directly, since CharacterStore::load would lock store_lock again and
  // std::mutex isn't recursive.
  auto file = read_character_file(file_path_);
  if (!file) return std::unexpected(file.error());
  PilotMap written = merged_into(std::move(*file));
  if (auto folder = make_parent_folder(file_path_); !folder) return folder;
  auto text = character_file_text(written);
  if (!text) return std::unexpected(text.error());
  if (auto replaced = platform::replace_file(file_path_, *text, 0600); !replaced) {
    return std::unexpected(StoreError::io(replaced.error()));
  }
  // The copy takes over the merged result, other writers' changes included, and the new baseline
  // makes the next save compare from here.
  pilots_ = std::move(written);
  baseline_ = baseline_of(pilots_);
  removed_ids_.clear();
  return {};
}

std::expected<CharacterStore, StoreError> load_character_store() {
  auto config = config_read();
  return CharacterStore::load(config->characters_path);
}

}  // namespace brelvix::core
