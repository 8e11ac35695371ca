// One element of a pilot's ESI industry job list, as the job archive reads it: whole numbers
// that fit 64 bits (0 otherwise), the fee as any number, the dates and status as texts. A
// field a later listing leaves out stays none, so the archive keeps what it stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

inline constexpr int64_t MANUFACTURING_ACTIVITY = 1;

struct IndustryJob {
  int64_t job_id = 0;
  int64_t activity_id = 0;
  int64_t blueprint_type_id = 0;
  int64_t blueprint_id = 0;  // the blueprint item
  int64_t runs = 0;
  int64_t facility_id = 0;
  std::optional<int64_t> product_type_id;
  std::optional<double> cost;  // the installation fee
  std::string start_date;
  std::optional<std::string> end_date;
  std::optional<std::string> status;
};

// Every element of an array, in order; anything else is no jobs.
std::vector<IndustryJob> read_industry_jobs(const nlohmann::json& answer);

}  // namespace brelvix::domain
