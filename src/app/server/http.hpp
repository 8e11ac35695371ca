// The dashboard's own view of one HTTP exchange, independent of the transport, so that the
// router, the guard and the handlers can be run and tested in-process without sockets.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelvix::app {

struct HttpRequest {
  std::string method;
  std::string path;   // the raw path of the address, "/" when empty
  std::string query;  // the raw text after the first "?", not decoded
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, in order
  std::string body;
  std::map<std::string, std::string, std::less<>> params;  // decoded `{name}` segments

  // The first value of a header, or none.
  std::optional<std::string_view> header(std::string_view name) const;

  // Builds a request from a raw target such as "/lp?tab=offers".
  static HttpRequest from_target(std::string method, std::string_view target);
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  // A built-in file answered from memory; when set it is the body and `body` is unused.
  std::string_view static_body;

  // Replaces every header of that name.
  void set_header(std::string_view name, std::string value);
  std::optional<std::string_view> header(std::string_view name) const;
  std::string_view content() const { return static_body.data() ? static_body : std::string_view(body); }

  static HttpResponse text(int status, std::string body, std::string_view content_type = "text/plain; charset=utf-8");
  static HttpResponse empty(int status);
};

}  // namespace brelvix::app
