// The indent of a panel's inner lines in the source of the industry tabs.
#pragma once

#include <string_view>

namespace brelvix::app {

inline constexpr std::string_view LINE = "\n        ";

}  // namespace brelvix::app
