/*
 * Splits a raw request target into path and query, and keeps header lists whose names match byte
 * for byte, so callers pass them in lower case.
 */
#include "app/server/http.hpp"

#include <algorithm>


namespace brelvix::app {

std::optional<std::string_view> HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // The view points into `headers` and dangles once that entry goes.
    if (key == name) return value;
  }
  return std::nullopt;
}

HttpRequest HttpRequest::from_target(std::string method, std::string_view target) {
  HttpRequest request;
  request.method = std::move(method);
  size_t mark = target.find('?');
  // Without a "?" `mark` is npos and the path takes the whole target; "/a?b?c" gives "/a" and
  // "b?c", "?x=1" gives "/" and "x=1".
  request.path = std::string(target.substr(0, mark));
  if (request.path.empty()) request.path = "/";
  if (mark != std::string_view::npos) request.query = std::string(target.substr(mark + 1));
  return request;
}

void HttpResponse::set_header(std::string_view name, std::string value) {
  // Erasing first leaves one header of that name, now last in order.
  std::erase_if(headers, [&](const auto& header) { return header.first == name; });
  headers.emplace_back(std::string(name), std::move(value));
}

std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

HttpResponse HttpResponse::text(int status, std::string body, std::string_view content_type) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  response.set_header("content-type", std::string(content_type));
  return response;
}

// Unlike `text`, this sets no content-type.
HttpResponse HttpResponse::empty(int status) {
  HttpResponse response;
  response.status = status;
  return response;
}

}  // namespace brelvix::app
