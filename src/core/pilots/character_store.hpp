// CharacterStore: one caller's copy of the character file. Every subsystem that shows or uses
// pilots loads its own copy (`load_character_store`), reads or changes it, and saves it; a
// save re-reads the file and merges this copy's changes into it field by field, so copies of
// other threads and of the other program lose nothing.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/pilots/character.hpp"
#include "core/pilots/character_file.hpp"
#include "core/pilots/character_file_lock.hpp"

namespace brelvix::core {

class CharacterStore {
 public:
  // Reads the file under the process-wide store lock; a missing file is an empty store.
  static std::expected<CharacterStore, StoreError> load(const std::filesystem::path& path);

  // Copies of every pilot: the main pilot first, then by account, then by name, byte by byte.
  std::vector<Character> list() const;
  std::optional<Character> get(int64_t character_id) const;

  // Stores the pilot under its id. A pilot already stored keeps its main flag, role and
  // goals, and its account when the new one is empty. Returns the record as stored.
  Character upsert(Character pilot);
  // Also removes the id from the file at the next save, whether this copy held it or not.
  void remove(int64_t character_id);
  // That pilot becomes main and every other pilot stops being main.
  void set_main(int64_t character_id);
  // Replaces each value given; "No character {}." when the id isn't stored.
  std::expected<void, StoreError> set_account_role(int64_t character_id, std::optional<std::string> account,
                                                   std::optional<std::string> role);

  // Merges this copy's changes into the file, holding its lock file so that saves of other
  // processes come one after the other. On success this copy equals what was written; on
  // failure it is unchanged.
  std::expected<void, StoreError> save();
  // The same, for a caller that already holds the lock file of this store's file.
  std::expected<void, StoreError> save(const CharacterFileLock& held);

  const std::filesystem::path& file_path() const { return file_path_; }

 private:
  CharacterStore(std::filesystem::path path, PilotMap pilots);
  PilotMap merged_into(PilotMap file) const;

  std::filesystem::path file_path_;
  PilotMap pilots_;
  std::set<int64_t> removed_ids_;
  // Each pilot as loaded or last saved: the common ancestor of the merge.
  std::map<int64_t, nlohmann::json> baseline_;
};

// The store of the configured character file.
std::expected<CharacterStore, StoreError> load_character_store();

// How long a save waits for the lock file: longer than a refresh holds it for its request.
inline constexpr std::chrono::milliseconds SAVE_LOCK_WAIT{30000};

}  // namespace brelvix::core
