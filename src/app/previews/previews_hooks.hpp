// What the previews lend other features in both programs: the donation finds the running
// clients and brings the chosen pilot's client to the front, and a market window opened in a
// pilot's game brings that client forward when the player asks for it.
#pragma once

#include "app/jobs/job_work.hpp"

namespace brelvix::app {

void install_previews_hooks(const JobWork& work);

}  // namespace brelvix::app
