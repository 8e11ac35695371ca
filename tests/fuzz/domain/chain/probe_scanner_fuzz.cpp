// Pasted probe-scanner text of any shape, merged with what the first half of the input left
// stored: the reader and the merge must neither crash nor misread memory, every row has a
// scanner id, and the merge keeps each id once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "domain/chain/probe_scanner.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string_view earlier = text.substr(0, size / 2);
  std::vector<Signature> stored = parse_probe_scanner_paste(earlier);
  std::vector<Signature> pasted = parse_probe_scanner_paste(text);
  for (const Signature& row : pasted) {
    if (!is_signature_id(row.sig_id)) std::abort();
  }
  PasteMerge merge = merge_pasted_signatures(stored, pasted);
  std::set<std::string> ids;
  for (const Signature& row : merge.rows) {
    if (!ids.insert(row.sig_id).second) std::abort();
  }
  if (merge.rows.size() != pasted.size()) std::abort();
  new_wormhole_ids(stored, merge.rows);
  if (auto code = normalise_wh_code(text); code && code->size() != 4) std::abort();
  return 0;
}
