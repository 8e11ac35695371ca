// The page script that offers market type names as the player types into a box: 300 ms after
// the last key it asks `/market/types?q=` for the trimmed text (two characters or more) and
// fills the box's datalist, dropping a request still under way when the player types on. The
// staples' add box and the item search use it.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::app {

// `input_selector` finds the box (a CSS selector without double quotes), `list_id` its datalist.
std::string type_names_script(std::string_view input_selector, std::string_view list_id);

}  // namespace brelvix::app
