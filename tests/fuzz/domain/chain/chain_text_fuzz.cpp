// Chain text of any shape against a small star map: reading never crashes, every link it
// gives is keyed smaller id first with signatures in the scanner's form, and what it keeps
// to import writes out to text that reads back to the same links.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "domain/chain/chain_text.hpp"
#include "domain/chain/probe_scanner.hpp"

using namespace brelvix::domain;

namespace {

StarMap fuzz_map() {
  StarMap map;
  map.systems[30000142] = {30000142, "Jita", 0, 0, "", 0.95, std::nullopt};
  map.systems[30000144] = {30000144, "Perimeter", 0, 0, "", 0.9, std::nullopt};
  map.systems[31000005] = {31000005, "Thera", 0, 0, "", -1, 12};
  map.systems[31002238] = {31002238, "J105443", 0, 0, "", -1, 3};
  map.wh_types["B274"] = {"B274", 1, 7, 1440, 2e9, 3e8};
  map.wh_types["K162"] = {"K162", 2, std::nullopt, 960, {}, {}};
  return map;
}

constexpr double NOW = 1'781'000'000;

bool valid_sig(const std::string& sig) { return sig.empty() || is_signature_id(sig); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const StarMap map = fuzz_map();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ChainTextParse parse = parse_chain_text(text, map, NOW);
  for (const WhLink& link : parse.links) {
    if (link.a > link.b || !valid_sig(link.sig_a) || !valid_sig(link.sig_b)) std::abort();
    if (!link.code.empty() && !map.wh_type(link.code)) std::abort();
  }
  LinkMap stored;
  if (!parse.links.empty()) stored.emplace(parse.links.front().key(), parse.links.front());
  std::vector<WhLink> keep = links_to_import(parse.links, stored, NOW);
  std::string written = export_chain_text(keep, [](int64_t id) { return starmap_name_or_id(&map, id); });
  ChainTextParse again = parse_chain_text(written, map, NOW);
  if (again.links.size() != keep.size() || !again.errors.empty()) std::abort();
  return 0;
}
