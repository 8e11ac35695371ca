// The industry job archive: every signed-in pilot's industry jobs kept in the app database's
// `industry_jobs` table, each new manufacturing job with the cost of the materials it took,
// fixed when the job is first seen. The `industry-sync` job runs it every 15 minutes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <SQLiteCpp/Statement.h>

namespace brelvix::app {

inline constexpr std::string_view ARCHIVE_PRICES_UNREAD =
    "Couldn't read hub prices from Fuzzwork: new manufacturing jobs are archived once it answers.";

// The problems met, in order (each also logged); empty when another run is at work.
std::vector<std::string> sync_industry_jobs();

// The integers in the first column; rows that hold none are skipped.
std::unordered_set<int64_t> collect_industry_job_ids(SQLite::Statement& query);

}  // namespace brelvix::app
