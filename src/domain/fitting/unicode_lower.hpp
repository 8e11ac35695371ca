// Lower-casing of UTF-8 text by the full Unicode mapping, without any locale: type names are
// matched case-insensitively by it. A general text helper that could live in base.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::domain {

// Every letter to its Unicode lower case (the context-free mappings; U+0130 becomes
// "i" plus a combining dot). Bytes that are not UTF-8 are copied unchanged.
std::string unicode_lower(std::string_view text);

}  // namespace brelvix::domain
