/*
 * Looks for the running copy's window by title and falls back to a modal message, or to a log
 * record without a display. The title is the constant build_desktop_window sets, so both must keep
 * using it.
 */
#include "desktop/second_instance.hpp"

#include <string>

#include <gtk/gtk.h>

#include "core/log.hpp"
#include "desktop/desktop_window.hpp"
#include "platform/window_raise.hpp"

namespace brelvix::desktop {

void handle_second_instance() {
  if (platform::raise_window_titled(WINDOW_TITLE)) return;
  // This process has not set up GTK yet, and the dialog needs it.
  if (!gtk_init_check(nullptr, nullptr)) {
    core::log("brelvix::desktop")->info("another copy runs and no display is open to say so");
    return;
  }
  std::string message(ALREADY_RUNNING_MESSAGE);
  // The "%s" keeps the message from being read as a format string.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s",
                                             message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(WINDOW_TITLE).c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace brelvix::desktop
