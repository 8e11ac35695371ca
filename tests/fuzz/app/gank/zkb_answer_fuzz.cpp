// zKillboard answers of any status, Retry-After and body: the first two bytes are the status,
// the next up to a line feed the header, the rest the body. A success never carries an error,
// and a Retry-After only reads from plain header text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/gank/zkb_access.hpp"

using namespace brelvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  core::http::Response response;
  response.status = 100 + (data[0] << 8 | data[1]) % 500;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  size_t line = rest.find('\n');
  if (line != std::string_view::npos) {
    response.headers.push_back({"Retry-After", std::string(rest.substr(0, line))});
    rest.remove_prefix(line + 1);
  }
  response.body = rest;
  app::ZkbReading reading = app::read_zkb_answer(response);
  if (reading.outcome.ok != reading.answer.has_value()) __builtin_trap();
  if (reading.answer && reading.answer->has_value() != (response.status == 200)) __builtin_trap();
  if (app::zkb_retry_after(response)) {
    // The header's view is taken out of its optional first: the loop would outlive the optional.
    std::string_view header = response.header("Retry-After").value_or("");
    for (unsigned char c : header) {
      if ((c < 0x20 || c > 0x7e) && c != '\t') __builtin_trap();
    }
  }
  return 0;
}
