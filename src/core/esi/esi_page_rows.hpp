// Paged ESI lists read straight into typed rows: each page's body is read by simdjson with
// nlohmann's acceptance (core/json_dom_reader.hpp), every element of its list goes to the
// row's reader, and the page's rows go to the caller before the next page is asked for. The
// joined document is never built; a page that is not JSON, or not a list, has no rows.
//
// Another list plugs in with its row's reader, one function of the element:
//   std::optional<AssetRow> read_asset_row(const simdjson::dom::element& element);
//   stream_esi_rows(client, path, {}, read_asset_row, [&](std::span<AssetRow> rows, const EsiPageBody&) {...});
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/esi/esi_client.hpp"

namespace simdjson::dom {
class element;
}

namespace brelvix::core {

class JsonDomReader;

using ListElementVisitor = std::function<void(const simdjson::dom::element& element)>;

// Reads page bodies one after another, its buffers reused from one to the next.
class EsiListReader {
 public:
  EsiListReader();
  ~EsiListReader();
  EsiListReader(const EsiListReader&) = delete;
  EsiListReader& operator=(const EsiListReader&) = delete;

  // Calls `each` with every element of the body's list in order. False, and no call, when
  // the body is not a JSON array as nlohmann reads it.
  bool for_each_element(std::string_view body, const ListElementVisitor& each);

 private:
  std::unique_ptr<JsonDomReader> reader_;
};

// Gives nothing for an element that is no row.
template <class Row>
using EsiRowReader = std::optional<Row> (*)(const simdjson::dom::element& element);

// The rows of one page body in list order, the elements that are no row skipped; whether the
// body is a list.
template <class Row>
bool read_esi_page_rows(EsiListReader& reader, std::string_view body, EsiRowReader<Row> read_row,
                        std::vector<Row>& rows) {
  rows.clear();
  return reader.for_each_element(body, [&](const simdjson::dom::element& element) {
    if (std::optional<Row> row = read_row(element)) rows.push_back(std::move(*row));
  });
}

// Every page of the list as `EsiClient::visit_page_bodies` walks it, each handed over as
// `take_page(std::span<Row> rows, const EsiPageBody& page)`; the rows may be moved from.
template <class Row, class TakePage>
std::expected<void, EsiError> stream_esi_rows(const EsiClient& client, std::string_view path,
                                              const base::QueryPairs& query, EsiRowReader<Row> read_row,
                                              TakePage take_page, EsiMemoryCache cache = EsiMemoryCache::Use) {
  EsiListReader reader;
  std::vector<Row> rows;
  return client.visit_page_bodies(
      path, query,
      [&](const EsiPageBody& page) {
        bool list = read_esi_page_rows(reader, page.body, read_row, rows);
        take_page(std::span<Row>(rows), page);
        return list;
      },
      cache);
}

}  // namespace brelvix::core
