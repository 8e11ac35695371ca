// The notes of the last finance and mining sync: each run logs its notes (one per pilot that
// failed) and keeps the list, empty after a clean run, so that the screens can say that the
// last sync had problems whichever caller ran it (the hourly job drops what it returns).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::app {

struct SyncNotesPlace {
  std::string_view log_target;    // where each note is logged at Warn
  std::string_view settings_key;  // where the run's notes are kept
};

inline constexpr SyncNotesPlace FINANCE_SYNC_NOTES{"brelvix::finance", "finance_sync_notes"};
inline constexpr SyncNotesPlace MINING_SYNC_NOTES{"brelvix::mining", "mining_sync_notes"};

// Logs every note and keeps the list; a failure to keep it is logged too.
void keep_sync_notes(const SyncNotesPlace& place, const std::filesystem::path& db_path,
                     const std::vector<std::string>& notes);

// The kept notes; none when nothing (readable) is kept.
std::vector<std::string> last_sync_notes(const SyncNotesPlace& place, const std::filesystem::path& db_path);

// "The last sync had problems: …" as a `bad` paragraph; empty for no notes.
std::string render_sync_problems(const std::vector<std::string>& notes);

// The notes joined with one space, as the sync actions show them.
std::string join_sync_notes(const std::vector<std::string>& notes);

}  // namespace brelvix::app
