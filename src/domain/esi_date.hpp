// Reading ESI's day and instant texts (2026-08-18, 2026-08-18T11:30:00Z) as Unix seconds.
// Lenient, pure, and never an error: text it can't read gives none.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brelvix::domain {

// Seconds at 00:00 UTC of the day; out-of-range months and days count on into the next.
std::optional<int64_t> parse_esi_date(std::string_view text);

// Seconds with the fraction; a zone offset after the seconds is dropped, not applied.
std::optional<double> parse_esi_datetime(std::string_view text);

}  // namespace brelvix::domain
