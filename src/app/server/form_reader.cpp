#include "app/server/form_reader.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/url.hpp"

namespace brelvix::app {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes that don't form UTF-8 become U+FFFD, one for each bad byte.
std::string repair_utf8(std::string_view bytes) {
  if (base::is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t len = 1;
    auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead >= 0xF0) len = 4;
    else if (lead >= 0xE0) len = 3;
    else if (lead >= 0xC0) len = 2;
    std::string_view piece = bytes.substr(i, len);
    if (lead >= 0x80 && (piece.size() < len || !base::is_valid_utf8(piece))) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out += piece;
      i += len;
    }
  }
  return out;
}

std::string lenient_decode(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      bytes += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return repair_utf8(bytes);
}

template <class Visit>
void each_pair(std::string_view text, Visit visit) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = std::min(text.find('&', start), text.size());
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty()) {
      size_t eq = piece.find('=');
      visit(piece.substr(0, eq), eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
    }
    start = end + 1;
  }
}

HttpResponse unprocessable(std::string reason) {
  return HttpResponse::text(422, "Failed to deserialize form body: " + reason);
}

}  // namespace

FormPairs read_form_pairs(std::string_view body) {
  FormPairs pairs;
  each_pair(body, [&](std::string_view key, std::string_view value) {
    pairs.emplace_back(lenient_decode(key), lenient_decode(value));
  });
  return pairs;
}

std::expected<QueryMap, HttpResponse> read_query_map(std::string_view query) {
  QueryMap map;
  bool broken = false;
  each_pair(query, [&](std::string_view key, std::string_view value) {
    auto k = base::percent_decode(key, true);
    auto v = base::percent_decode(value, true);
    if (!k || !v) {
      broken = true;
      return;
    }
    map.insert_or_assign(std::move(*k), std::move(*v));
  });
  if (broken) return std::unexpected(HttpResponse::text(400, "Failed to deserialize query string"));
  return map;
}

std::expected<TypedForm, HttpResponse> TypedForm::read(std::string_view body, std::span<const FormField> fields) {
  TypedForm form;
  for (auto& [key, value] : read_form_pairs(body)) {
    auto field = std::ranges::find(fields, std::string_view(key), &FormField::name);
    if (field == fields.end()) continue;
    if (form.values_.contains(key)) return std::unexpected(unprocessable(fmt::format("duplicate field `{}`", key)));
    if (field->kind == FieldKind::Integer && !base::parse_i64(value)) {
      return std::unexpected(unprocessable(fmt::format("{}: invalid digit found in string", key)));
    }
    form.values_.emplace(std::move(key), std::move(value));
  }
  for (const FormField& field : fields) {
    if (field.required && !form.values_.contains(field.name)) {
      return std::unexpected(unprocessable(fmt::format("missing field `{}`", field.name)));
    }
  }
  return form;
}

std::string TypedForm::text(std::string_view name) const {
  auto found = values_.find(name);
  return found == values_.end() ? std::string() : found->second;
}

std::optional<int64_t> TypedForm::integer(std::string_view name) const {
  auto found = values_.find(name);
  return found == values_.end() ? std::nullopt : base::parse_i64(found->second);
}

}  // namespace brelvix::app
