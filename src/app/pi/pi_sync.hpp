// The daily colony record: every hour the pi-sync job reads each signed-in pilot's colonies
// from ESI, works out what each is set to make and what that is worth a day after market
// fees, export tax and hauling to the market hub, and replaces today's rows of those pilots
// in `pi_daily`, where the PI page reads them.
#pragma once

#include <string>
#include <vector>

namespace brelvix::app {

// One run; the notes of what went wrong, in the order it happened. A run that finds ESI down or
// gets no price from Fuzzwork replaces no row.
std::vector<std::string> run_pi_sync();

// The job's work: a run, its notes logged as warnings.
void pi_sync_job();

}  // namespace brelvix::app
