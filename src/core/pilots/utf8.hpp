// UTF-8 checks for text that arrives as raw bytes: unsealed tokens and callback requests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelvix::core {

// The byte index where the first invalid sequence starts; none for valid UTF-8.
std::optional<size_t> first_invalid_utf8(std::string_view text);

// The text with each byte that is not UTF-8 replaced by U+FFFD.
std::string utf8_lossy(std::string_view text);

}  // namespace brelvix::core
