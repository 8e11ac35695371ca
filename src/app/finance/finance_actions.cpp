/*
 * Turns the notes of a finished sync into the result its page shows, and saves the vault form. The
 * save loads the pilots first, because their account labels decide both whether a form without
 * vault fields is acceptable and which accounts the update is given. It then changes the
 * preference through a callback that receives the current value, and passes a failure back as
 * text.
 */
#include "app/finance/finance_actions.hpp"

#include "app/finance/sync_notes.hpp"
#include "app/prefs/core_prefs.hpp"
#include "core/pilots/character_store.hpp"
#include "core/settings.hpp"

namespace brelvix::app {

NoteResult sync_note(const std::vector<std::string>& notes, std::string_view success) {
  if (notes.empty()) return NoteResult::success(std::string(success));
  return NoteResult::failure(join_sync_notes(notes));
}

std::set<std::string> plex_vault_accounts(const std::vector<core::Character>& pilots) {
  std::set<std::string> accounts;
  // Pilots that share a label collapse into one entry: labels A, A and empty give A and
  // Unassigned.
  for (const core::Character& pilot : pilots) accounts.insert(pilot.account.empty() ? "Unassigned" : pilot.account);
  return accounts;
}

std::expected<void, std::string> handle_plex_vault_post(const FormPairs& fields) {
  auto store = core::load_character_store();
  if (!store) return std::unexpected(store.error().display_text());
  std::set<std::string> accounts = plex_vault_accounts(store->list());
  // With no pilot the form has no field, and saving it empties the vault.
  if (!accounts.empty() && !plex_vault_form_reads(fields)) return std::unexpected(std::string(PAGE_FORM_REFUSED));
  auto stored = core::pref_update("plex_vault", [&](const core::Json& current) -> std::expected<core::Json, std::string> {
    return plex_vault_update(current, fields, accounts);
  });
  if (!stored) return std::unexpected(stored.error());
  return {};
}

}  // namespace brelvix::app
