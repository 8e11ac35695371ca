// EFT fit text, the plain-text form players copy out of the game and community tools: read
// into an `EftFit`, resolved by name into a `Fit`, and written back from a `Fit`. A line naming
// an implant is one of the fit's implants wherever it stands, as players paste them in a
// section of their own after the modules and drones.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/fit.hpp"

namespace brelvix::domain {

struct EftModuleLine {
  std::string name;
  std::optional<std::string> charge;
  bool offline = false;
  friend bool operator==(const EftModuleLine&, const EftModuleLine&) = default;
};

struct EftQuantityLine {
  std::string name;
  int64_t count = 0;
  friend bool operator==(const EftQuantityLine&, const EftQuantityLine&) = default;
};

struct EftFit {
  std::string ship;  // as written
  std::string name;
  std::vector<EftModuleLine> modules;
  std::vector<EftQuantityLine> quantities;
};

struct ResolvedFit {
  EftFit eft;
  Fit fit;
  std::vector<std::string> unknown_names;  // in the order met, repeats kept
  std::vector<std::string> boosters;  // booster lines as written: the fit holds no boosters, so none counts
};

// More drones than this on one line is not a drone stack anyone flies.
inline constexpr int64_t MAX_DRONES_PER_LINE = 500;

std::expected<EftFit, std::string> parse_eft_fit(std::string_view text);
std::expected<ResolvedFit, std::string> resolve_eft_fit(const DogmaTables& tables, std::string_view text);
std::optional<int64_t> lookup_type_by_name(const DogmaTables& tables, std::string_view name);
std::string format_unknown_fit_names_error(std::span<const std::string> names);
// A fit name as it can stand in a header: a line feed or "]" would end the header early when
// the text is read back, so each becomes a blank.
std::string eft_header_name(std::string_view name);
std::string fit_to_eft_text(const DogmaTables& tables, const Fit& fit, std::string_view fit_name);

}  // namespace brelvix::domain
