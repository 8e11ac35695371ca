// ESI answers read as JSON: names answers, item types with their dogma attributes, the
// numbers read out of any object, and the error text of a failed write.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"
#include "core/esi/json_helpers.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/esi/required_skills.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::core;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  http::Response response{200, {}, std::string(text)};
  (void)esi_response_json(response, "/fuzz");
  response.status = 400;
  if (esi_response_json(response, "/fuzz")) __builtin_trap();

  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return 0;
  NameMap names;
  read_names_answer(value, names);
  for (const auto& [skill, level] : dogma_attributes_of_type(value)) {
    if (skill < 1 || level < 1) __builtin_trap();
  }
  (void)json_i64(value, "type_id");
  (void)json_f64(value, "price");
  if (value.is_array()) (void)collect_type_ids(value.get<std::vector<nlohmann::json>>());
  return 0;
}
