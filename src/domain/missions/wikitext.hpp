// Reduces a piece of MediaWiki markup from an EVE University wiki page to the text a pilot
// reads: name templates keep their name, links their label, tags and other templates go.
// Used by the mission guide and the mission title readers.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::domain {

std::string clean_wikitext(std::string_view text);

// Every occurrence of `tag`, in any ASCII case, replaced by a line feed.
std::string replace_tag_with_newline(std::string_view text, std::string_view tag);

}  // namespace brelvix::domain
