#include "app/dashboard/dashboard_features.hpp"

#include "app/support/site_check.hpp"
#include "app/support/support_routes.hpp"
#include "app/support/update_state.hpp"

namespace brelvix::app {

DashboardFeatures dashboard_features() {
  DashboardFeatures features;
  features.routes = {add_support_routes};
  features.shell.update_note = update_available_note;
  features.shell.support_name = support_name;
  features.work.check_for_update = check_for_update;
  features.work.run_site_check = run_site_check;
  return features;
}

}  // namespace brelvix::app
