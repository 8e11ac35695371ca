// The money feature's screens, pilot tab and jobs as the dashboard registers them.
#pragma once

#include "app/finance/finance_sync.hpp"
#include "app/finance/finances_screen.hpp"
#include "app/finance/fleet_overview.hpp"
#include "app/finance/mining_screen.hpp"
#include "app/finance/mining_sync.hpp"
#include "app/finance/plex_screen.hpp"
#include "app/finance/wallet_tab.hpp"
