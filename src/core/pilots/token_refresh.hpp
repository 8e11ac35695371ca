// A usable access token for a stored pilot: the stored one while it has more than a minute
// left, else a new pair from the SSO refresh grant, written back to the character file.
// Threads of one process refresh a pilot one at a time; processes take the character file's
// lock file. After a failed request a pilot rests for a minute.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/pilots/character.hpp"
#include "core/pilots/sso_token_endpoint.hpp"
#include "core/pilots/token_response.hpp"

namespace brelvix::core {

// The pilot's access token, from the configured character file.
std::expected<std::string, RefreshError> fresh_access_token(int64_t character_id);

std::expected<std::string, RefreshError> refresh_access_token(int64_t character_id,
                                                              const std::filesystem::path& characters_path);

struct SsoRefreshFailure {
  // SSO answered 400 or 401: the refresh token is no longer accepted.
  bool refused = false;
  std::string message;
};

// The refresh grant's POST; the JSON of a 200 answer.
std::expected<nlohmann::json, SsoRefreshFailure> sso_post_refresh(const FormPairs& pairs);

// What every call for a pilot flagged for a new sign-in fails with; pages that skip asking ESI
// for such a pilot say the same.
std::string relogin_sentence(std::string_view name);

RefreshError client_id_missing_error();
RefreshError store_error_text(const StoreError& error);

}  // namespace brelvix::core
