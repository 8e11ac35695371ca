#include "core/pilots/sso_token_endpoint.hpp"

#include <fmt/format.h>

#include "core/build_settings.hpp"
#include "core/config.hpp"

namespace brelvix::core {
namespace {

bool is_alphanumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

template <typename Keep>
std::string encode_pairs(const FormPairs& pairs, Keep keep, bool blank_as_plus) {
  std::string out;
  auto encode = [&](std::string_view text) {
    for (unsigned char c : text) {
      if (keep(c)) out += static_cast<char>(c);
      else if (c == ' ' && blank_as_plus) out += '+';
      else out += fmt::format("%{:02X}", c);
    }
  };
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out += '&';
    encode(key);
    out += '=';
    encode(value);
  }
  return out;
}

}  // namespace

std::string strict_form_encode(const FormPairs& pairs) {
  return encode_pairs(
      pairs, [](unsigned char c) { return is_alphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~'; }, false);
}

std::string whatwg_form_encode(const FormPairs& pairs) {
  return encode_pairs(
      pairs, [](unsigned char c) { return is_alphanumeric(c) || c == '*' || c == '-' || c == '.' || c == '_'; }, true);
}

std::string sso_url(std::string_view path) { return service_base_url(Service::Sso) + std::string(path); }

std::expected<http::Response, std::string> post_sso_token_form(std::string body) {
  http::Request request;
  request.method = "POST";
  request.url = sso_url("/v2/oauth/token");
  request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
  request.body = std::move(body);
  request.user_agent = fmt::format("brelvix/{} ({})", PROGRAM_VERSION, config_read()->contact);
  request.timeouts.overall = std::chrono::seconds(20);
  request.follow_redirects = false;
  auto response = http::send(request);
  if (!response) return std::unexpected(response.error().message);
  return *response;
}

}  // namespace brelvix::core
