// What the desktop window's web view may load: the local dashboard and the blank page stay
// in the view, web links of other hosts go to the system browser, everything else stops.
#pragma once

#include <cstdint>
#include <string_view>

namespace brelvix::desktop {

// http:// (not https) 127.0.0.1 or localhost on exactly this port, no user info.
bool is_local_dashboard_url(std::string_view url, uint16_t port);

// An http(s) address whose host is neither 127.0.0.1 nor localhost.
bool is_external_web_link(std::string_view url);

enum class NewWindowAction { LoadInView, Deny };

// True to let the view load the address; an external link is opened in the browser.
bool on_navigation_request(std::string_view url, uint16_t port);

// No new window ever opens: a dashboard page is loaded in the view itself, so it passes the
// navigation filter like any other load; an external link is opened in the browser.
NewWindowAction on_new_window_request(std::string_view url, uint16_t port);

}  // namespace brelvix::desktop
