// Small text rules shared by every layer: trimming, strict number reading, ASCII case and
// UTF-8 checks. Pure functions; no locale is ever consulted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::base {

// Trims characters with the Unicode White_Space property from both ends (UTF-8 input;
// invalid bytes are never white space).
std::string_view trim(std::string_view text);

// Trims ASCII blanks, tabs, line feeds, carriage returns, form feeds and vertical tabs.
std::string_view trim_ascii(std::string_view text);

std::string ascii_lower(std::string_view text);
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

// A signed 64-bit decimal: an optional "+" or "-", then one or more ASCII digits, nothing
// else; none when out of range.
std::optional<int64_t> parse_i64(std::string_view text);

// An unsigned decimal with an optional leading "+" (no "-"), at most `max`.
std::optional<uint64_t> parse_unsigned(std::string_view text, uint64_t max);

// A decimal floating-point number as the C locale writes it: optional sign, digits with an
// optional fraction (a digit on at least one side of the point), optional exponent; or
// "inf", "infinity", "nan" in any case. The whole text must be the number.
std::optional<double> parse_f64(std::string_view text);

// The same shape without "inf", "infinity" and "nan", and none when the value overflows: the
// reading of numbers a player types, which are stored and computed with.
std::optional<double> parse_finite_f64(std::string_view text);

bool is_valid_utf8(std::string_view text);

// The first `max_chars` Unicode characters of valid UTF-8 text.
std::string_view utf8_prefix(std::string_view text, size_t max_chars);

// The longest prefix of at most `max_bytes` bytes that does not split a UTF-8 character.
std::string_view utf8_prefix_bytes(std::string_view text, size_t max_bytes);

// True when the text holds a carriage return or a line feed.
bool has_line_break(std::string_view text);

// True when the text holds a control character (C0, DEL or C1 in UTF-8) other than the bytes
// of `allowed`.
bool has_control_character(std::string_view text, std::string_view allowed = {});

}  // namespace brelvix::base
