// Finds the calls of one named template in wiki text and splits their parameters, as the
// mission guide and the mission identity readers need them: positional and named parameters,
// and numbered families such as Rewards, Rewards2, Rewards3.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

struct WikiTemplate {
  size_t start = 0;  // the opening "{{"
  size_t end = 0;  // just after the closing braces; the text length when the call never closes
  std::vector<std::string> params;  // raw, untrimmed, split at top-level pipes
};

// Keys compare byte-wise, so the walk over `named` runs in byte order of the keys.
using NamedParams = std::map<std::string, std::string>;

struct TemplateParams {
  std::vector<std::string> positional;
  NamedParams named;
};

// Every call of the template `name` (any ASCII case, with or without "template:"), in text
// order. Calls of the same name nested inside a call are part of it and not listed.
std::vector<WikiTemplate> find_wiki_templates(std::string_view text, std::string_view name);

// Matches `name` at `index` (after an optional "template:"); gives the index after the name.
std::optional<size_t> match_template_name(std::string_view text, size_t index, std::string_view name);

// "key = value" goes to `named` when the key is a letter followed by letters, digits, spaces
// or "_"; everything else, trimmed, is positional. Only the first "=" splits.
TemplateParams split_template_params(const std::vector<std::string>& raw);

// The key is the prefix itself or the prefix followed by ASCII digits only.
bool key_is_prefix_digits(std::string_view key, std::string_view prefix);

// A walk over the named parameters in key order, from the first.
struct NamedParamWalk {
  explicit NamedParamWalk(const NamedParams& named) : at(named.begin()), end(named.end()) {}
  NamedParams::const_iterator at;
  NamedParams::const_iterator end;
};

// The cleaned value of the next parameter of the numbered family `prefix` whose cleaned value
// is not empty; none once the walk has passed them all.
std::optional<std::string> next_numbered_param_value(NamedParamWalk& walk, std::string_view prefix);

}  // namespace brelvix::domain
