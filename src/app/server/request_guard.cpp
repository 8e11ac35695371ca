/*
 * Decides for each request whether the router may see it. guard_answer first refuses doubled Host
 * or Origin headers, then checks where the request comes from, and only then looks for the session
 * token, so a good token doesn't make up for a wrong origin. The token may arrive in a cookie, a
 * header or the query; one in the query is answered with a redirect that sets the cookie and drops
 * it from the address. request_guard runs the route when there is no answer of its own and puts
 * the security headers on either result.
 */
#include "app/server/request_guard.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/server/session.hpp"
#include "base/text.hpp"
#include "base/url.hpp"
#include "core/build_settings.hpp"
#include "core/log.hpp"

namespace brelvix::app {
namespace {

// A header holding anything but visible ASCII and tabs counts as absent.
std::optional<std::string_view> usable_header(const HttpRequest& request, std::string_view name) {
  auto value = request.header(name);
  if (!value) return std::nullopt;
  for (char c : *value) {
    auto byte = static_cast<unsigned char>(c);
    if (byte != '\t' && (byte < 0x20 || byte > 0x7E)) return std::nullopt;
  }
  return value;
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool token_matches(std::string_view given, std::string_view token) {
  // An empty token matches nothing, or a cookie with an empty value would be accepted. The equal
  // lengths also keep `given[i]` in range below.
  if (token.empty() || given.size() != token.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < token.size(); ++i) {
    // The XOR is zero only for equal bytes, and the OR keeps a difference once one has been seen,
    // whatever follows.
    difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  }
  return difference == 0;
}

// Takes an Origin, which ends after the port, or a Referer, which goes on with a path; cutting at
// the first "/" brings both down to host and port. An Origin of "null" fails on the scheme.
bool source_passes(std::string_view source, uint16_t port) {
  constexpr std::string_view scheme = "http://";
  if (!source.starts_with(scheme)) return false;
  std::string_view authority = source.substr(scheme.size());
  return is_local_host(port, authority.substr(0, authority.find('/')));
}

std::string_view or_dash(std::optional<std::string_view> value) { return value ? *value : "-"; }

// Visits empty pieces too: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
// The pieces are views into `text`.
template <typename Visit>
void for_each_piece(std::string_view text, char separator, Visit visit) {
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

HttpResponse refusal(std::string body) { return HttpResponse::text(403, std::move(body)); }

// Browsers read "//host" and "/\host" as another server, and drop tabs and line breaks first.
bool is_path_of_this_server(std::string_view path) {
  // The check is made on the decoded path, so "/%2Fhost" is seen as "//host" and turned down.
  std::optional<std::string> decoded = base::percent_decode(path);
  if (!decoded || !decoded->starts_with('/')) return false;
  if (base::has_control_character(*decoded)) return false;
  // A lone "/" is accepted before the second character is looked at, since there is none.
  return decoded->size() == 1 || ((*decoded)[1] != '/' && (*decoded)[1] != '\\');
}

// The scheme and authority of the configured image base: the portraits and icons come from
// there. An authority with anything a policy source can't hold keeps the public default.
std::string image_origin() {
  std::string base = core::service_base_url(core::Service::Images);
  size_t scheme_end = base.find("://");
  // The search starts behind the "://", or the scheme's own slashes would cut the origin short.
  // What is left is scheme, host and port.
  size_t end = base.find_first_of("/?#", scheme_end + 3);
  std::string origin = base.substr(0, end);
  // A space or a semicolon in the authority would end the source or the whole directive in the
  // policy, so only letters, digits, dots, hyphens and colons are let through. An empty authority
  // fails as well.
  bool plain = origin.size() > scheme_end + 3 &&
               std::ranges::all_of(std::string_view(origin).substr(scheme_end + 3), [](char c) {
                 return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == ':';
               });
  return plain ? origin : std::string(core::service_default_url(core::Service::Images));
}

}  // namespace

// The length is compared as well as both ends, so the match is exact: for port 80, "localhost:80"
// has 10 + 2 characters and passes, while "localhost:8080" has 14 and doesn't. A host without a
// port never passes.
bool is_local_host(uint16_t port, std::string_view text) {
  std::string port_text = std::to_string(port);
  for (std::string_view host : {std::string_view("127.0.0.1:"), std::string_view("localhost:")}) {
    if (text.size() == host.size() + port_text.size() && text.starts_with(host) && text.ends_with(port_text)) {
      return true;
    }
  }
  return false;
}

bool origin_allowed(std::string_view method, std::optional<std::string_view> host,
                    std::optional<std::string_view> origin, std::optional<std::string_view> referer,
                    std::optional<std::string_view> sec_fetch_site, uint16_t port) {
  bool host_good = host && is_local_host(port, *host);
  // "same-site" is refused along with "cross-site" because a site doesn't include the port: a page
  // from another local port counts as the same site. "none", or no header at all, goes on to the
  // checks below.
  bool cross_site = sec_fetch_site && (*sec_fetch_site == "same-site" || *sec_fetch_site == "cross-site");
  if (!host_good || cross_site) return false;
  // The Referer counts only when there is no Origin; a wrong Origin isn't rescued by a good
  // Referer.
  std::optional<std::string_view> source = origin ? origin : referer;
  // An address typed in or opened from a bookmark sends neither header, so reading is allowed
  // without a source. A source that is given still has to be local.
  if (method == "GET" || method == "HEAD") return !source || source_passes(*source, port);
  // The remaining methods may change something, so they need evidence: the browser's own
  // "same-origin", or else a local Origin or Referer. Having neither is a refusal here.
  if (sec_fetch_site == std::optional<std::string_view>("same-origin")) return true;
  return source && source_passes(*source, port);
}

// The cookie and the header are tried before the query, so a browser that already holds the cookie
// isn't redirected again when it opens an address with the token in it.
TokenCheck check_session_token(const HttpRequest& request, std::string_view token) {
  constexpr std::string_view cookie_name = "brelvix_token=";
  bool accepted = false;
  if (auto cookie = usable_header(request, "cookie")) {
    // Looks at all the cookies, so an outdated one of the same name doesn't hide a good one after
    // it.
    for_each_piece(*cookie, ';', [&](std::string_view piece) {
      piece = trim_blanks(piece);
      if (piece.starts_with(cookie_name) && token_matches(piece.substr(cookie_name.size()), token)) accepted = true;
    });
  }
  if (accepted) return TokenCheck::Accepted;
  if (auto header = usable_header(request, "x-brelvix-token"); header && token_matches(*header, token)) {
    return TokenCheck::Accepted;
  }
  bool in_query = false;
  if (!request.query.empty()) {
    for_each_piece(request.query, '&', [&](std::string_view piece) {
      if (piece.starts_with("k=") && token_matches(piece.substr(2), token)) in_query = true;
    });
  }
  return in_query ? TokenCheck::InQuery : TokenCheck::Missing;
}

// The decoded form serves only for the check; the path goes back as it came, still encoded.
// "tab=orders&k=abc&x=1" keeps "tab=orders&x=1", and the "?" goes too when nothing is kept.
std::string strip_token_param(const HttpRequest& request) {
  std::string path = request.path.empty() ? "/" : request.path;
  if (!is_path_of_this_server(path)) return "/";
  if (request.query.empty()) return path;
  std::string kept;
  bool any = false;
  for_each_piece(request.query, '&', [&](std::string_view piece) {
    if (piece.size() >= 2 && piece.starts_with("k=")) return;
    // A flag rather than a test for empty text, because a kept piece may itself be empty and still
    // needs its separator.
    if (any) kept += '&';
    kept += piece;
    any = true;
  });
  return any ? path + "?" + kept : path;
}

// The image origin is worked out anew on each call. 'unsafe-inline' is what lets scripts and
// styles written into the page itself run.
std::string content_security_policy() {
  return fmt::format(
      "default-src 'self'; script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'; "
      "img-src 'self' {}; font-src 'self'; connect-src 'self'; object-src 'none'; base-uri 'none'; "
      "form-action 'self'; frame-ancestors 'none'",
      image_origin());
}

void apply_security_headers(HttpResponse& response) {
  response.set_header("x-frame-options", "DENY");
  response.set_header("content-security-policy", content_security_policy());
  response.set_header("x-content-type-options", "nosniff");
  response.set_header("referrer-policy", "same-origin");
}

std::optional<HttpResponse> guard_answer(const HttpRequest& request) {
  // Parsers differ on which of two counts, so a second one, foreign or not, is never left
  // unread behind the first: the request is refused.
  for (std::string_view name : {"host", "origin"}) {
    // Names are compared exactly, so this counts on header names being held in lower case.
    if (std::ranges::count(request.headers, name, &std::pair<std::string, std::string>::first) > 1) {
      core::log("brelvix")->warn("refused {} {} (more than one {} header)", request.method, request.path, name);
      return HttpResponse::text(400, "Bad Request");
    }
  }
  uint16_t port = dashboard_port();
  auto site = usable_header(request, "sec-fetch-site");
  if (!origin_allowed(request.method, usable_header(request, "host"), usable_header(request, "origin"),
                      usable_header(request, "referer"), site, port)) {
    core::log("brelvix")->warn("blocked {} {} (sec-fetch-site {}, dest {}, mode {})", request.method, request.path,
                               or_dash(site), or_dash(usable_header(request, "sec-fetch-dest")),
                               or_dash(usable_header(request, "sec-fetch-mode")));
    return refusal("Cross-origin request blocked");
  }
  // Comes after the origin check, so the health probe skips only the token and still has to name a
  // local host.
  if (request.path == "/health") return std::nullopt;
  switch (check_session_token(request, session_token())) {
    case TokenCheck::Accepted:
      return std::nullopt;
    // The browser follows the redirect with the new cookie and then passes as Accepted; HttpOnly
    // keeps page scripts from reading it.
    case TokenCheck::InQuery: {
      HttpResponse response = HttpResponse::text(302, "");
      response.set_header("location", strip_token_param(request));
      response.set_header("set-cookie",
                          fmt::format("brelvix_token={}; HttpOnly; SameSite=Strict; Path=/", session_token()));
      return response;
    }
    case TokenCheck::Missing:
      break;
  }
  core::log("brelvix")->warn("blocked {} {} (no session token)", request.method, request.path);
  return refusal("This app session isn't authorised. Reopen the app.");
}

HttpResponse request_guard(HttpRequest& request, const RouteHandler& next) {
  std::optional<HttpResponse> own = guard_answer(request);
  HttpResponse response = own ? std::move(*own) : next(request);
  apply_security_headers(response);
  return response;
}

}  // namespace brelvix::app
