/*
 * Builds the program's web windows and handles what their pages ask for. openWebWindow puts
 * together a window, its web view, the message channel, the download handlers and the menu
 * actions; openMainWindow and showBoardWindow add what is particular to the desk and to a court
 * board. Messages from a page arrive in bridgeMessage, which refuses them, opens a board itself,
 * or hands the command to the worker and replies when the answer comes. The callbacks share one
 * Host by pointer, so it must outlive the windows, the web context and pending commands.
 * prepareWebContext has to run before a page is loaded, because it registers the scheme the pages
 * are served under.
 */
#include "host/window.h"

#include <glib/gstdio.h>
#include <libsoup/soup.h>

#include <string>

#include "host/board_window.h"
#include "host/closing.h"
#include "host/downloads.h"
#include "host/js_value.h"
#include "host/scheme.h"
#include "host/settings.h"
#include "host/store_notice.h"

namespace kovarra::host {
namespace {

// The name of the page's message channel to the bridge.
constexpr char kChannel[] = "kovarra";

// Placed into the page before its own scripts: window.kovarraBridge.call()
// sends one command and settles with its answer, or fails with an Error
// carrying the bridge's text.
std::string bridgeScript(bool automation) {
  // When the message handler is absent the script leaves without defining kovarraBridge, so a page
  // can test for the object. A rejected message is thrown again as an Error whatever its reason
  // was. The property is neither writable nor configurable and its object is frozen, so later
  // scripts cannot replace call. The automation flag is spliced in as a bare true or false
  // literal.
  return std::string(R"js((() => {
  "use strict";
  const channel = window.webkit?.messageHandlers?.kovarra;
  if (!channel) return;
  const call = (command, args = {}) =>
    channel.postMessage({ command: String(command), args }).catch((reason) => {
      throw new Error(reason instanceof Error ? reason.message : String(reason));
    });
  Object.defineProperty(window, "kovarraBridge", {
    value: Object.freeze({ call, automation: )js") +
         (automation ? "true" : "false") + R"js( }),
  });
})();)js";
}

// A view that has loaded nothing yet has a null address and does not count as showing the
// program's page.
bool isOwnPage(const char* uri) { return uri != nullptr && g_str_has_prefix(uri, "kovarra:"); }

// Pages may go only to the program's own addresses, plus the blob: and data:
// addresses of downloads they build themselves.
bool isAllowedNavigation(const char* uri) {
  return isOwnPage(uri) || g_str_has_prefix(uri, "blob:kovarra:") ||
         g_str_has_prefix(uri, "data:") || g_strcmp0(uri, "about:blank") == 0;
}

// Serves one request of the program's scheme from the embedded files. The data is the Host
// registered in prepareWebContext.
void answerScheme(WebKitURISchemeRequest* request, gpointer data) {
  const Host& host = *static_cast<const Host*>(data);
  SchemeResponse answer = answerRequest(webkit_uri_scheme_request_get_path(request), host.files);
  // The body moves to the heap because WebKit reads the stream after this function has returned.
  // The bytes point into the string without copying it, and their free function deletes it when
  // the last reference goes.
  auto* body = new std::string(std::move(answer.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
  // WebKit takes the bare media type here, so "text/html; charset=utf-8" becomes "text/html";
  // without a semicolon find gives npos and the whole text is kept. The full value still goes out
  // in the Content-Type header below.
  std::string mime = answer.contentType.substr(0, answer.contentType.find(';'));
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", answer.contentType.c_str());
  for (const auto& [name, value] : answer.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  // The response takes over the headers, which is why they are not released with the other objects
  // below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop just the references made here; the response keeps the stream, and the stream the
  // bytes, for as long as they are needed.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// A download's destination: a new file in the downloads folder, never one
// that exists.
gboolean decideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
  // Returning TRUE tells WebKit that the destination is settled here, on the cancelled path as
  // well. The folder is created first because reserveDownload makes a file inside it; if no file
  // can be reserved, the download is cancelled and no destination is set.
  const Host& host = *static_cast<const Host*>(data);
  g_mkdir_with_parents(host.downloads.c_str(), 0755);
  Result<std::filesystem::path> reserved = reserveDownload(host.downloads, suggested);
  if (!reserved) {
    g_warning("%s", reserved.error().c_str());
    webkit_download_cancel(download);
    return TRUE;
  }
  // The reserved file is ours and empty: the download fills it.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, reserved.value().c_str());
  g_debug("download: saving %s", reserved.value().c_str());
  return TRUE;
}

// Removes the file that decideDestination reserved, so a failed or cancelled download leaves no
// empty or partial file under that name. The destination is null when the download ended before
// one was set, and then there is nothing to remove.
void downloadFailed(WebKitDownload* download, GError* error, gpointer) {
  g_debug("download: failed: %s", error->message);
  if (const char* destination = webkit_download_get_destination(download)) {
    g_remove(destination);
  }
}

void downloadFinished(WebKitDownload* download, gpointer) {
  g_debug("download: finished %s", webkit_download_get_destination(download));
}

// Connects the handlers of one download. The Host is passed on to decideDestination, which needs
// the downloads folder; the other two work from the download alone.
void downloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer data) {
  g_debug("download: started");
  g_signal_connect(download, "decide-destination", G_CALLBACK(decideDestination), data);
  g_signal_connect(download, "failed", G_CALLBACK(downloadFailed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(downloadFinished), nullptr);
}

void loadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_FINISHED) g_debug("page: loaded %s", webkit_web_view_get_uri(view));
}

// Returning FALSE leaves the decision to WebKit's default handling; TRUE means it was made here.
gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                      gpointer) {
  // Response decisions are objects of another class, so they must leave before the cast to a
  // navigation decision below.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A request for a new window is ignored whatever its address, even one of the program's own:
  // board windows come from showBoardWindow instead. A navigation in place to an https address is
  // ignored too, and the page stays where it was.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || !isAllowedNavigation(uri)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// One web view's end of the bridge; a board's page only reads.
struct Channel {
  Host* host;
  WebKitWebView* view;
  // Set from the window's role when it is opened, not from anything the page sends, so a page
  // cannot change its own rights.
  bool board = false;
};

// Runs `script` in the page of every window of the program but `writer`'s
// (which knows of its own write), showing the program's own page.
void announceToOtherWindows(const Host& host, const WebKitWebView* writer,
                            const std::string& script) {
  // The list belongs to the application and is not freed here.
  for (GList* item = gtk_application_get_windows(host.application); item != nullptr;
       item = item->next) {
    GtkWidget* child = gtk_window_get_child(GTK_WINDOW(item->data));
    // A window whose child is not a web view, such as a dialog, has no page to tell.
    if (child == nullptr || !WEBKIT_IS_WEB_VIEW(child)) continue;
    WebKitWebView* view = WEBKIT_WEB_VIEW(child);
    // The writer is compared by address and not dereferenced, so the call is valid even if that
    // view has been closed since it sent its command.
    if (view == writer || !isOwnPage(webkit_web_view_get_uri(view))) continue;
    webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}

// Handles one message from a page. The checks run from cheap to specific: the page's address, the
// shape of the message, the request to open a board, then what a board may run. Those paths reply
// at once; a command that passes them is answered later from the worker's callback. Each path
// returns TRUE, which tells WebKit that a reply was or will be given.
gboolean bridgeMessage(WebKitUserContentManager*, JSCValue* message,
                       WebKitScriptMessageReply* reply, gpointer data) {
  const Channel& channel = *static_cast<const Channel*>(data);
  if (!isOwnPage(webkit_web_view_get_uri(channel.view))) {
    webkit_script_message_reply_return_error_message(reply, "the bridge serves only Kovarra");
    return TRUE;
  }
  gint64 received = g_get_monotonic_time();
  Result<boost::json::value> read = jsonFromJs(message);
  // A value that could not be converted and a message that is not a well-formed call end in the
  // same place: the error text of whichever step failed goes to the page.
  Result<BridgeCall> call = read ? readBridgeCall(read.value()) : read.failure();
  if (!call) {
    webkit_script_message_reply_return_error_message(reply, call.error().c_str());
    return TRUE;
  }
  // Opening a board is window work, so it is done here and does not go to the worker with the
  // database commands.
  if (call.value().command == kOpenBoardCommand) {
    Result<std::string> id = boardRequestTournament(call.value().args);
    // A malformed request is reported with its own error even when it comes from a board; the
    // board's refusal is given only for a valid one.
    if (!id || channel.board) {
      webkit_script_message_reply_return_error_message(
          reply, id ? "a board cannot open boards" : id.error().c_str());
      return TRUE;
    }
    showBoardWindow(*channel.host, id.value());
    // The page's promise settles with null once the window has been asked for, not when the board
    // has finished loading.
    JSCValue* done = jsc_value_new_null(jsc_value_get_context(message));
    webkit_script_message_reply_return_value(reply, done);
    g_object_unref(done);
    return TRUE;
  }
  if (channel.board && !boardMayRun(call.value().command)) {
    webkit_script_message_reply_return_error_message(reply, "the court board only reads");
    return TRUE;
  }
  // The answer comes after this handler has returned, so the reply and the JavaScript context are
  // each given a reference here and released at the end of the callback. Without them both could
  // be gone by then.
  webkit_script_message_reply_ref(reply);
  JSCContext* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  // Copied before the call is moved into the worker; afterwards its command and arguments can no
  // longer be read here.
  std::string command = call.value().command;
  std::string db = commandDatabase(call.value().args);
  // The windows are looked up when the answer comes: one closed meanwhile is gone.
  Host* host = channel.host;
  WebKitWebView* writer = channel.view;
  host->worker->submit(std::move(call).value(), [reply, context, command, db, received, host,
                                                 writer](Result<boost::json::value> answer) {
    // Counts from the arrival of the message, so time spent waiting in the worker's queue is
    // included. The clock gives microseconds: 2500 is logged as 2.5 ms.
    g_debug("bridge: %s %s in %.1f ms", command.c_str(), answer.ok() ? "answered" : "failed",
            static_cast<double>(g_get_monotonic_time() - received) / 1000.0);
    // Reads, failures and writes that changed no row give no script, so the other windows are not
    // made to read again for nothing.
    if (std::optional<std::string> notice = storeChangedScript(command, db, answer)) {
      announceToOtherWindows(*host, writer, *notice);
    }
    if (answer.ok()) {
      JSCValue* value = jsFromJson(context, answer.value());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply, answer.error().c_str());
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  });
  return TRUE;
}

// The user content of a window: the bridge's channel and the bridge object.
WebKitUserContentManager* bridgeContent(Host& host) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kChannel,
                                                                         nullptr);
  // The script goes into pages of the program's scheme, and into the top frame alone: a frame
  // inside the page gets no kovarraBridge object. The list ends with a null.
  const char* ownPages[] = {"kovarra://*/*", nullptr};
  WebKitUserScript* script = webkit_user_script_new(
      bridgeScript(host.automation).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, ownPages, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  return content;
}

// One handler serves all the editing items: the command to run was attached to the action by
// addWindowActions.
void editingAction(GSimpleAction* action, GVariant*, gpointer data) {
  const char* command = static_cast<const char*>(g_object_get_data(G_OBJECT(action), "command"));
  webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(data), command);
}

// Asks the window for its present state instead of keeping a flag, so it stays right when the
// window manager changed the state itself.
void toggleFullscreen(GSimpleAction*, GVariant*, gpointer data) {
  GtkWindow* window = GTK_WINDOW(data);
  if (gtk_window_is_fullscreen(window)) {
    gtk_window_unfullscreen(window);
  } else {
    gtk_window_fullscreen(window);
  }
}

void minimize(GSimpleAction*, GVariant*, gpointer data) { gtk_window_minimize(GTK_WINDOW(data)); }

void toggleMaximized(GSimpleAction*, GVariant*, gpointer data) {
  GtkWindow* window = GTK_WINDOW(data);
  if (gtk_window_is_maximized(window)) {
    gtk_window_unmaximize(window);
  } else {
    gtk_window_maximize(window);
  }
}

void closeWindow(GSimpleAction*, GVariant*, gpointer data) { gtk_window_close(GTK_WINDOW(data)); }

// The Court board menu item: the desk's page names its open tournament and
// asks for its board (openBoard.ts).
void requestBoard(GSimpleAction*, GVariant*, gpointer data) {
  const std::string script = openBoardRequestScript();
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(data), script.c_str(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

// The window's actions of the application menu (application.cc names them "win.").
void addWindowActions(GtkWindow* window, WebKitWebView* view) {
  const std::pair<const char*, const char*> editing[] = {
      {"undo", WEBKIT_EDITING_COMMAND_UNDO},   {"redo", WEBKIT_EDITING_COMMAND_REDO},
      {"cut", WEBKIT_EDITING_COMMAND_CUT},     {"copy", WEBKIT_EDITING_COMMAND_COPY},
      {"paste", WEBKIT_EDITING_COMMAND_PASTE}, {"select-all", WEBKIT_EDITING_COMMAND_SELECT_ALL},
  };
  for (const auto& [name, command] : editing) {
    GSimpleAction* action = g_simple_action_new(name, nullptr);
    // The pointer is stored without a copy, which holds because the WebKit command names are
    // string constants. The cast is there for the untyped parameter; the text is not written to.
    g_object_set_data(G_OBJECT(action), "command", const_cast<char*>(command));
    g_signal_connect(action, "activate", G_CALLBACK(editingAction), view);
    g_action_map_add_action(G_ACTION_MAP(window), G_ACTION(action));
    // The window's action map keeps its own reference.
    g_object_unref(action);
  }
  const GActionEntry entries[] = {
      {"fullscreen", toggleFullscreen, nullptr, nullptr, nullptr, {}},
      {"minimize", minimize, nullptr, nullptr, nullptr, {}},
      {"maximize", toggleMaximized, nullptr, nullptr, nullptr, {}},
      {"close", closeWindow, nullptr, nullptr, nullptr, {}},
  };
  // The actions are created during this call, so the local array may go out of scope afterwards.
  g_action_map_add_action_entries(G_ACTION_MAP(window), entries, G_N_ELEMENTS(entries), window);
}

// What kind of window a web window is.
struct WindowRole {
  // Borrowed: the caller's string has to live until openWebWindow returns.
  const char* title;
  int width;
  int height;
  bool board;
};

// A window of the program holding one web view of its pages, with the
// bridge, downloads and the window's actions.
WebKitWebView* openWebWindow(Host& host, const WindowRole& role, GtkWidget*& window) {
  window = gtk_application_window_new(host.application);
  gtk_window_set_title(GTK_WINDOW(window), role.title);
  gtk_window_set_default_size(GTK_WINDOW(window), role.width, role.height);
  gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window),
                                          role.board ? FALSE : TRUE);

  WebKitUserContentManager* content = bridgeContent(host);
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Built with g_object_new because the context, the session, the content manager and the
  // automation flag can be set only while the view is being constructed.
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host.context, "network-session",
                   host.session, "user-content-manager", content, "settings", settings,
                   "is-controlled-by-automation", host.automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  // An automation session gives its views a network session of its own:
  // downloads are handled on whichever session the view has, once each.
  WebKitNetworkSession* session = webkit_web_view_get_network_session(view);
  // The mark on the session keeps a second window from connecting again. Outside automation the
  // desk and its boards share host.session: the first window connects the handler, and a board
  // opened later finds the mark. Two connections would attach the destination handler twice to one
  // download.
  if (g_object_get_data(G_OBJECT(session), "kovarra-downloads") == nullptr) {
    g_object_set_data(G_OBJECT(session), "kovarra-downloads", &host);
    g_signal_connect(session, "download-started", G_CALLBACK(downloadStarted), &host);
  }

  // Belongs to the signal connection: the destroy function passed below deletes it when the
  // connection goes away. The part after the double colon in the signal name must equal kChannel,
  // as must the handler name in bridgeScript, or messages do not arrive.
  auto* channel = new Channel{&host, view, role.board};
  g_signal_connect_data(
      content, "script-message-with-reply-received::kovarra", G_CALLBACK(bridgeMessage), channel,
      [](gpointer p, GClosure*) { delete static_cast<Channel*>(p); }, GConnectFlags{});
  g_object_unref(content);  // the view holds it
  g_signal_connect(view, "decide-policy", G_CALLBACK(decidePolicy), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(loadChanged), nullptr);

  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(view));
  addWindowActions(GTK_WINDOW(window), view);
  return view;
}

