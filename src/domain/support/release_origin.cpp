#include "domain/support/release_origin.hpp"

#include "base/text.hpp"

namespace brelvix::domain {

std::optional<UrlOrigin> split_url_origin(std::string_view url) {
  size_t separator = url.find("://");
  if (separator == std::string_view::npos) return std::nullopt;
  std::string_view rest = url.substr(separator + 3);
  // Without a path, query or fragment the search gives npos, and substr then keeps the whole rest
  // as the authority.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  return UrlOrigin{std::string(url.substr(0, separator)), std::string(authority)};
}

bool same_trusted_origin(std::string_view url, std::string_view reference) {
  auto address = split_url_origin(url);
  auto trusted = split_url_origin(reference);
  if (!address || !trusted) return false;
  if (address->scheme == "https") return base::equals_ignore_ascii_case(address->authority, trusted->authority);
  // Schemes are compared exactly, so "HTTP" or "ftp" ends here as refused.
  if (address->scheme != "http" || trusted->scheme != "http") return false;
  // Plain http only to this machine, and always with a port.
  bool loopback = address->authority.starts_with("127.0.0.1:") || address->authority.starts_with("localhost:");
  return loopback && address->authority == trusted->authority;
}

}  // namespace brelvix::domain
