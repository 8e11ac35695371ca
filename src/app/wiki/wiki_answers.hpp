// What the EVE University wiki's API answers mean: a page out of a parse answer (or the wiki's
// refusal), the fields of a stored page value, and the titles of a query list. Pure readers of
// outside JSON; nothing here throws.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace brelvix::app {

using Json = nlohmann::json;

struct WikiPage {
  std::string title;
  std::string wikitext;
  bool operator==(const WikiPage&) const = default;
};

struct WikiRefusal {
  std::string message;  // "EVE University wiki: {info}"
  bool page_missing = false;  // the page does not exist, worth remembering for a while
  bool operator==(const WikiRefusal&) const = default;
};

// The page value to store for a parse answer: {title, wikitext}, the title after redirects,
// else the requested one. An answer with an `error` member is the wiki's refusal.
std::expected<Json, WikiRefusal> read_parse_answer(const Json& answer, std::string_view requested_title);

// The title and text of whatever is stored under a page key: the `title` text, else the
// requested title; the `wikitext` text, else empty.
WikiPage read_wiki_page(const Json& stored, std::string_view requested_title);

// The message of a stored "page missing" value, when it is one.
const std::string* stored_missing_message(const Json& stored);

// The `title` texts of the answer's `query` list of that name, in order; an answer without
// the list gives none.
std::vector<std::string> wiki_query_titles(const Json& answer, std::string_view list);

// The text elements of a JSON array, in order; anything else gives none.
std::vector<std::string> json_text_elements(const Json& value);

}  // namespace brelvix::app
