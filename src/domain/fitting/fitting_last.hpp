// The Fit tab's stored fit (`fitting_last`): the EFT text last calculated, whose skills count,
// and what the upgrade search aims at and may spend. Reading falls back member by member to
// the defaults; a posted form changes the stored document.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

inline constexpr std::string_view FITTING_LAST_KEY = "fitting_last";
inline constexpr std::string_view ALL_SKILLS_V = "all5";

struct FitTabOptions {
  std::string activity = "auto";  // "pve", "pvp", "mining"; anything else: guessed from the fit
  double max_each = 100000000;  // ISK per module; 0 or less: no limit
  double budget = 1000000000;  // ISK in total; 0 or less: no limit
};

struct FittingLast {
  std::string eft;
  std::string pilot{ALL_SKILLS_V};
  FitTabOptions options;
};

// A member missing or of another JSON type reads as its default; a number may be any kind.
FittingLast read_fitting_last_value(const nlohmann::json& stored);

// The five posted texts of the Fit tab's form (an "Open in Fittings" button posts two); the fit
// and pilot are none when the form left them out.
struct FitCalcForm {
  std::optional<std::string> eft;
  std::optional<std::string> pilot;
  std::string activity;
  std::string max_each;
  std::string budget;
};

// The document to store for a posted form: the fit and pilot as posted, the activity when one
// was posted, each limit when it reads as a finite number (held at 0 or above); everything else
// as stored. An infinite stored limit is written as null, which reads back as the default.
nlohmann::json next_fitting_last(const nlohmann::json& stored, const FitCalcForm& form);

}  // namespace brelvix::domain
