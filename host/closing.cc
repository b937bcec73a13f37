/*
 * Delays a window's destruction until its page has settled its saves or a time limit passes. The
 * first close request hides the window, starts a timer and runs a script in the page; whichever
 * ends first destroys the window. Progress is kept as data on the window: unset, 1 while waiting,
 * 2 once destruction has begun.
 */
#include "host/closing.h"

#include <string>

namespace kovarra::host {
namespace {

constexpr char kClosingKey[] = "kovarra-closing";

// Settles once the page's queued saves are done, or after the wait.
std::string settleScript() {
  return "const closing = window.kovarraClosing;\n"
         "if (!closing) return true;\n"
         "await Promise.race([closing.settle(), new Promise((resolve) => setTimeout(resolve, " +
         std::to_string(kCloseWaitMs) +
         "))]);\n"
         "return true;";
}

void finishClosing(GtkWindow* window) {
  // Both the script's callback and the timer end up here, so the second to arrive must do nothing.
  if (g_object_get_data(G_OBJECT(window), kClosingKey) == GINT_TO_POINTER(2)) return;
  g_object_set_data(G_OBJECT(window), kClosingKey, GINT_TO_POINTER(2));
  gtk_window_destroy(window);
}

void settled(GObject* view, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  // A failed script also closes the window; the result itself is not used.
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view),
                                                                              result, &error)) {
    g_object_unref(value);
  }
  if (error != nullptr) g_error_free(error);
  GtkWindow* window = GTK_WINDOW(data);
  finishClosing(window);
  g_object_unref(window);
}

gboolean closeAfterWait(gpointer data) {
  finishClosing(GTK_WINDOW(data));
  return G_SOURCE_REMOVE;
}

gboolean closeRequested(GtkWindow* window, gpointer data) {
  // Returning TRUE stops GTK's default handler from destroying the window during the wait.
  if (g_object_get_data(G_OBJECT(window), kClosingKey) != nullptr) return TRUE;
  g_object_set_data(G_OBJECT(window), kClosingKey, GINT_TO_POINTER(1));
  gtk_widget_set_visible(GTK_WIDGET(window), FALSE);
  // The page's own time limit ends the wait; this one covers a page that
  // never answers.
  g_timeout_add_full(G_PRIORITY_DEFAULT, kCloseWaitMs + 1000, closeAfterWait, g_object_ref(window),
                     g_object_unref);
  const std::string script = settleScript();
  webkit_web_view_call_async_javascript_function(WEBKIT_WEB_VIEW(data), script.c_str(), -1, nullptr,
                                                 nullptr, nullptr, nullptr, settled,
                                                 g_object_ref(window));
  return TRUE;
}

}  // namespace

void waitForSavesOnClose(GtkWindow* window, WebKitWebView* view) {
  g_signal_connect(window, "close-request", G_CALLBACK(closeRequested), view);
}

void closeAllWindows(GtkApplication* app) {
  // Walks a copy, because closing windows can change the application's own list.
  GList* windows = g_list_copy(gtk_application_get_windows(app));
  for (GList* item = windows; item != nullptr; item = item->next) {
    gtk_window_close(GTK_WINDOW(item->data));
  }
  g_list_free(windows);
}

}  // namespace kovarra::host
