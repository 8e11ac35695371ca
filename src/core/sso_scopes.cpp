/*
 * Joins the scope list into one string, without a leading blank.
 */
#include "core/sso_scopes.hpp"

namespace brelvix::core {

std::string sso_scopes() {
  std::string joined;
  for (std::string_view scope : SSO_SCOPES) {
    if (!joined.empty()) joined += ' ';
    joined += scope;
  }
  return joined;
}

}  // namespace brelvix::core
