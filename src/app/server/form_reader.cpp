/*
 * Reads URL-encoded bodies and queries at three levels of strictness. One splitter feeds them all.
 * The loose level decodes a body into an ordered list of pairs, and the form_ helpers look values
 * up in it. The page check runs that list against the page's fields but hands it back unchanged.
 * TypedForm is the strict level: it takes known fields once each, checks every value on entry and
 * then serves typed getters from its own map.
 */
#include "app/server/form_reader.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/url.hpp"

namespace brelvix::app {
namespace {

// Splits before any decoding, so an encoded "&" or "=" stays part of its value. Empty pieces are
// skipped: "a=1&&b" visits a with "1" and then b with an empty value. Only the first "=" divides,
// so "a=b=c" gives a the value "b=c".
template <class Visit>
void each_pair(std::string_view text, Visit visit) {
  size_t start = 0;
  while (start <= text.size()) {
    // The last piece has no "&" after it, and the minimum turns the failed search into the end of
    // the text. The start then moves past the size, which ends the loop.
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

std::optional<uint64_t> read_unsigned(std::string_view text) {
  return base::parse_unsigned(text, std::numeric_limits<uint64_t>::max());
}

// Both bounds are inclusive.
std::optional<std::string_view> range_refusal(const FormField& field, double number) {
  if (number >= field.least && number <= field.most) return std::nullopt;
  return "outside the form's range";
}

// Why the value doesn't read as the field, or none when it does.
std::optional<std::string_view> refusal(const FormField& field, std::string_view value) {
  // A field with choices is judged by exact match alone, and its kind and range play no part. The
  // value is compared as given, so trimming is up to the caller.
  if (!field.choices.empty()) {
    if (std::ranges::find(field.choices, value) != field.choices.end()) return std::nullopt;
    return "not one of the form's choices";
  }
  switch (field.kind) {
    case FieldKind::Text:
      // No input of a page sends a control character but a textarea's tabs and line breaks.
      if (base::has_control_character(value, "\t\r\n")) return "holds a control character";
      return std::nullopt;
    case FieldKind::RawText:
      return std::nullopt;
    case FieldKind::Integer:
      if (auto number = base::parse_i64(value)) return range_refusal(field, static_cast<double>(*number));
      return "invalid digit found in string";
    case FieldKind::Unsigned:
      if (auto number = read_unsigned(value)) return range_refusal(field, static_cast<double>(*number));
      return "invalid digit found in string";
    case FieldKind::Decimal:
      if (auto number = base::parse_finite_f64(value)) return range_refusal(field, *number);
      // The value is refused either way, and the second parse only picks the wording.
      return base::parse_f64(value) ? "not a finite number" : "invalid float literal";
  }
  return std::nullopt;
}

}  // namespace

FormPairs read_form_pairs(std::string_view body) {
  FormPairs pairs;
  each_pair(body, [&](std::string_view key, std::string_view value) {
    pairs.emplace_back(base::percent_decode_lossy(key), base::percent_decode_lossy(value));
  });
  return pairs;
}

// The first of several equal keys wins. The view points into the pairs, so the list must outlive
// it unchanged, which also holds for the other helpers that return views.
std::optional<std::string_view> form_first_as_sent(const FormPairs& pairs, std::string_view key) {
  auto found = std::ranges::find(pairs, key, [](const auto& pair) { return std::string_view(pair.first); });
  if (found == pairs.end()) return std::nullopt;
  return found->second;
}

// An absent key gives the same empty text as an empty value. Use form_first_as_sent to tell them
// apart.
std::string_view form_first(const FormPairs& pairs, std::string_view key) {
  return base::trim(form_first_as_sent(pairs, key).value_or(std::string_view()));
}

std::optional<double> form_decimal(const FormPairs& pairs, std::string_view key) {
  return base::parse_finite_f64(form_first(pairs, key));
}

std::optional<int64_t> form_integer(const FormPairs& pairs, std::string_view key) {
  return base::parse_i64(form_first(pairs, key));
}

std::optional<uint64_t> form_whole_number(const FormPairs& pairs, std::string_view key) {
  return read_unsigned(form_first(pairs, key));
}

std::vector<std::string_view> form_all_as_sent(const FormPairs& pairs, std::string_view key) {
  std::vector<std::string_view> values;
  for (const auto& [name, value] : pairs) {
    if (name == key) values.emplace_back(value);
  }
  return values;
}

std::vector<std::string_view> form_all(const FormPairs& pairs, std::string_view key) {
  std::vector<std::string_view> values = form_all_as_sent(pairs, key);
  for (std::string_view& value : values) value = base::trim(value);
  return values;
}

// A browser leaves unticked boxes out of the body, so the form also sends the full list under
// another key and the difference is taken here. Listed 1, 2 and 3 with 2 ticked gives 1 and 3.
// Values are compared untrimmed, and the result holds copies that don't depend on the pairs.
std::vector<std::string> form_unticked(const FormPairs& pairs, std::string_view listed, std::string_view ticked) {
  std::vector<std::string_view> kept = form_all_as_sent(pairs, ticked);
  std::vector<std::string> unticked;
  for (std::string_view value : form_all_as_sent(pairs, listed)) {
    if (std::ranges::find(kept, value) == kept.end()) unticked.emplace_back(value);
  }
  return unticked;
}

std::expected<QueryMap, HttpResponse> read_query_map(std::string_view query) {
  QueryMap map;
  // The visitor can't stop the walk, so a bad escape is remembered here and refuses the whole
  // query afterwards.
  bool broken = false;
  each_pair(query, [&](std::string_view key, std::string_view value) {
    auto k = base::percent_decode(key, true);
    auto v = base::percent_decode(value, true);
    if (!k || !v) {
      broken = true;
      return;
    }
    // The last of several equal keys wins, unlike form_first: "a=1&a=2" gives 2.
    map.insert_or_assign(std::move(*k), std::move(*v));
  });
  if (broken) return std::unexpected(HttpResponse::text(400, "Failed to deserialize query string"));
  return map;
}

// Keys the page doesn't list are let through, and absent fields are skipped without looking at
// their required flag. An unreadable number alone doesn't refuse the form: with an integer qty and
// a text note, "qty=abc&note=hi" passes, while "qty=abc" fails because nothing in it reads.
std::expected<FormPairs, std::string> read_page_form(std::string_view body, std::span<const FormField> page) {
  auto refused = std::unexpected(std::string(PAGE_FORM_REFUSED));
  FormPairs pairs = read_form_pairs(body);
  bool any_reads = false;
  for (const FormField& field : page) {
    std::optional<std::string_view> first = form_first_as_sent(pairs, field.name);
    if (!first) continue;
    // The actions read a choice or a number by its first value trimmed, a text by every value.
    bool reads = !refusal(field, base::trim(*first));
    if (!field.choices.empty() && !reads) return refused;
    if (field.kind == FieldKind::Text && field.choices.empty()) {
      // Each repeated value is checked, and untrimmed, since a later one could hold a control
      // character that the first doesn't.
      for (std::string_view value : form_all_as_sent(pairs, field.name)) {
        if (refusal(field, value)) return refused;
      }
    }
    any_reads = any_reads || reads;
  }
  // Also refuses an empty body, where no field was found to read.
  if (!any_reads) return refused;
  return pairs;
}

// Stops at the first problem in the order sent, and looks for missing fields only once all pairs
// were taken. Unknown keys are ignored, even when repeated. Values are checked and stored without
// trimming.
std::expected<TypedForm, HttpResponse> TypedForm::read(std::string_view body, std::span<const FormField> fields) {
  TypedForm form;
  for (auto& [key, value] : read_form_pairs(body)) {
    auto field = std::ranges::find(fields, std::string_view(key), &FormField::name);
    if (field == fields.end()) continue;
    // A second copy is refused even when its value is the same, so there is no question of which
    // one counts.
    if (form.values_.contains(key)) return std::unexpected(unprocessable(fmt::format("duplicate field `{}`", key)));
    if (auto why = refusal(*field, value)) return std::unexpected(unprocessable(fmt::format("{}: {}", key, *why)));
    // The moves come last because the messages above still need the key.
    form.values_.emplace(std::move(key), std::move(value));
  }
  for (const FormField& field : fields) {
    // Presence is what counts: a required field sent with an accepted empty value is not missing.
    if (field.required && !form.values_.contains(field.name)) {
      return std::unexpected(unprocessable(fmt::format("missing field `{}`", field.name)));
    }
  }
  // Every page that posts the form sends some of its fields: a body with none of them is no
  // request of the form, and reading it as one would take every default.
  if (!fields.empty() && form.values_.empty()) return std::unexpected(unprocessable("none of the form's fields"));
  return form;
}

// Null means the field wasn't sent. The pointer refers into the form and must not outlive it.
const std::string* TypedForm::value(std::string_view name) const {
  auto found = values_.find(name);
  return found == values_.end() ? nullptr : &found->second;
}

// Absent and empty both give the empty text here, while given keeps them apart.
std::string TypedForm::text(std::string_view name) const {
  const std::string* given = value(name);
  return given ? *given : std::string();
}

std::optional<std::string> TypedForm::given(std::string_view name) const {
  const std::string* value_given = value(name);
  return value_given ? std::optional<std::string>(*value_given) : std::nullopt;
}

// Parses the stored text again on each call. None stands for a field that wasn't sent and also for
// one whose text is no integer, as can happen when the field was declared with another kind.
std::optional<int64_t> TypedForm::integer(std::string_view name) const {
  const std::string* given = value(name);
  return given ? base::parse_i64(*given) : std::nullopt;
}

std::optional<uint64_t> TypedForm::unsigned_integer(std::string_view name) const {
  const std::string* given = value(name);
  return given ? read_unsigned(*given) : std::nullopt;
}

std::optional<double> TypedForm::decimal(std::string_view name) const {
  const std::string* given = value(name);
  return given ? base::parse_finite_f64(*given) : std::nullopt;
}

}  // namespace brelvix::app
