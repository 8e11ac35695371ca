// The actions of the money screens: "Sync now" on Finances and Mining, which run a sync at
// once (waiting for a run of the job already going), and "Save vault" on PLEX invest.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"

namespace brelvix::app {

// A sync's notes as the note its page shows: `success` when there are none, else the notes
// joined with one space as a failure.
NoteResult sync_note(const std::vector<std::string>& notes, std::string_view success);

// Stores the vault counts of the form's "vault:{account}" fields as the whole `plex_vault`
// preference; the store's error text when it can't be written.
std::expected<void, std::string> handle_plex_vault_post(const FormPairs& fields);

}  // namespace brelvix::app
