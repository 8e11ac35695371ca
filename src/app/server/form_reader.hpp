// Reading URL-encoded bodies and queries. A typed form names its fields: absent ones take
// their defaults, unlisted keys are ignored, and a missing required field, a field given
// twice, a value that doesn't read as its field or a body without any of the form's fields
// refuses the request with 422. A decimal reads only when finite (`base::parse_finite_f64`,
// also the reading for numbers taken from `FormPairs`). A page form judges a `FormPairs` body
// by the same fields before a settings action reads it, so a request the page could not have
// sent changes nothing.
#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/screens/screen_renderer.hpp"
#include "app/server/http.hpp"

namespace brelvix::app {

// Every (key, value) pair in order; never refused (bad escapes stay as written, bytes that
// are not UTF-8 become U+FFFD).
using FormPairs = std::vector<std::pair<std::string, std::string>>;
FormPairs read_form_pairs(std::string_view body);

// How the settings actions read a `FormPairs` body. A key's value is that of the first pair
// with exactly that key; "trimmed" removes Unicode white space from both ends. A number that
// doesn't read (empty text included) is none.
// The first value as sent; none without the key.
std::optional<std::string_view> form_first_as_sent(const FormPairs& pairs, std::string_view key);
// The first value trimmed; the empty text without the key.
std::string_view form_first(const FormPairs& pairs, std::string_view key);
// A finite decimal number (`base::parse_finite_f64`).
std::optional<double> form_decimal(const FormPairs& pairs, std::string_view key);
// A signed 64-bit decimal with an optional "+" or "-".
std::optional<int64_t> form_integer(const FormPairs& pairs, std::string_view key);
// Digits with an optional "+".
std::optional<uint64_t> form_whole_number(const FormPairs& pairs, std::string_view key);
// Every value of the key in body order, empty ones included: trimmed, or as sent.
std::vector<std::string_view> form_all(const FormPairs& pairs, std::string_view key);
std::vector<std::string_view> form_all_as_sent(const FormPairs& pairs, std::string_view key);
// A row of checkboxes with one hidden field per row: every `listed` value, as sent and in
// body order, that no `ticked` value equals exactly.
std::vector<std::string> form_unticked(const FormPairs& pairs, std::string_view listed, std::string_view ticked);

// A query string as a map, the last value of a repeated key winning; 400 when an escape
// doesn't decode.
std::expected<QueryMap, HttpResponse> read_query_map(std::string_view query);

// Text: any text without control characters but tabs and line breaks, which no input of a
// page sends; RawText: any text, for an action that judges it with its own field errors;
// Integer: a signed 64-bit decimal; Unsigned: an unsigned 64-bit one (no "-"); Decimal: a
// finite decimal number ("inf", "nan" and overflow don't read).
enum class FieldKind { Text, RawText, Integer, Unsigned, Decimal };

struct FormField {
  std::string_view name;
  FieldKind kind = FieldKind::Text;
  bool required = false;
  // The values a select or hidden field offers; any other value doesn't read. Empty: free.
  std::span<const std::string_view> choices = {};
  // The numbers a number input takes; one outside them doesn't read.
  double least = -std::numeric_limits<double>::infinity();
  double most = std::numeric_limits<double>::infinity();
};

// What a switch's script posts: "1" for on, "0" for off.
inline constexpr std::string_view SWITCH_CHOICES[] = {"0", "1"};

// A settings action's body as pairs, when it reads as the page's form: no value of a `page`
// field holds what its field refuses (a control character, a value outside the choices), and
// at least one `page` field reads (a number or choice by its first value, trimmed). Numbers
// that don't read are left to the action, which keeps the stored value for them. The error is
// the player's sentence; checkboxes are no `page` fields, since an unticked one is not sent.
std::expected<FormPairs, std::string> read_page_form(std::string_view body, std::span<const FormField> page);
inline constexpr std::string_view PAGE_FORM_REFUSED = "Nothing was saved: that form's fields didn't read.";

class TypedForm {
 public:
  static std::expected<TypedForm, HttpResponse> read(std::string_view body, std::span<const FormField> fields);

  // The field's text, empty when absent.
  std::string text(std::string_view name) const;
  // The field's text, none when absent.
  std::optional<std::string> given(std::string_view name) const;
  // The field's number, none when absent (or not of that kind).
  std::optional<int64_t> integer(std::string_view name) const;
  std::optional<uint64_t> unsigned_integer(std::string_view name) const;
  std::optional<double> decimal(std::string_view name) const;

 private:
  const std::string* value(std::string_view name) const;

  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace brelvix::app
