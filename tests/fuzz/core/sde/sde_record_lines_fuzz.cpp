// The static data line readers on arbitrary bytes: the line splitter, the three typed records
// of the streamed files, the lenient rules over records of both JSON readers, and the promise
// of the simdjson line reader: it accepts exactly the lines nlohmann accepts, reads them to
// the same values and refuses the others with nlohmann's message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/sde/dogma_reading.hpp"
#include "core/sde/planet_reading.hpp"
#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_element.hpp"
#include "core/sde/sde_json.hpp"
#include "core/sde/type_line.hpp"

using namespace brelvix::core;

namespace {

template <class Value>
void apply_rules(const Value& record) {
  (void)sde_integer(record, "_key");
  (void)sde_number_or(record, "securityStatus", 0.0);
  (void)sde_english_name(record);
  (void)sde_localized_name(record, "name");
  (void)sde_flag(record, "isLocator");
  (void)sde_wormhole_class(record, "wormholeClassID");
  if (auto destination = sde_member(record, "destination")) (void)sde_integer(*destination, "solarSystemID");
  sde_for_each_in(record, "materials", [](const Value& element) { (void)sde_integer_or(element, "typeID", 0); });
}

std::expected<void, std::string> read_line(std::string_view line) {
  (void)TypeLine::deserialize(line);
  (void)DogmaLine::deserialize(line);
  (void)PlanetLine::deserialize(line);
  auto record = parse_sde_line(line);
  JsonDomReader parser;
  auto element = parser.parse(line);
  if (record.has_value() != element.has_value()) std::abort();
  if (!record) {
    if (record.error() != element.error()) std::abort();
    return {};
  }
  if (sde_element_json(*element).dump() != record->dump()) std::abort();
  apply_rules(*record);
  apply_rules(*element);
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
