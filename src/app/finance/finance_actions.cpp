#include "app/finance/finance_actions.hpp"

#include "app/finance/sync_notes.hpp"
#include "app/prefs/core_prefs.hpp"
#include "core/settings.hpp"

namespace brelvix::app {

NoteResult sync_note(const std::vector<std::string>& notes, std::string_view success) {
  if (notes.empty()) return NoteResult::success(std::string(success));
  return NoteResult::failure(join_sync_notes(notes));
}

std::expected<void, std::string> handle_plex_vault_post(const FormPairs& fields) {
  return core::pref_put("plex_vault", plex_vault_update(fields));
}

}  // namespace brelvix::app
