// The Invention tab: the Tech II and Tech III items that pay to invent and build with the
// pilots' skills (inventor, chance, decryptor, runs, costs, ISK a day), those that would pay
// once some pilot trains the missing skills, and what the last invention scan left out.
#pragma once

#include <string>

namespace brelvix::app {

// Takes the invention scan state's own lock, never the industry scan's with it.
// `skills_left_out`: the last industry scan couldn't read some pilot's skills.
std::string render_invention_tab(bool skills_left_out);

}  // namespace brelvix::app
