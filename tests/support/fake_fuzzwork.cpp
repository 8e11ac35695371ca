#include "support/fake_fuzzwork.hpp"

#include <httplib.h>

#include <sstream>
#include <stdexcept>

#include "base/text.hpp"

namespace brelvix::testing {
namespace {

nlohmann::json figure(double value, bool as_text) {
  if (!as_text) return value;
  std::ostringstream text;
  text.precision(17);
  text << value;
  return text.str();
}

std::vector<int64_t> type_list(const std::string& types) {
  std::vector<int64_t> ids;
  size_t at = 0;
  while (at <= types.size()) {
    size_t end = types.find(',', at);
    if (end == std::string::npos) end = types.size();
    if (auto id = base::parse_i64(std::string_view(types).substr(at, end - at))) ids.push_back(*id);
    at = end + 1;
  }
  return ids;
}

}  // namespace

nlohmann::json fuzzwork_aggregate(double sell_min, double sell_orders, double buy_max, double buy_orders,
                                  bool as_text) {
  auto side = [&](double min, double max, double orders) {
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

FakeFuzzwork::FakeFuzzwork() : server_(std::make_unique<httplib::Server>()) {
  server_->Get("/aggregates/", [this](const httplib::Request& req, httplib::Response& res) {
    FuzzworkQuery query;
    if (size_t mark = req.target.find('?'); mark != std::string::npos) query.raw_query = req.target.substr(mark + 1);
    query.station = req.get_param_value("station");
    query.types = type_list(req.get_param_value("types"));

    std::unique_lock lock(mutex_);
    queries_.push_back(query);
    peak_ = std::max(peak_, ++in_flight_);
    stopping_changed_.wait_for(lock, delay_, [this] { return stopping_; });
    --in_flight_;
    for (int64_t type_id : query.types) {
      if (auto failure = failures_.find(type_id); failure != failures_.end()) {
        res.status = failure->second.status;
        res.set_content(failure->second.body, failure->second.content_type);
        return;
      }
    }
    nlohmann::json answer = nlohmann::json::object();
    for (int64_t type_id : query.types) {
      if (auto found = aggregates_.find(type_id); found != aggregates_.end()) {
        answer[std::to_string(type_id)] = found->second;
      }
    }
    for (const auto& [key, value] : extra_members_) answer[key] = value;
    res.set_content(answer.dump(), "application/json");
  });
  // One request per connection, so that stopping never waits out a kept-alive connection.
  server_->set_keep_alive_max_count(1);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the fake Fuzzwork could not bind a port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeFuzzwork::~FakeFuzzwork() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopping_changed_.notify_all();
  server_->stop();
  thread_.join();
}

std::string FakeFuzzwork::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeFuzzwork::set_aggregate(int64_t type_id, nlohmann::json aggregate) {
  std::lock_guard lock(mutex_);
  aggregates_[type_id] = std::move(aggregate);
}

void FakeFuzzwork::add_member(const std::string& key, nlohmann::json value) {
  std::lock_guard lock(mutex_);
  extra_members_[key] = std::move(value);
}

void FakeFuzzwork::fail_requests_naming(int64_t type_id, FuzzworkFailure failure) {
  std::lock_guard lock(mutex_);
  failures_[type_id] = std::move(failure);
}

void FakeFuzzwork::set_delay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}

std::vector<FuzzworkQuery> FakeFuzzwork::queries() const {
  std::lock_guard lock(mutex_);
  return queries_;
}

int FakeFuzzwork::peak_concurrency() const {
  std::lock_guard lock(mutex_);
  return peak_;
}

void FakeFuzzwork::clear_queries() {
  std::lock_guard lock(mutex_);
  queries_.clear();
  peak_ = 0;
}

}  // namespace brelvix::testing
