// Pasted probe-scanner results: the reader of the scanner window's text in the four client
// languages, the merge of a paste with the signatures stored for the system, and the typed
// wormhole code. Pure; the signatures table lives in the live feature.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

inline constexpr std::string_view WORMHOLE_GROUP = "Wormhole";

struct Signature {
  // Three capital letters, "-", three digits.
  std::string sig_id;
  // "Wormhole" for the wormhole group of every client language read; empty until scanned.
  std::string grp;
  std::string name;
  // Percent; 0 when unknown.
  double signal = 0;
  // The wormhole type code the player typed, or "K162" found from the chain.
  std::string code;
  std::string note;
  // Older than the system's latest paste; set only when read back from storage.
  bool missing = false;

  friend bool operator==(const Signature&, const Signature&) = default;
};

// The scanner's id form: "ABC-123".
bool is_signature_id(std::string_view text);

// One row per usable line (at least four tab-separated fields, an id, no cosmic anomaly);
// an id on several lines gives one row with the last line's fields. Never fails.
std::vector<Signature> parse_probe_scanner_paste(std::string_view text);

struct PasteMerge {
  // What to store, by id.
  std::vector<Signature> rows;
  // The stored rows the paste lacks, in stored order.
  std::vector<Signature> vanished;
};

// A re-pasted signature keeps its code and note, its group and name when the paste has none,
// and the stronger signal.
PasteMerge merge_pasted_signatures(std::span<const Signature> stored, std::span<const Signature> pasted);

// The merged wormholes that were not stored as wormholes before, in row order.
std::vector<std::string> new_wormhole_ids(std::span<const Signature> stored, std::span<const Signature> rows);

// "k162", "Wormhole K162" and " b274 " read as K162, K162 and B274; none for anything that
// isn't one capital letter and three digits after that.
std::optional<std::string> normalise_wh_code(std::string_view text);

}  // namespace brelvix::domain
