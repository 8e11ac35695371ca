#include "base/form_encoding.hpp"

namespace brelvix::base {
namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr std::string_view WWW_FORM_KEPT = "*-._";
constexpr std::string_view QUERY_VALUE_KEPT = "-._";

bool is_ascii_alphanumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void append_escaped(std::string& out, unsigned char c) {
  out += '%';
  out += HEX_DIGITS[c >> 4];
  out += HEX_DIGITS[c & 0x0F];
}

// Blanks become "+"; `kept` are the punctuation bytes left as they are.
void append_plus_encoded(std::string& out, std::string_view text, std::string_view kept) {
  for (unsigned char c : text) {
    if (is_ascii_alphanumeric(c) || kept.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      append_escaped(out, c);
    }
  }
}

}  // namespace

std::string percent_encode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (is_ascii_alphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      append_escaped(out, c);
    }
  }
  return out;
}

std::string query_encode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_plus_encoded(out, text, QUERY_VALUE_KEPT);
  return out;
}

std::string encode_form_pair(std::string_view key, std::string_view value) {
  return percent_encode(key) + "=" + percent_encode(value);
}

std::string form_urlencode(const QueryPairs& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out += '&';
    out += encode_form_pair(key, value);
  }
  return out;
}

std::string www_form_urlencode(const QueryPairs& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out += '&';
    append_plus_encoded(out, key, WWW_FORM_KEPT);
    out += '=';
    append_plus_encoded(out, value, WWW_FORM_KEPT);
  }
  return out;
}

}  // namespace brelvix::base
