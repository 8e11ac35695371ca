/*
 * Reads the wiki's answers and the stored page values without trusting their shape: a member that
 * is absent or of the wrong type leads to a fallback, an empty list or a null pointer.
 * read_parse_answer builds the value that gets stored, and read_wiki_page reads both the fresh
 * answer and the stored value, so the two must keep the same member names.
 */
#include "app/wiki/wiki_answers.hpp"

#include <algorithm>
#include <array>

#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

// The wiki also answers `error` while it is rate-limited, lagging or read-only; only these
// two say that the page itself is not there.
constexpr std::array<std::string_view, 2> MISSING_PAGE_CODES = {"missingtitle", "invalidtitle"};

std::string text_or(const Json& object, std::string_view name, std::string_view fallback) {
  const std::string* text = domain::json_text(object, name);
  return text ? *text : std::string(fallback);
}

}  // namespace

// An `error` member decides the outcome before `parse` is looked at. The code "missingtitle" sets
// page_missing; another code, or none, leaves it false.
std::expected<Json, WikiRefusal> read_parse_answer(const Json& answer, std::string_view requested_title) {
  if (const Json* error = domain::json_member(answer, "error")) {
    WikiRefusal refusal{"EVE University wiki: " + text_or(*error, "info", "page not found"), false};
    if (const std::string* code = domain::json_text(*error, "code")) {
      refusal.page_missing = std::ranges::find(MISSING_PAGE_CODES, *code) != MISSING_PAGE_CODES.end();
    }
    return std::unexpected(std::move(refusal));
  }
  static const Json no_parse = Json::object();
  const Json* parse = domain::json_member(answer, "parse");
  // An answer with neither `error` nor `parse` still gives a page: for "Rifter" it is the title
  // "Rifter" with empty wikitext.
  WikiPage page = read_wiki_page(parse ? *parse : no_parse, requested_title);
  return Json{{"title", std::move(page.title)}, {"wikitext", std::move(page.wikitext)}};
}

WikiPage read_wiki_page(const Json& stored, std::string_view requested_title) {
  return WikiPage{text_or(stored, "title", requested_title), text_or(stored, "wikitext", "")};
}

const std::string* stored_missing_message(const Json& stored) { return domain::json_text(stored, "missing"); }

std::vector<std::string> wiki_query_titles(const Json& answer, std::string_view list) {
  const Json* query = domain::json_member(answer, "query");
  const Json* titles = query ? domain::json_member(*query, list) : nullptr;
  std::vector<std::string> found;
  if (!titles || !titles->is_array()) return found;
  for (const Json& element : *titles) {
    // Elements without a `title` text are skipped, so the result can be shorter than the list.
    if (const std::string* title = domain::json_text(element, "title")) found.push_back(*title);
  }
  return found;
}

std::vector<std::string> json_text_elements(const Json& value) {
  std::vector<std::string> texts;
  if (!value.is_array()) return texts;
  for (const Json& element : value) {
    // The type is tested first because get would throw on a number or null: [1, "a", null, "b"]
    // gives "a" and "b".
    if (element.is_string()) texts.push_back(element.get<std::string>());
  }
  return texts;
}

}  // namespace brelvix::app
