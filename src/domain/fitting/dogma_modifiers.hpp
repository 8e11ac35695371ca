// The modifier list each dogma effect carries, stored as the static data export's JSON array
// of objects. Read strictly: any fault makes the whole list unreadable.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "domain/fitting/dogma_tables.hpp"

namespace brelvix::domain {

// None when the text is not a readable list; the caller then keeps the effect without modifiers.
std::optional<std::vector<Modifier>> parse_modifiers(std::string_view json_text);

}  // namespace brelvix::domain
