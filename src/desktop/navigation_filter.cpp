/*
 * Sorts addresses by plain text checks on a lower-cased copy. The two request handlers first test
 * for the dashboard, then pass the rest to open_external, which ignores whatever is not an outside
 * web link. Nothing is stored, so the port comes with each call.
 */
#include "desktop/navigation_filter.hpp"

#include <string>

#include "base/text.hpp"
#include "platform/browser.hpp"

namespace brelvix::desktop {
namespace {

// Cuts at the first slash, question mark or hash: "localhost:5000/a?b" gives "localhost:5000".
// Without any of them the whole text is returned.
std::string_view authority_of(std::string_view rest) { return rest.substr(0, rest.find_first_of("/?#")); }

void open_external(std::string_view url) {
  if (is_external_web_link(url)) (void)platform::open_in_browser(url);
}

}  // namespace

bool is_local_dashboard_url(std::string_view url, uint16_t port) {
  std::string lower = base::ascii_lower(url);
  std::string_view rest = lower;
  if (!rest.starts_with("http://")) return false;
  std::string_view authority = authority_of(rest.substr(7));
  if (authority.find('@') != std::string_view::npos) return false;
  auto colon = authority.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view host = authority.substr(0, colon);
  std::string_view port_text = authority.substr(colon + 1);
  // The port is compared as text, so for 5000 neither "05000" nor an empty port matches.
  return (host == "127.0.0.1" || host == "localhost") && port_text == std::to_string(port);
}

bool is_external_web_link(std::string_view url) {
  std::string lower = base::ascii_lower(url);
  std::string_view rest = lower;
  if (rest.starts_with("https://")) {
    rest.remove_prefix(8);
  } else if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else {
    return false;
  }
  std::string_view host = authority_of(rest);
  // Takes what follows the last @, then drops the port: "me@localhost:1" becomes "localhost" and
  // is not external.
  if (auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  host = host.substr(0, host.find(':'));
  return !host.empty() && host != "127.0.0.1" && host != "localhost";
}

// The blank page is accepted here only; as a new window it is denied.
bool on_navigation_request(std::string_view url, uint16_t port) {
  if (is_local_dashboard_url(url, port) || url == "about:blank") return true;
  open_external(url);
  return false;
}

NewWindowAction on_new_window_request(std::string_view url, uint16_t port) {
  if (is_local_dashboard_url(url, port)) return NewWindowAction::LoadInView;
  open_external(url);
  return NewWindowAction::Deny;
}

}  // namespace brelvix::desktop
