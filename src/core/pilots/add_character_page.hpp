// The dashboard's road into a sign-in: the "Add a character" panel starts an attempt, hands it
// to a login thread, opens the browser and polls the status line until the pilot is in. Also
// the EVE access page's switch back to the shared EVE application.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/pilots/sign_in_hooks.hpp"

namespace brelvix::core {

// The panel's HTML (and its polling script), or an error panel when no attempt can be made.
// Fails only when the login thread can't be started.
std::expected<std::string, std::string> render_add_character_page(std::string_view account);

// Takes the waiting attempt, if any, and runs its sign-in with the notices on.
void login_thread_main();

// Writes an empty client id (so the shared one applies) through the EVE application saver.
EveApplicationOutcome use_shared_sso_application(std::string_view contact);
// The same with the shared id given, for builds and tests that have one.
EveApplicationOutcome use_shared_sso_application(std::string_view contact, std::string_view shared_client_id);

}  // namespace brelvix::core
