// Percent-encoding of text put into an address: every byte but ASCII letters, digits, "-",
// ".", "_" and "~" as "%" and two upper-case hex digits (so a blank is "%20", never "+").
#pragma once

#include <string>
#include <string_view>

namespace brelvix::app {

std::string percent_encode(std::string_view text);

}  // namespace brelvix::app
