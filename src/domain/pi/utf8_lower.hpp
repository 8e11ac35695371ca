// Unicode lower-casing of UTF-8 text, so that names typed by the player in any script match
// however they were capitalised. Pure; no locale is consulted.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::domain {

// Every character with a Unicode lower-case mapping is replaced by it ("İ" becomes "i" and a
// combining dot above); bytes that are not valid UTF-8 are kept as they are. The final-sigma
// rule is not applied: "Σ" always becomes "σ".
std::string utf8_lower(std::string_view text);

}  // namespace brelvix::domain
