/*
 * Builds the failure paragraph; callers pass plain text, since the escaping happens here.
 */
#include "app/pilot/pilot_html.hpp"

#include <fmt/format.h>

#include "base/format.hpp"

namespace brelvix::app {

std::string bad_paragraph(std::string_view message) {
  return fmt::format(R"(<p class="bad">{}</p>)", base::escape_html(message));
}

}  // namespace brelvix::app
