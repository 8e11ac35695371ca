// Window titles come from any program on the desktop.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/previews/client_discovery.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::domain;
  std::string_view title(reinterpret_cast<const char*>(data), size);
  auto name = client_name_from_title(limited_client_title(title));
  // A name is always shorter than the title it came from.
  if (name && name->size() > title.size()) __builtin_trap();
  (void)client_name_from_title(title);
  return 0;
}
