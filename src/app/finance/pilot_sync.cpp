/*
 * Walks the stored pilots for a sync, turning each failure into a note, and wraps a whole run in
 * its lock.
 */
#include "app/finance/pilot_sync.hpp"

#include "app/readmodel/finance_reads.hpp"

namespace brelvix::app {

std::expected<std::vector<std::string>, std::string> sync_each_pilot(const PilotFilter& takes_part,
                                                                     const PilotWork& work) {
  auto store = core::load_character_store();
  if (!store) return std::unexpected(std::string("Couldn't open the character file."));
  std::vector<std::string> notes;
  for (const core::Character& pilot : store->list()) {
    if (!takes_part(pilot)) continue;
    if (auto done = work(pilot); !done) notes.push_back(pilot.name + ": " + done.error());
  }
  return notes;
}

std::vector<std::string> run_kept_sync(std::mutex& lock, const SyncNotesPlace& place,
                                       const std::function<std::vector<std::string>()>& run) {
  // Held until the notes are kept as well, so that a waiting run can't store its notes first and
  // have them overwritten by this older run's.
  std::scoped_lock held(lock);
  std::vector<std::string> notes = run();
  keep_sync_notes(place, readmodel_db_path(), notes);
  return notes;
}

}  // namespace brelvix::app
