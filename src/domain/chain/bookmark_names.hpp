// Short texts the player can use as in-game bookmark names for holes and sites ("*2 LS": jump
// this hole, two jumps left, coming out in low-sec; a name starting with "." is not the way
// out), and the class labels used in running text.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::domain {

// What a signature's bookmark name is made of.
struct SignatureNaming {
  // As the probe scanner shows it, such as "ABC-123".
  std::string_view sig_id;
  // The scanner's group: "Wormhole", "Data Site", ... or empty.
  std::string_view grp;
  // The wormhole type code, empty while unknown.
  std::string_view code;
};

// `label` is where the signature leads as the caller knows it; `eol` and `critical` are the
// marks of the link that uses it; `hops` 0 names a hole that is not on the way out. At most
// 100 bytes, never cut inside a character.
std::string describe_signature(const SignatureNaming& signature, std::string_view label, int hops, bool eol,
                               bool critical);

// "*{hops}" (at least 1), the short class label, "EOL", "crit", joined by blanks.
std::string hop_bookmark_name(int hops, std::string_view label, bool eol, bool critical);

// "HS", "LS", "NS", "PO" for the known-space labels; empty for the exit side; any other
// label trimmed.
std::string short_class_label(std::string_view label);

// The known-space labels in lower case; empty for the exit side; anything else unchanged.
std::string inline_class_label(std::string_view label);

}  // namespace brelvix::domain
