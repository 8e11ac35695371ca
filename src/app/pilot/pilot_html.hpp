// Small pieces of markup the pilot pages share.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::app {

// A failure inside a panel: the escaped message in a paragraph of class "bad".
std::string bad_paragraph(std::string_view message);

}  // namespace brelvix::app
