/*
 * Logs a sync's notes, stores them as a JSON list under the place's settings key, and reads them
 * back to render the problems line.
 */
#include "app/finance/sync_notes.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "base/format.hpp"
#include "core/esi/esi_client.hpp"
#include "core/log.hpp"
#include "core/settings.hpp"

namespace brelvix::app {

void keep_sync_notes(const SyncNotesPlace& place, const std::filesystem::path& db_path,
                     const std::vector<std::string>& notes) {
  auto log = core::log(place.log_target);
  for (const std::string& note : notes) log->warn("{}", note);
  // An empty list is stored too; that is how a run without failures clears the problems of the one
  // before.
  auto kept = core::settings_put_json(db_path, place.settings_key, nlohmann::json(notes));
  if (!kept) log->warn("couldn't keep the sync's notes: {}", kept.error());
}

std::vector<std::string> last_sync_notes(const SyncNotesPlace& place, const std::filesystem::path& db_path) {
  std::vector<std::string> notes;
  auto stored = core::settings_get_json(db_path, place.settings_key);
  // A failed read, a key never stored and a value that is not a list all count as no notes.
  if (!stored || !*stored || !(*stored)->is_array()) return notes;
  for (const nlohmann::json& note : **stored) {
    if (note.is_string()) notes.push_back(note.get<std::string>());
  }
  return notes;
}

std::string join_sync_notes(const std::vector<std::string>& notes) { return fmt::format("{}", fmt::join(notes, " ")); }

std::string render_sync_problems(const std::vector<std::string>& notes) {
  if (notes.empty()) return {};
  // Escaped last, after joining and adding the sentence, because notes carry pilot names and error
  // texts.
  return fmt::format(R"(<p class="bad">The last sync had problems: {}</p>)",
                     base::escape_html(core::with_esi_down_sentence_of_now(join_sync_notes(notes))));
}

}  // namespace brelvix::app
