/*
 * Builds the GTK application with its WebKit context and session, then runs the main loop until it
 * quits. The constructor connects the handlers: startup installs actions, shortcuts and the menu
 * bar, and activate opens or presents a window, or under automation leaves windows to the
 * session's own signal. Running creates the bridge worker before the loop starts, and the worker's
 * tasks come back to that loop. The menu's Quit and a first termination signal both go through
 * closeAllWindows. One Host, owned by the State, is shared with the handlers as a raw pointer.
 */
#include "host/application.h"

#include <glib-unix.h>

#include <csignal>
#include <string>

#include "host/closing.h"
#include "host/settings.h"
#include "host/window.h"

namespace kovarra::host {

// Lives on the heap behind a unique_ptr, so the Host address given to signal handlers stays the
// same for the application's whole life.
struct Application::State {
  Host host;
  // Kept in a string: GtkApplication wants a NUL-terminated identifier.
  std::string id{kApplicationId};
};

namespace {

// Each window first waits for its page's saves (closing.h).
void quit(GSimpleAction*, GVariant*, gpointer data) { closeAllWindows(GTK_APPLICATION(data)); }

void about(GSimpleAction*, GVariant*, gpointer data) {
  GtkWindow* parent = gtk_application_get_active_window(GTK_APPLICATION(data));
  // GTK reads NUL-terminated property values here, so the constants are copied into temporary
  // strings, which live until the call returns. The nullptr ends the property list.
  gtk_show_about_dialog(parent, "program-name", std::string(kProductName).c_str(), "version",
                        std::string(kVersion).c_str(), "comments",
                        "The operations desk for running pickleball tournaments.", nullptr);
}

void appendItem(GMenu* menu, const char* label, const char* action) {
  g_menu_append(menu, label, action);
}

// The standard application menu: the application, editing, view and window
// menus. Editing goes to the page; the rest acts on the window.
GMenuModel* applicationMenu() {
  // The "app." actions are the two registered in startup; the "win." names resolve against the
  // action map of the window in use.
  GMenu* bar = g_menu_new();

  GMenu* application = g_menu_new();
  appendItem(application, "About Kovarra", "app.about");
  GMenu* quitSection = g_menu_new();
  appendItem(quitSection, "Quit Kovarra", "app.quit");
  g_menu_append_section(application, nullptr, G_MENU_MODEL(quitSection));
  g_menu_append_submenu(bar, "Kovarra", G_MENU_MODEL(application));

  GMenu* edit = g_menu_new();
  GMenu* history = g_menu_new();
  appendItem(history, "Undo", "win.undo");
  appendItem(history, "Redo", "win.redo");
  GMenu* clipboard = g_menu_new();
  appendItem(clipboard, "Cut", "win.cut");
  appendItem(clipboard, "Copy", "win.copy");
  appendItem(clipboard, "Paste", "win.paste");
  appendItem(clipboard, "Select All", "win.select-all");
  g_menu_append_section(edit, nullptr, G_MENU_MODEL(history));
  g_menu_append_section(edit, nullptr, G_MENU_MODEL(clipboard));
  g_menu_append_submenu(bar, "Edit", G_MENU_MODEL(edit));

  GMenu* view = g_menu_new();
  appendItem(view, "Full Screen", "win.fullscreen");
  appendItem(view, "Court board", "win.board");
  g_menu_append_submenu(bar, "View", G_MENU_MODEL(view));

  GMenu* window = g_menu_new();
  appendItem(window, "Minimize", "win.minimize");
  appendItem(window, "Maximize", "win.maximize");
  GMenu* closeSection = g_menu_new();
  appendItem(closeSection, "Close Window", "win.close");
  g_menu_append_section(window, nullptr, G_MENU_MODEL(closeSection));
  g_menu_append_submenu(bar, "Window", G_MENU_MODEL(window));

  // Appending a section or submenu takes a reference of its own, so the local ones are dropped
  // here. Only bar's reference is left, and it passes to the caller.
  for (GMenu* part :
       {application, quitSection, edit, history, clipboard, view, window, closeSection}) {
    g_object_unref(part);
  }
  return G_MENU_MODEL(bar);
}

void startup(GApplication* app, gpointer) {
  const GActionEntry entries[] = {
      {"quit", quit, nullptr, nullptr, nullptr, {}},
      {"about", about, nullptr, nullptr, nullptr, {}},
  };
  // The last argument becomes the handlers' data, which is why quit and about can cast it back to
  // the application.
  g_action_map_add_action_entries(G_ACTION_MAP(app), entries, G_N_ELEMENTS(entries), app);
  const char* quitKeys[] = {"<Control>q", nullptr};
  const char* closeKeys[] = {"<Control>w", nullptr};
  const char* fullscreenKeys[] = {"F11", nullptr};
  const char* boardKeys[] = {"<Control><Shift>b", nullptr};
  gtk_application_set_accels_for_action(GTK_APPLICATION(app), "win.board", boardKeys);
  gtk_application_set_accels_for_action(GTK_APPLICATION(app), "app.quit", quitKeys);
  gtk_application_set_accels_for_action(GTK_APPLICATION(app), "win.close", closeKeys);
  gtk_application_set_accels_for_action(GTK_APPLICATION(app), "win.fullscreen", fullscreenKeys);
  GMenuModel* menu = applicationMenu();
  gtk_application_set_menubar(GTK_APPLICATION(app), menu);
  g_object_unref(menu);
}

WebKitWebView* automationWindow(WebKitAutomationSession*, gpointer data) {
  return openMainWindow(*static_cast<Host*>(data));
}

// The data is the Host from the constructor; it is passed on so that each window the session
// requests opens on the same Host.
void automationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(kProductName).c_str());
  webkit_application_info_set_version(info, 0, 2, 3);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(automationWindow), data);
}

