/*
 * Waits on a local port for the browser's redirect and finishes the login with it. The port comes
 * from the callback URL; connections are polled for and handled one at a time on the calling
 * thread. A request without this attempt's state and a code gets an error answer, and the waiting
 * goes on. The first match is exchanged for tokens, answered with the outcome and ends the run.
 */
#include "core/pilots/loopback_login.hpp"

#include <fmt/format.h>

#include "base/clock.hpp"
#include "base/status_line.hpp"
#include "base/text.hpp"
#include "core/pilots/code_exchange.hpp"
#include "core/pilots/sign_in_hooks.hpp"
#include "core/pilots/utf8.hpp"
#include "platform/loopback_listener.hpp"

namespace brelvix::core {
namespace {

using namespace std::chrono_literals;

constexpr auto LOGIN_WAIT = 300s;
constexpr auto ACCEPT_POLL = 200ms;
constexpr auto READ_TIMEOUT = 10s;
constexpr size_t REQUEST_BYTES = 4096;

// The inline styles work because write_callback_success allows 'unsafe-inline' for styles in its
// Content-Security-Policy.
constexpr std::string_view SUCCESS_PAGE =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Brelvix</title></head>"
    "<body style=\"font-family:sans-serif;margin:3em\"><h2>Logged in</h2>"
    "<p>You can close this tab and return to Brelvix.</p></body></html>";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text between the first "://" and the next, up to its first "/".
std::string_view host_part(std::string_view url) {
  // Needs a URL that contains "://": without it, npos + 3 would wrap round to 2. callback_port
  // checks this first.
  std::string_view rest = url.substr(url.find("://") + 3);
  rest = rest.substr(0, rest.find("://"));
  return rest.substr(0, rest.find('/'));
}

}  // namespace

std::expected<uint16_t, std::string> callback_port(std::string_view callback_url) {
  if (callback_url.find("://") == std::string_view::npos) {
    return std::unexpected(fmt::format("Bad callback URL {}", callback_url));
  }
  std::string_view host = host_part(callback_url);
  size_t colon = host.find(':');
  // A host part of "localhost:8080" gives 8080; "localhost" alone gives 80, the HTTP default.
  if (colon == std::string_view::npos) return 80;
  std::string_view port = host.substr(colon + 1);
  port = port.substr(0, port.find(':'));
  auto number = base::parse_unsigned(port, 65535);
  if (!number) return std::unexpected(fmt::format("Bad callback port in {}", callback_url));
  return static_cast<uint16_t>(*number);
}

std::string percent_decode_component(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A. A % without two hex digits after it is kept as
      // it is.
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  // Converted only after all bytes are joined, since one character may span several escapes, such
  // as %C3%A9.
  return utf8_lossy(bytes);
}

std::map<std::string, std::string> callback_parameters(std::string_view request) {
  std::string text = utf8_lossy(request);
  std::map<std::string, std::string> params;
  // The target is the second word of the request line.
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  size_t start = 0;
  while (start < text.size() && is_space(text[start])) ++start;
  while (start < text.size() && !is_space(text[start])) ++start;
  while (start < text.size() && is_space(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !is_space(text[end])) ++end;
  // For "GET /callback?code=abc&state=xyz HTTP/1.1" the target is "/callback?code=abc&state=xyz".
  std::string_view target = std::string_view(text).substr(start, end - start);
  size_t mark = target.find('?');
  if (target.empty() || mark == std::string_view::npos) return params;
  std::string_view query = target.substr(mark + 1);
  while (true) {
    size_t amp = query.find('&');
    std::string_view piece = query.substr(0, amp);
    if (size_t eq = piece.find('='); eq != std::string_view::npos) {
      // The split comes before decoding, so an escaped & or = stays inside its value. A repeated
      // name keeps its last value, and a piece without = is skipped.
      params.insert_or_assign(percent_decode_component(piece.substr(0, eq)), percent_decode_component(piece.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return params;
}

void write_callback_error(platform::LoopbackConnection& connection, std::string_view message) {
  connection.write_all(fmt::format(
      "HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
      message.size(), message));
}

// The address of this page carries the login code, so the headers tell the browser not to store
// the page or pass its address on as a referrer.
void write_callback_success(platform::LoopbackConnection& connection) {
  connection.write_all(fmt::format(
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
      "Referrer-Policy: no-referrer\r\nContent-Security-Policy: default-src 'none'; style-src 'unsafe-inline'\r\n"
      "Content-Length: {}\r\nConnection: close\r\n\r\n{}",
      SUCCESS_PAGE.size(), SUCCESS_PAGE));
}

std::expected<std::string, std::string> run_loopback_login(LoginAttempt attempt, bool notify) {
  auto port = callback_port(attempt.callback_url);
  if (!port) return std::unexpected(port.error());
  auto listener = platform::LoopbackListener::bind(*port);
  if (!listener) {
    return std::unexpected(
        fmt::format("Couldn't listen on localhost:{} for the login callback: {}", *port, listener.error().message));
  }
  // Monotonic time keeps the limit unaffected by changes to the system clock.
  auto started = base::clock().monotonic_now();
  while (true) {
    auto accepted = listener->try_accept();
    if (!accepted) return std::unexpected(accepted.error());
    if (!*accepted) {
      // Looked at only when no connection is waiting, so a redirect already queued is still
      // handled after the 300 seconds.
      if (base::clock().monotonic_now() - started > LOGIN_WAIT) {
        return std::unexpected(std::string("Timed out waiting for the EVE login to finish."));
      }
      base::clock().sleep_for(ACCEPT_POLL);
      continue;
    }
    platform::LoopbackConnection& connection = **accepted;
    auto params = callback_parameters(connection.read_once(REQUEST_BYTES, READ_TIMEOUT));
    auto state = params.find("state");
    auto code = params.find("code");
    // Favicons, probes, SSO's error redirects and other attempts' redirects all land here.
    if (state == params.end() || state->second != attempt.state || code == params.end() || code->second.empty()) {
      write_callback_error(connection, CALLBACK_MISMATCH);
      continue;
    }
    // A matching redirect ends the run whether or not the exchange succeeds, because an
    // authorisation code is meant for a single use.
    auto name = exchange_login_code(code->second, attempt.code_verifier, attempt.account);
    if (!name) {
      write_callback_error(connection, name.error());
      return std::unexpected(name.error());
    }
    // Reached only after the exchange has saved the pilot, so the browser isn't told of a login
    // that didn't reach the file.
    write_callback_success(connection);
    if (notify) {
      base::ui_status_set(fmt::format("Logged in {}.", *name));
      navigate_desktop_window("/");
    }
    return *name;
  }
}

}  // namespace brelvix::core
