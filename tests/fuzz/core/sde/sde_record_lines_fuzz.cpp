// The static data line readers on arbitrary bytes: the line splitter, the three typed records
// of the streamed files and the lenient rules over records read whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/sde/dogma_reading.hpp"
#include "core/sde/planet_reading.hpp"
#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_json.hpp"
#include "core/sde/type_line.hpp"

using namespace brelvix::core;

namespace {

std::expected<void, std::string> read_line(std::string_view line) {
  (void)TypeLine::deserialize(line);
  (void)DogmaLine::deserialize(line);
  (void)PlanetLine::deserialize(line);
  auto record = parse_sde_line(line);
  if (!record) return {};
  (void)sde_integer(*record, "_key");
  (void)sde_number_or(*record, "securityStatus", 0.0);
  (void)sde_english_name(*record);
  (void)sde_localized_name(*record, "name");
  (void)sde_flag(*record, "isLocator");
  (void)sde_wormhole_class(*record, "wormholeClassID");
  if (const Json* destination = sde_member(*record, "destination")) (void)sde_integer(*destination, "solarSystemID");
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte picks the piece size, so lines also arrive split across reads.
  size_t piece = size ? static_cast<size_t>(data[0]) % 64 + 1 : 1;
  LineSplitter lines(read_line);
  while (!bytes.empty()) {
    if (!lines.feed(bytes.substr(0, piece))) return 0;
    bytes.remove_prefix(std::min(piece, bytes.size()));
  }
  (void)lines.finish();
  return 0;
}
