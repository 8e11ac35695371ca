/*
 * Forwards both texts to the platform layer and, on failure, writes its error at debug level and
 * returns normally.
 */
#include "core/toast.hpp"

#include "core/log.hpp"
#include "platform/toast.hpp"

namespace brelvix::core {

void show_toast(std::string_view title, std::string_view body) {
  auto shown = platform::show_toast(title, body);
  if (!shown) log("brelvix::toast")->debug("toast not shown: {}", shown.error());
}

}  // namespace brelvix::core
