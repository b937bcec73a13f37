// Closing the window without losing a save: the page queues its saves and
// the bridge answers them asynchronously, so a window asked to close first
// asks the page to finish the saves it has queued (window.kovarraClosing),
// for at most kCloseWaitMs, and closes once they are done or the time is up.
// Quitting from the menu closes every window the same way.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace kovarra::host {

// How long a closing window waits for the page's saves.
inline constexpr int kCloseWaitMs = 5000;

// Makes `window` wait for the saves of `view` when asked to close.
void waitForSavesOnClose(GtkWindow* window, WebKitWebView* view);

// Asks every window of `app` to close (each waits for its saves); the
// program ends once the last has closed.
void closeAllWindows(GtkApplication* app);

}  // namespace kovarra::host
