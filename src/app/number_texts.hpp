// The short number writers the pages share: compact money, grouped and whole quantities.
#pragma once

#include <cstdint>
#include <string>

#include "base/format.hpp"

namespace brelvix::app {

inline std::string compact(double value) { return base::format_compact_number(value); }
inline std::string grouped(double value) { return base::format_grouped_number(value, 0); }
inline std::string grouped(int64_t value) { return grouped(static_cast<double>(value)); }
inline std::string whole(double value) { return base::format_whole_number(value); }

}  // namespace brelvix::app
