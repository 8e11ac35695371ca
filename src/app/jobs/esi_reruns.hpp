// Background work that ran while ESI was down runs again as soon as ESI answers, rather than a
// whole period later, so that what it keeps (an archive, a sync's note, a scan's result) is
// filled in again within a minute of ESI's return. Work asks for its rerun when it ends; the
// scheduler takes the waiting jobs once ESI counts as up and makes them due.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brelvix::app {

// The job of that id runs again once ESI answers, when ESI counts as down now; else nothing.
void rerun_if_esi_is_down(std::string_view job_id);

// While ESI counts as up, the ids waiting for it, taken; none while it is down.
std::vector<std::string> take_reruns_once_esi_answers();

}  // namespace brelvix::app