void activate(GApplication* app, gpointer data) {
  Host& host = *static_cast<Host*>(data);
  if (host.automation) {
    // Windows come from the automation session; stay up until it ends.
    g_application_hold(app);
    return;
  }
  // In the default single-instance mode a second launch activates the running process, so an
  // existing window is brought forward instead of opening another.
  if (GtkWindow* window = gtk_application_get_active_window(GTK_APPLICATION(app))) {
    gtk_window_present(window);
    return;
  }
  openMainWindow(host);
}

// GTK takes the window off its list before this handler runs, so an empty list means the last one
// has gone. The explicit quit matters under automation, where the hold taken in activate would
// keep the loop running without windows.
void quitOnceNoWindowIsLeft(GtkApplication* app, GtkWindow*, gpointer) {
  if (gtk_application_get_windows(app) == nullptr) g_application_quit(G_APPLICATION(app));
}

gboolean quitAfterWait(gpointer data) {
  g_application_quit(G_APPLICATION(data));
  return G_SOURCE_REMOVE;
}

// The first request to end (a log-out, a shutdown, `kill`) closes every
// window the way Quit does, so the page's queued saves are written first; a
// second request, or a page that never settles, ends the program at once.
gboolean terminate(gpointer data) {
  // Runs from the main loop, not inside a signal handler, so GTK calls are allowed. All three
  // signals share the asked flag: SIGINT after SIGTERM counts as the second request.
  GtkApplication* app = GTK_APPLICATION(data);
  static bool asked = false;
  if (asked || gtk_application_get_windows(app) == nullptr) {
    g_application_quit(G_APPLICATION(app));
    // Keeping the source installed lets a later signal reach this function again.
    return G_SOURCE_CONTINUE;
  }
  asked = true;
  g_signal_connect(app, "window-removed", G_CALLBACK(quitOnceNoWindowIsLeft), nullptr);
  // The fallback fires after 5000 + 2000 = 7000 ms, leaving windows their full save wait plus two
  // seconds to close before the loop is ended regardless.
  g_timeout_add(kCloseWaitMs + 2000, quitAfterWait, app);
  closeAllWindows(app);
  return G_SOURCE_CONTINUE;
}

}  // namespace

// Only creates objects and connects handlers; startup and activate fire later, inside run. GTK
// must already be initialised, which create sees to.
Application::Application(ApplicationOptions options) : state_(std::make_unique<State>()) {
  Host& host = state_->host;
  host.files = options.files;
  host.downloads = std::move(options.downloads);
  host.automation = options.automation;
  // Under automation several hosts may run at once: none may hand its start
  // to another.
  host.application = gtk_application_new(
      state_->id.c_str(), host.automation ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS);
  host.context = webkit_web_context_new();
  // The desktop edition keeps its data in SQLite; the web view keeps none.
  host.session = webkit_network_session_new_ephemeral();
  if (host.automation) {
    webkit_web_context_set_automation_allowed(host.context, TRUE);
    g_signal_connect(host.context, "automation-started", G_CALLBACK(automationStarted), &host);
  }
  prepareWebContext(host);
  g_signal_connect(host.application, "startup", G_CALLBACK(startup), nullptr);
  g_signal_connect(host.application, "activate", G_CALLBACK(activate), &host);
}

Application::~Application() {
  Host& host = state_->host;
  g_object_unref(host.session);
  g_object_unref(host.context);
  g_object_unref(host.application);
}

Result<std::unique_ptr<Application>> Application::create(ApplicationOptions options) {
  // Checked before the constructor because that creates GTK objects; without a display the caller
  // gets a failure, not an aborted process.
  if (!gtk_init_check()) return Failure{"cannot open a display for the window"};
  return std::unique_ptr<Application>(new Application(std::move(options)));
}

int Application::run(SqlBridge& bridge) {
  Host& host = state_->host;
  // Created before the loop starts, so the worker exists by the time activate opens a window.
  host.worker = std::make_unique<BridgeWorker>(
      bridge, Permissions::mainWindow(), [](std::function<void()> task) {
        // GLib carries a plain pointer, so the task moves to the heap. It runs on the default main
        // context, and the destroy callback frees it even if the source is removed before running.
        auto* boxed = new std::function<void()>(std::move(task));
        g_main_context_invoke_full(
            nullptr, G_PRIORITY_DEFAULT,
            [](gpointer p) -> gboolean {
              (*static_cast<std::function<void()>*>(p))();
              return G_SOURCE_REMOVE;
            },
            boxed, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
      });
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(signal, terminate, host.application);
  }
  // A fixed argument list holding just the program name, so GApplication parses no command-line
  // options itself.
  char* argv[] = {const_cast<char*>("kovarra"), nullptr};
  int status = g_application_run(G_APPLICATION(host.application), 1, argv);
  // Finishes the commands in flight and closes every database.
  host.worker.reset();
  return status;
}

}  // namespace kovarra::host