// A board closed from its page (Escape) closes its window.
void closeFromPage(WebKitWebView*, gpointer data) { gtk_window_close(GTK_WINDOW(data)); }

// Carries what is needed to take a board out of the host's map once its window is gone. It is
// allocated in showBoardWindow and deleted in boardDestroyed.
struct BoardEntry {
  Host* host;
  std::string id;
};

void boardDestroyed(GtkWidget*, gpointer data) {
  auto* entry = static_cast<BoardEntry*>(data);
  // Without this the map would keep a pointer to a destroyed window, and the next request for the
  // same board would try to present it.
  entry->host->boards.erase(entry->id);
  delete entry;
}

}  // namespace

void prepareWebContext(Host& host) {
  // The scheme is copied into a std::string because a string_view does not promise the terminating
  // null that the C interface needs.
  webkit_web_context_register_uri_scheme(host.context, std::string(kScheme).c_str(), answerScheme,
                                         &host, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(host.context);
  // Marks the scheme as secure, so WebKit treats its pages as it would https ones, and then as one
  // that cross-origin requests may address.
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security,
                                                              std::string(kScheme).c_str());
}

WebKitWebView* openMainWindow(Host& host) {
  const std::string title(kWindowTitle);
  GtkWidget* window = nullptr;
  WebKitWebView* view =
      openWebWindow(host, {title.c_str(), kWindowWidth, kWindowHeight, false}, window);
  gtk_widget_set_name(window, std::string(kWindowLabel).c_str());
  gtk_widget_set_size_request(window, kWindowMinWidth, kWindowMinHeight);
  // Added to the main window alone, so a board has no action for opening another board.
  GSimpleAction* board = g_simple_action_new("board", nullptr);
  g_signal_connect(board, "activate", G_CALLBACK(requestBoard), view);
  g_action_map_add_action(G_ACTION_MAP(window), G_ACTION(board));
  g_object_unref(board);
  waitForSavesOnClose(GTK_WINDOW(window), view);
  // Under automation the session decides which page to load, so the view is left empty.
  if (!host.automation) webkit_web_view_load_uri(view, std::string(kStartAddress).c_str());
  gtk_window_present(GTK_WINDOW(window));
  // Puts the keyboard focus in the page, so typing reaches it without a click first.
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return view;
}

