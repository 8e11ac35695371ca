// Token responses come from the network: the answer's JSON and the claims inside its access
// token. Reading them must never fail other than with a message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/pilots/token_response.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)brelvix::core::decode_jwt_payload(text);
  auto response = nlohmann::json::parse(text, nullptr, false);
  if (response.is_discarded()) return 0;
  auto pilot = brelvix::core::parse_token_response(response);
  if (!pilot && pilot.error().message.empty()) __builtin_trap();
  return 0;
}
