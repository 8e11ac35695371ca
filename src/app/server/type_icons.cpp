/*
 * Builds the address of an item's picture and the `img` markup around it.
 */
#include "app/server/type_icons.hpp"

#include <fmt/format.h>

#include "core/build_settings.hpp"

namespace brelvix::app {

std::string type_icon_url(int64_t type_id, int size) {
  return fmt::format("{}/types/{}/icon?size={}", core::service_base_url(core::Service::Images), type_id, size);
}

// `size` picks the picture fetched, `shown` the box it fills: 64 and 32 draw a 64-pixel icon at 32
// by 32.
std::string type_icon_img(int64_t type_id, int size, int shown, bool lazy) {
  return fmt::format(R"(<img src="{}" width="{}" height="{}" alt=""{}>)", type_icon_url(type_id, size), shown, shown,
                     lazy ? R"( loading="lazy")" : "");
}

}  // namespace brelvix::app