// Keeps one window per tournament id: asking again for a board that is open brings its window
// forward and does not reload its page.
void showBoardWindow(Host& host, const std::string& id) {
  if (auto found = host.boards.find(id); found != host.boards.end()) {
    gtk_window_present(found->second);
    return;
  }
  const std::string title(kBoardWindowTitle);
  GtkWidget* window = nullptr;
  WebKitWebView* view =
      openWebWindow(host, {title.c_str(), kBoardWindowWidth, kBoardWindowHeight, true}, window);
  gtk_widget_set_name(window, "board");
  // Entered before the page loads and removed by boardDestroyed, so the map holds the boards whose
  // windows exist. The destroy handler below has to be connected for that to stay true.
  host.boards.emplace(id, GTK_WINDOW(window));
  auto* entry = new BoardEntry{&host, id};
  g_signal_connect(window, "destroy", G_CALLBACK(boardDestroyed), entry);
  // WebKit emits this signal when the page calls window.close(); the view does not close the
  // surrounding window by itself.
  g_signal_connect(view, "close", G_CALLBACK(closeFromPage), window);
  g_debug("board: opening %s", boardAddress(id).c_str());
  webkit_web_view_load_uri(view, boardAddress(id).c_str());
  gtk_window_present(GTK_WINDOW(window));
}

}  // namespace kovarra::host
