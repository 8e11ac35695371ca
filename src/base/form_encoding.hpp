// Percent and form encoding of query and form pairs: the strict form of the sign-in's
// addresses and bodies (a blank is %20), and the WHATWG form serialisation that ESI queries
// use (a blank is "+").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelvix::base {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// Keeps A-Z, a-z, 0-9, "-", ".", "_" and "~"; every other byte becomes %XX (upper case).
std::string percent_encode(std::string_view text);

// Keeps A-Z, a-z, 0-9 and the bytes of `kept`; every other byte becomes %XX (upper case).
std::string percent_encode_keeping(std::string_view text, std::string_view kept);

// A query value of a page link: keeps A-Z, a-z, 0-9, "-", "." and "_"; a blank becomes "+";
// every other byte %XX (upper case), "~" included.
std::string query_encode(std::string_view text);

// key=value, both percent-encoded.
std::string encode_form_pair(std::string_view key, std::string_view value);

// The encoded pairs joined with "&"; empty for no pairs.
std::string form_urlencode(const QueryPairs& pairs);

// The application/x-www-form-urlencoded serialisation of the WHATWG URL standard: keeps
// A-Z, a-z, 0-9, "*", "-", ".", "_"; a blank becomes "+"; every other byte %XX.
std::string www_form_urlencode(const QueryPairs& pairs);

}  // namespace brelvix::base
