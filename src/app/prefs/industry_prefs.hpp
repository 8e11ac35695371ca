// The player's stored industry set-up, as every industry screen, action and scan reads it.
#pragma once

#include "domain/industry/industry_settings.hpp"

namespace brelvix::app {

// The stored `industry` preference, read afresh on every call; never fails.
domain::IndustrySettings load_industry_settings();

}  // namespace brelvix::app
