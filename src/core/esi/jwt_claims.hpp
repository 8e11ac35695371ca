// The claims of a JWT access token (its middle part, base64url JSON), read only to name the
// pilot a cached answer belongs to. The signature is not checked.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brelvix::core {

// None without a ".", for a payload that is not base64url, or for bytes that are not JSON.
std::optional<nlohmann::json> jwt_claims(std::string_view token);

}  // namespace brelvix::core
