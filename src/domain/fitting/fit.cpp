#include "domain/fitting/fit.hpp"

namespace brelvix::domain {

std::optional<FitActivity> FitActivity::parse(std::string_view text) {
  if (text == "pve") return FitActivity{pve};
  if (text == "pvp") return FitActivity{pvp};
  if (text == "mining") return FitActivity{mining};
  return std::nullopt;
}

std::string_view FitActivity::text() const {
  switch (value) {
    case pvp: return "pvp";
    case mining: return "mining";
    default: return "pve";
  }
}

}  // namespace brelvix::domain
