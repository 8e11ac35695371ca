/*
 * Copies an ESI industry job list into typed rows, one for each array element in the same order.
 * An answer that is no array gives an empty list.
 */
#include "domain/industry/industry_jobs.hpp"

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

// Copies the text out of the JSON, and keeps an absent field apart from an empty string.
std::optional<std::string> text_of(const nlohmann::json& job, std::string_view name) {
  const std::string* text = json_text(job, name);
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

std::vector<IndustryJob> read_industry_jobs(const nlohmann::json& answer) {
  std::vector<IndustryJob> jobs;
  if (!answer.is_array()) return jobs;
  jobs.reserve(answer.size());
  for (const nlohmann::json& job : answer) {
    // No element is filtered out here. The product, cost, end date and status stay optional so
    // that callers can see they were absent, while a missing start date becomes an empty string.
    jobs.push_back({.job_id = json_i64(job, "job_id"),
                    .activity_id = json_i64(job, "activity_id"),
                    .blueprint_type_id = json_i64(job, "blueprint_type_id"),
                    .blueprint_id = json_i64(job, "blueprint_id"),
                    .runs = json_i64(job, "runs"),
                    .facility_id = json_i64(job, "facility_id"),
                    .product_type_id = json_integer(job, "product_type_id"),
                    .cost = json_number(job, "cost"),
                    .start_date = text_of(job, "start_date").value_or(""),
                    .end_date = text_of(job, "end_date"),
                    .status = text_of(job, "status")});
  }
  return jobs;
}

}  // namespace brelvix::domain
