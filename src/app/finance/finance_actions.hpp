// The actions of the money screens: "Sync now" on Finances and Mining, which run a sync at
// once (waiting for a run of the job already going), and "Save vault" on PLEX invest.
#pragma once

#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"
#include "core/pilots/character.hpp"

namespace brelvix::app {

// A sync's notes as the note its page shows: `success` when there are none, else the notes
// joined with one space as a failure.
NoteResult sync_note(const std::vector<std::string>& notes, std::string_view success);

// The accounts the vault lists, one per label of the pilots ("Unassigned" for none), in byte order.
std::set<std::string> plex_vault_accounts(const std::vector<core::Character>& pilots);

// Stores the vault counts of the form's "vault:{account}" fields as the `plex_vault`
// preference (`plex_vault_update`). Without a vault field that reads, while the form has some,
// nothing is stored and the error is the page form's refusal; else it is the store's text.
std::expected<void, std::string> handle_plex_vault_post(const FormPairs& fields);

}  // namespace brelvix::app
