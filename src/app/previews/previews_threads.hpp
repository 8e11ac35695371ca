// The desktop program's two previews threads: "previews", which owns every preview window,
// and "preview-labels", which every 2 seconds publishes the pilots' order and each
// previewed pilot's label.
#pragma once

#include "app/live/pilot_live_status.hpp"
#include "app/previews/previews_shared.hpp"

namespace brelvix::app {

// Starts both threads once per process; a later call does nothing.
void start_preview_threads();

// The previews thread's body; returns at once, with a warning, where there is no display.
void run_previews_ui_thread();

// One round of the labels thread: the order positions from the stored order, then a label
// for every pilot the previews show (an empty one for a name no signed-in pilot has).
void preview_labels_round(PreviewsShared& shared, const CachedQueueLookup& snapshots);

// One pilot's label: system, security, ship and notice; empty for a name no pilot has.
domain::PreviewLabel preview_label_for(std::string_view name, const CachedQueueLookup& snapshots);

}  // namespace brelvix::app
