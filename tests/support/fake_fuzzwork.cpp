/*
 * Answers aggregate requests from a Market that the setters fill and the handler registered on the
 * fake reads. Both sides lock the Market's mutex, because requests are answered on server threads
 * while a test may still be changing the data. A request is parsed, checked against the chosen
 * failures and only then answered with aggregates. The queries reported to tests come from the
 * fake's log through the same parser.
 */
#include "support/fake_fuzzwork.hpp"

#include <sstream>

#include "base/text.hpp"

namespace brelvix::testing {
namespace {

nlohmann::json figure(double value, bool as_text) {
  if (!as_text) return value;
  std::ostringstream text;
  // 17 significant digits are enough to read the same double back; 0.1 is written as
  // 0.10000000000000001.
  text.precision(17);
  text << value;
  return text.str();
}

std::vector<int64_t> type_list(const std::string& types) {
  std::vector<int64_t> ids;
  size_t at = 0;
  // For "34,35" the pieces end at 2 and 5, and `at` then becomes 6, past the size of 5, which ends
  // the loop. Pieces that parse_i64 rejects are left out.
  while (at <= types.size()) {
    size_t end = types.find(',', at);
    if (end == std::string::npos) end = types.size();
    if (auto id = base::parse_i64(std::string_view(types).substr(at, end - at))) ids.push_back(*id);
    at = end + 1;
  }
  return ids;
}

FuzzworkQuery query_of(const ReceivedRequest& request) {
  return {request.query, request.param("station").value_or(""), type_list(request.param("types").value_or(""))};
}

FakeResponse failure_answer(const FuzzworkFailure& failure, std::chrono::milliseconds delay) {
  return FakeResponse{
      .status = failure.status, .body = failure.body, .content_type = failure.content_type, .delay = delay};
}

}  // namespace

nlohmann::json fuzzwork_aggregate(double sell_min, double sell_orders, double buy_max, double buy_orders,
                                  bool as_text) {
  auto side = [&](double min, double max, double orders) {
    // The figures follow from the few arguments. A sell_min of 100 with 5 orders gives min 100,
    // max 120, average and median 110, and volume 500. The percentile equals min on both sides, so
    // for buy it is 0.9 times buy_max.
    return nlohmann::json{{"weightedAverage", figure((min + max) / 2, as_text)},
                          {"max", figure(max, as_text)},
                          {"min", figure(min, as_text)},
                          {"stddev", figure(1.5, as_text)},
                          {"median", figure((min + max) / 2, as_text)},
                          {"volume", figure(orders * 100, as_text)},
                          {"orderCount", figure(orders, as_text)},
                          {"percentile", figure(min, as_text)}};
  };
  return {{"buy", side(buy_max * 0.9, buy_max, buy_orders)}, {"sell", side(sell_min, sell_min * 1.2, sell_orders)}};
}

FakeResponse FakeFuzzwork::Market::answer(const ReceivedRequest& request) {
  FuzzworkQuery query = query_of(request);
  // Without a readable station number, the rules and aggregates for single stations are skipped
  // and the general ones answer.
  auto station = base::parse_i64(query.station);
  std::lock_guard lock(mutex);
  if (station) {
    // A station's failure is looked up first and so wins over a type's. Among types, the first
    // failing one in request order decides.
    if (auto failure = station_failures.find(*station); failure != station_failures.end()) {
      return failure_answer(failure->second, delay);
    }
  }
  for (int64_t type_id : query.types) {
    if (auto failure = type_failures.find(type_id); failure != type_failures.end()) {
      return failure_answer(failure->second, delay);
    }
  }
  nlohmann::json answer = nlohmann::json::object();
  for (int64_t type_id : query.types) {
    auto own = station ? station_aggregates.find({*station, type_id}) : station_aggregates.end();
    if (own != station_aggregates.end()) {
      answer[std::to_string(type_id)] = own->second;
    } else if (auto found = aggregates.find(type_id); found != aggregates.end()) {
      answer[std::to_string(type_id)] = found->second;
    }
  }
  // Added last, so a member whose key is a requested type id replaces that type's aggregate.
  for (const auto& [key, value] : extra_members) answer[key] = value;
  FakeResponse response = json_answer(answer.dump());
  response.delay = delay;
  return response;
}

FakeFuzzwork::FakeFuzzwork(FakeService& fake) : fake_(fake) {
  // The fake keeps one route per method, path and query, so a second FakeFuzzwork on the same fake
  // takes over from the first.
  fake_.on_request("GET", PATH, [market = market_](const ReceivedRequest& request) { return market->answer(request); });
}

void FakeFuzzwork::set_aggregate(int64_t type_id, nlohmann::json aggregate) {
  std::lock_guard lock(market_->mutex);
  market_->aggregates[type_id] = std::move(aggregate);
}

void FakeFuzzwork::set_aggregate(int64_t station_id, int64_t type_id, nlohmann::json aggregate) {
  std::lock_guard lock(market_->mutex);
  market_->station_aggregates[{station_id, type_id}] = std::move(aggregate);
}

void FakeFuzzwork::add_member(const std::string& key, nlohmann::json value) {
  std::lock_guard lock(market_->mutex);
  market_->extra_members[key] = std::move(value);
}

void FakeFuzzwork::fail_requests_naming(int64_t type_id, FuzzworkFailure failure) {
  std::lock_guard lock(market_->mutex);
  market_->type_failures[type_id] = std::move(failure);
}

void FakeFuzzwork::fail_station(int64_t station_id, FuzzworkFailure failure) {
  std::lock_guard lock(market_->mutex);
  market_->station_failures[station_id] = std::move(failure);
}

void FakeFuzzwork::set_delay(std::chrono::milliseconds delay) {
  std::lock_guard lock(market_->mutex);
  // The delay is copied into an answer when it is built, so a change does not affect answers
  // already on their way.
  market_->delay = delay;
}

std::vector<FuzzworkQuery> FakeFuzzwork::queries() const {
  std::vector<FuzzworkQuery> queries;
  // Requests are logged before they are answered, so those that were made to fail appear here too.
  for (const ReceivedRequest& request : fake_.requests("GET", PATH)) queries.push_back(query_of(request));
  return queries;
}

}  // namespace brelvix::testing
