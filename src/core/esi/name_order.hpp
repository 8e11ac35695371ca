// The order of names in lists that ignore letter case in every script (saved mission marks,
// staples): both names fully lower-cased, then compared byte by byte.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::core {

// The Unicode default full lower-case mapping of a whole text: a capital sigma at the end of
// a word becomes the final form; bytes that are not UTF-8 stay as they are.
std::string lowercase_full(std::string_view text);

// Whether `a` sorts strictly before `b`; names equal after lower-casing are equal, so a
// stable sort keeps their order.
bool compare_names_ignoring_case(std::string_view a, std::string_view b);

}  // namespace brelvix::core
