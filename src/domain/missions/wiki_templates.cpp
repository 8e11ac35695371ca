/*
 * Finds the calls of one template in wiki text and breaks their parameters into named and
 * positional ones. find_wiki_templates gives raw parameter strings, split_template_params sorts
 * them, and next_numbered_param_value then walks the named ones for families of numbered keys.
 * Values stay wiki markup until that last step cleans them.
 */
#include "domain/missions/wiki_templates.hpp"

#include "base/text.hpp"
#include "domain/missions/wiki_scan.hpp"
#include "domain/missions/wikitext.hpp"

namespace brelvix::domain {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Being strict about keys keeps an "=" inside ordinary text from making a named parameter.
bool is_valid_key(std::string_view key) {
  if (key.empty() || !is_ascii_letter(key.front())) return false;
  for (char c : key) {
    if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != ' ' && c != '_') return false;
  }
  return true;
}

// Pipes inside links and nested calls belong to the parameter that holds them.
std::vector<std::string> split_top_level_params(std::string_view text) {
  // Starts with one parameter, so an empty text gives one empty entry, not none.
  std::vector<std::string> params(1);
  // Braces and brackets share one counter: "a|[[b|c]]|d" splits into "a", "[[b|c]]" and "d".
  size_t depth = 0;
  for (size_t i = 0; i < text.size();) {
    std::string_view pair = text.substr(i, 2);
    bool opens = pair == "{{" || pair == "[[";
    bool closes = pair == "}}" || pair == "]]";  // plain text at the top level
    if (opens || closes) {
      if (opens) {
        ++depth;
      } else if (depth > 0) {
        --depth;
      }
      params.back().append(pair);
      i += 2;
    } else if (text[i] == '|' && depth == 0) {
      params.emplace_back();
      ++i;
    } else {
      i = push_char_at(params.back(), text, i);
    }
  }
  return params;
}

}  // namespace

std::optional<size_t> match_template_name(std::string_view text, size_t index, std::string_view name) {
  // Steps over the 9 bytes of the optional namespace. Only the beginning of the name is compared,
  // so the caller must check what follows it.
  if (has_ascii_ci_at(text, index, "template:")) index += 9;
  if (!has_ascii_ci_at(text, index, name)) return std::nullopt;
  return index + name.size();
}

std::vector<WikiTemplate> find_wiki_templates(std::string_view text, std::string_view name) {
  std::vector<WikiTemplate> calls;
  TemplateCallEnds call_ends(text);
  for (size_t start = text.find("{{"); start != std::string_view::npos;) {
    auto name_end = match_template_name(text, skip_ascii_blanks(text, start + 2), name);
    size_t after = name_end ? skip_ascii_blanks(text, *name_end) : text.size();
    // Anything else after the name means another template whose name merely begins like it.
    if (after >= text.size() || (text[after] != '|' && text[after] != '}')) {
      // Moves past the braces only, so a wanted call nested in another template is still found.
      start = text.find("{{", start + 2);
      continue;
    }
    WikiTemplate call{start, call_ends.end_of_call_at(start), {}};
    if (text[after] == '|') {
      // A closed call ends after its "}}", which is cut off here: in "{{X|a}}" end is 7 and the
      // parameters stop at 5. An unclosed call takes the rest of the text.
      size_t params_end = call_ends.is_closed(start) ? call.end - 2 : text.size();
      call.params = split_top_level_params(text.substr(after + 1, params_end - after - 1));
    }
    // Resumes behind the whole call, so calls nested in a match are not listed separately; they
    // remain in its parameters.
    start = text.find("{{", call.end);
    calls.push_back(std::move(call));
  }
  return calls;
}

TemplateParams split_template_params(const std::vector<std::string>& raw) {
  TemplateParams params;
  for (std::string_view param : raw) {
    size_t eq = param.find('=');
    std::string_view key = eq == std::string_view::npos ? std::string_view{} : base::trim(param.substr(0, eq));
    // Only the first "=" splits, and a repeated key keeps its last value. With an invalid key the
    // whole text becomes positional, so "1=foo" stays "1=foo".
    if (is_valid_key(key)) {
      params.named.insert_or_assign(std::string(key), std::string(base::trim(param.substr(eq + 1))));
    } else {
      params.positional.emplace_back(base::trim(param));
    }
  }
  return params;
}

// The bare prefix passes too, and case matters: for "Faction" both "Faction" and "Faction1" match,
// "FactionX" does not.
bool key_is_prefix_digits(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix)) return false;
  for (char c : key.substr(prefix.size())) {
    if (!is_ascii_digit(c)) return false;
  }
  return true;
}

std::optional<std::string> next_numbered_param_value(NamedParamWalk& walk, std::string_view prefix) {
  for (; walk.at != walk.end; ++walk.at) {
    if (!key_is_prefix_digits(walk.at->first, prefix)) continue;
    std::string value = clean_wikitext(walk.at->second);
    if (!value.empty()) {
      // Steps on before returning, so the next call with the same walk does not give this value
      // again. Values that clean to nothing are passed over.
      ++walk.at;
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace brelvix::domain
