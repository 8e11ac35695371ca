/*
 * Builds bookmark names from a scanned signature or from a hop on the way out, and shortens class
 * labels for them. A signature is first sorted into hole or site: holes go through the hop name or
 * the dotted form, sites get the letters of their id and a word. The length limit is applied once,
 * at the end of the signature path, so a hop name asked for directly is not cut.
 */
#include "domain/chain/bookmark_names.hpp"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"

namespace brelvix::domain {
namespace {

constexpr size_t MAX_NAME_BYTES = 100;
constexpr std::string_view EXIT_SIDE = "unknown (exit side)";

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> SITE_WORDS = {{
    {"Data Site", "Data"},
    {"Relic Site", "Relic"},
    {"Gas Site", "Gas"},
    {"Ore Site", "Ore"},
    {"Combat Site", "Combat"},
}};

std::string_view site_word(std::string_view grp) {
  for (auto [group, word] : SITE_WORDS) {
    if (group == grp) return word;
  }
  return {};
}

std::string signature_name(const SignatureNaming& signature, std::string_view label, int hops, bool eol,
                           bool critical) {
  // "ABC-123" gives "ABC"; an id without a dash is used whole, as substr accepts the npos length.
  std::string_view prefix = signature.sig_id.substr(0, signature.sig_id.find('-'));
  // A known type code is enough to treat the signature as a hole, even when the scanner's group is
  // empty or in another language.
  if (signature.grp == "Wormhole" || !signature.code.empty()) {
    // The end-of-life and critical marks are dropped here; they appear only in hop names.
    if (hops < 1) return "." + short_class_label(label);
    return hop_bookmark_name(hops, label, eol, critical);
  }
  if (std::string_view word = site_word(signature.grp); !word.empty()) return fmt::format("{} {}", prefix, word);
  if (signature.grp.empty()) return fmt::format("{} ?", prefix);
  // A group outside the table is shown as it came, which is why the caller has to limit the
  // length.
  return fmt::format("{} {}", prefix, signature.grp);
}

}  // namespace

std::string describe_signature(const SignatureNaming& signature, std::string_view label, int hops, bool eol,
                               bool critical) {
  std::string name = signature_name(signature, label, hops, eol, critical);
  // A name in another client language may hold multi-byte characters; never split one.
  if (name.size() > MAX_NAME_BYTES) name = std::string(base::utf8_prefix_bytes(name, MAX_NAME_BYTES));
  return name;
}

std::string hop_bookmark_name(int hops, std::string_view label, bool eol, bool critical) {
  std::string name = fmt::format("*{}", hops < 2 ? 1 : hops);
  // The blank is added only with a label, so an exit side gives "*1" and not "*1 " before the
  // marks. Two hops to "Low-sec" at end of life gives "*2 LS EOL".
  if (std::string short_label = short_class_label(label); !short_label.empty()) name += " " + short_label;
  if (eol) name += " EOL";
  if (critical) name += " crit";
  return name;
}

std::string short_class_label(std::string_view label) {
  label = base::trim(label);
  if (label == "High-sec") return "HS";
  if (label == "Low-sec") return "LS";
  if (label == "Null-sec") return "NS";
  if (label == "Pochven") return "PO";
  if (label == EXIT_SIDE) return "";
  return std::string(label);
}

// Unlike the short form this doesn't trim, so a label with blanks around it matches none of the
// names and comes back as it is.
std::string inline_class_label(std::string_view label) {
  if (label == "High-sec") return "high-sec";
  if (label == "Low-sec") return "low-sec";
  if (label == "Null-sec") return "null-sec";
  if (label == EXIT_SIDE) return "";
  return std::string(label);
}

}  // namespace brelvix::domain
