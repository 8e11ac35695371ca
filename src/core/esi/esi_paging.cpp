/*
 * Builds the paged reads in layers on visit_page_bodies, which fetches the first page, learns the
 * count from its headers and asks for the rest in order. visit_all_pages parses each body, and
 * get_all_pages joins the parsed arrays into one document. A failed page ends the walk with its
 * error, after the pages before it have already been visited.
 */
#include "core/esi/esi_paging.hpp"

#include <optional>
#include <string>

#include "base/text.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/esi_headers.hpp"
#include "core/esi/esi_memory_cache.hpp"

namespace brelvix::core {
std::optional<int64_t> esi_page_count(const http::Headers& headers) {
  auto value = header_value(headers, "X-Pages");
  if (!value || !is_visible_ascii(*value)) return std::nullopt;
  return base::parse_i64(*value);
}

base::QueryPairs remove_page_param(const base::QueryPairs& query) {
  base::QueryPairs kept;
  for (const auto& pair : query) {
    if (pair.first != "page") kept.push_back(pair);
  }
  return kept;
}

std::expected<void, EsiError> EsiClient::visit_page_bodies(std::string_view path, const base::QueryPairs& query,
                                                          const PageBodyVisitor& visit, EsiMemoryCache cache) const {
  auto answer = get_answer(path, query, cache);
  if (!answer) return std::unexpected(answer.error());
  auto pages = esi_page_count((*answer)->headers);
  bool list = visit(EsiPageBody{(*answer)->body, (*answer)->headers, (*answer)->status});
  // An unreadable count, one below 2 or a first body that is no list ends the walk here. With
  // X-Pages 3 the loop asks for pages 2 and 3.
  if (!pages || *pages < 2 || !list) return {};
  for (int64_t page = 2; page <= *pages; ++page) {
    // A "page" pair from the caller is dropped so that the request carries just one.
    base::QueryPairs paged = remove_page_param(query);
    paged.emplace_back("page", std::to_string(page));
    // The page before is let go first: only one page body is held at a time.
    answer->reset();
    answer = get_answer(path, paged, cache);
    if (!answer) return std::unexpected(answer.error());
    visit(EsiPageBody{(*answer)->body, (*answer)->headers, (*answer)->status});
  }
  return {};
}

std::expected<void, EsiError> EsiClient::visit_all_pages(std::string_view path, const base::QueryPairs& query,
                                                        const PageVisitor& visit) const {
  return visit_page_bodies(path, query, [&visit](const EsiPageBody& body) {
    EsiResponse page{esi_body_json(body.body), body.headers, body.status};
    bool list = page.body.is_array();
    visit(page);
    return list;
  });
}

std::expected<EsiResponse, EsiError> EsiClient::get_all_pages(std::string_view path, const base::QueryPairs& query) const {
  std::optional<EsiResponse> joined;
  auto walked = visit_all_pages(path, query, [&joined](EsiResponse& page) {
    // The first page is kept whole, so the result has its headers and status; later pages add only
    // their items.
    if (!joined) {
      joined = std::move(page);
      return;
    }
    if (!page.body.is_array()) return;
    for (nlohmann::json& item : page.body) joined->body.push_back(std::move(item));
  });
  if (!walked) return std::unexpected(walked.error());
  // Set whenever the walk succeeds, since success implies a visited first page.
  return std::move(*joined);
}

std::expected<nlohmann::json, EsiError> EsiClient::get_all_pages_json(std::string_view path,
                                                                       const base::QueryPairs& query) const {
  auto response = get_all_pages(path, query);
  if (!response) return std::unexpected(response.error());
  return std::move(response->body);
}

}  // namespace brelvix::core
