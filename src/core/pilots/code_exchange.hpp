// The end of a sign-in: the authorisation code traded for tokens at the SSO token endpoint,
// and the pilot stored (the first pilot ever becomes the main pilot).
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace brelvix::core {

// The pilot's name, or the sentence shown to the player and the browser.
std::expected<std::string, std::string> exchange_login_code(std::string_view code, std::string_view code_verifier,
                                                            std::string_view account);

// "400 Bad Request": the status and its standard reason phrase, when it has one.
std::string status_with_reason(long status);

}  // namespace brelvix::core
