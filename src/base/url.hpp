// Percent-decoding of address parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelvix::base {

// Decodes %XX escapes; none for a malformed escape or a result that is not UTF-8. With
// `plus_as_space`, "+" decodes to a blank (form bodies and queries).
std::optional<std::string> percent_decode(std::string_view text, bool plus_as_space = false);

// Form decoding that never refuses: "+" is a blank, a malformed escape stays as written and
// bytes that are not UTF-8 become U+FFFD.
std::string percent_decode_lossy(std::string_view text);

}  // namespace brelvix::base
