// The trader's fees, in percent, that the market tests price with.
#pragma once

namespace brelvix::domain {

inline constexpr double BROKER = 3;
inline constexpr double TAX = 7.5;

}  // namespace brelvix::domain
