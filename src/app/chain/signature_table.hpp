// The system panel's signature table: each signature with its code form, where it leads (or
// the "Hole to" buttons that tie it to a link), and a bookmark name to copy.
#pragma once

#include <string>

#include "app/chain/system_panel.hpp"
#include "domain/chain/gas_values.hpp"

namespace brelvix::app {

std::string render_signature_table(const SystemPanelInput& input, const PanelExit& exit,
                                   const domain::GasChips& gas_chips);

}  // namespace brelvix::app
