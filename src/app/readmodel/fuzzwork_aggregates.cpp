/*
 * Answers a lookup from the cache first and sends only the ids it lacks out over HTTP. Those ids
 * are sorted, stripped of repeats and cut into chunks, which the calling thread and a few helpers
 * take from a shared counter. Each answer goes into the cache from the thread that fetched it, and
 * the caller merges the answers into its result once the helpers have joined. A failed chunk is
 * logged and leaves its types out of the result.
 */
#include "app/readmodel/fuzzwork_aggregates.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/readmodel/fuzzwork_cache.hpp"
#include "base/clock.hpp"
#include "core/build_settings.hpp"
#include "core/config.hpp"
#include "base/form_encoding.hpp"
#include "core/http/http_client.hpp"
#include "core/log.hpp"

namespace brelvix::app {
namespace {

using Answer = std::vector<std::pair<int64_t, FuzzworkAggregate>>;

// The query values are form-encoded, so the commas between the ids travel as "%2C".
std::string aggregates_url(int64_t station_id, std::span<const int64_t> chunk) {
  std::string types;
  for (int64_t type_id : chunk) {
    if (!types.empty()) types += ',';
    types += std::to_string(type_id);
  }
  return core::service_base_url(core::Service::Fuzzwork) + "/aggregates/?" +
         base::www_form_urlencode({{"station", std::to_string(station_id)}, {"types", std::move(types)}});
}

std::optional<Answer> fetch_chunk(int64_t station_id, std::span<const int64_t> chunk, const std::string& user_agent) {
  core::http::Request request;
  request.url = aggregates_url(station_id, chunk);
  request.user_agent = user_agent;
  request.timeouts.overall = std::chrono::seconds(30);
  auto response = core::http::send(request);
  // No response, or a 4xx or 5xx status, fails the chunk. A body with another status goes to the
  // parser, which decides whether it is usable.
  if (!response || (response->status >= 400 && response->status <= 599)) return std::nullopt;
  return read_fuzzwork_answer(response->body);
}

// The chunks are views into `ids`, so the caller's list must outlive them. With 200 ids to a
// chunk, 450 ids give 200, 200 and 50.
std::vector<std::span<const int64_t>> chunks_of(std::span<const int64_t> ids) {
  std::vector<std::span<const int64_t>> chunks;
  for (size_t start = 0; start < ids.size(); start += FUZZWORK_CHUNK_IDS) {
    chunks.push_back(ids.subspan(start, std::min(FUZZWORK_CHUNK_IDS, ids.size() - start)));
  }
  return chunks;
}

// Each chunk's answer, stored in the cache as it arrives; a failed chunk stays empty.
std::vector<std::optional<Answer>> fetch_chunks(int64_t station_id, std::span<const int64_t> missing, double now) {
  const auto chunks = chunks_of(missing);
  // Sized before any thread starts: each index is written by one thread only and the vector never
  // reallocates, so the slots need no lock.
  std::vector<std::optional<Answer>> answers(chunks.size());
  const std::string user_agent = core::default_user_agent();
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < chunks.size(); i = next++) {
      answers[i] = fetch_chunk(station_id, chunks[i], user_agent);
      if (answers[i]) {
        fuzzwork_cache().store(station_id, *answers[i], now);
      } else {
        core::log("brelvix::readmodel")->debug("Fuzzwork: a chunk of {} types failed", chunks[i].size());
      }
    }
  };
  {
    std::vector<std::jthread> helpers;
    // Counting starts at 1 because the calling thread works too: 3 chunks start 2 helpers, 10
    // chunks start 3, and a single chunk starts none.
    for (size_t i = 1; i < std::min(FUZZWORK_PARALLEL_CHUNKS, chunks.size()); ++i) helpers.emplace_back(work);
    work();
  }  // every helper has joined here
  return answers;
}

}  // namespace

std::optional<HubAggregates> fuzzwork_aggregates(int64_t station_id, std::span<const int64_t> type_ids) {
  // Taken once, before any request, so a stored entry's age counts from the start of the lookup,
  // not from its arrival.
  const double now = base::unix_seconds(base::clock().now());
  HubAggregates result;
  std::vector<int64_t> missing = fuzzwork_cache().take_fresh(station_id, type_ids, now, result);
  if (missing.empty()) return result;
  // The cache returns missing ids in request order, repeats included, and unique drops only
  // adjacent ones, hence the sort: 35, 34, 35 becomes 34, 35.
  std::ranges::sort(missing);
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());

  // One cached type is enough for a result even when every chunk fails; so is an answered chunk
  // without members.
  bool have_data = !result.empty();
  for (auto& answer : fetch_chunks(station_id, missing, now)) {
    if (!answer) continue;
    have_data = true;
    for (auto& [type_id, aggregate] : *answer) result.insert_or_assign(type_id, std::move(aggregate));
  }
  if (!have_data) return std::nullopt;
  return result;
}

}  // namespace brelvix::app
