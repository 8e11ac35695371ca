/*
 * Counts the scan's items by kind and renders the form that chooses which kinds to show. The count
 * and kind_is_hidden both go through item_kind_of, so a box and the items it governs agree on the
 * kind.
 */
#include "app/industry/kinds_filter.hpp"

#include <array>
#include <cstddef>

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/industry/item_kinds.hpp"

namespace brelvix::app {

bool kind_is_hidden(const domain::CostedItem& item, const domain::TextSet& hidden) {
  return hidden.contains(domain::item_kind_of(item));
}

std::string render_kinds_filter(std::span<const domain::CostedItem> items, std::string_view tab,
                                const domain::TextSet& hidden) {
  // Runs parallel to ITEM_KINDS: the same index names the kind and its count. An item whose kind
  // isn't in that list is counted nowhere.
  std::array<size_t, domain::ITEM_KINDS.size()> counts{};
  for (const domain::CostedItem& item : items) {
    std::string_view kind = domain::item_kind_of(item);
    for (size_t at = 0; at < domain::ITEM_KINDS.size(); ++at) {
      if (domain::ITEM_KINDS[at] == kind) ++counts[at];
    }
  }
  std::string chips;
  for (size_t at = 0; at < domain::ITEM_KINDS.size(); ++at) {
    // A kind without items gets no box and no hidden field, so the posted form doesn't mention it.
    if (counts[at] == 0) continue;
    std::string label = base::escape_html(domain::ITEM_KINDS[at]);
    // Browsers leave unticked boxes out of a post. The hidden "all" field names each kind offered,
    // so all=A, all=B, show=A tells that B was unticked. The ~ delimiter is needed because the
    // onchange text contains the characters that would end a plain raw string.
    fmt::format_to(std::back_inserter(chips),
                   R"(<label title="{}"><input type="hidden" name="all" value="{}"><input type="checkbox" )"
                   R"~(name="show" value="{}"{} onchange="this.form.requestSubmit()"> {}</label>)~",
                   base::format_count(static_cast<int64_t>(counts[at]), "item"), label, label, hidden.contains(domain::ITEM_KINDS[at]) ? "" : " checked", label);
  }
  return fmt::format(R"(<form method="post" action="/industry/kinds" class="filterbar"><input type="hidden" )"
                     R"(name="tab" value="{}"><span class="muted small">Show:</span> {}</form>)",
                     tab, chips);
}

}  // namespace brelvix::app
