// The window: a GTK window holding one web view of the interface, and what
// the web view is given: the program's address scheme answered from the
// embedded files, the storage bridge object placed in the page before its
// scripts, navigation kept to the program's own pages, and downloads saved
// into the downloads folder.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host/embedded_files.h"
#include "host/worker.h"

namespace kovarra::host {

// What every window of the program shares.
struct Host {
  GtkApplication* application = nullptr;
  WebKitWebContext* context = nullptr;
  WebKitNetworkSession* session = nullptr;
  EmbeddedFiles files{std::span<const EmbeddedFile>{}};
  std::filesystem::path downloads;
  std::unique_ptr<BridgeWorker> worker;
  // Started with --automation: windows are opened by the automation session
  // and the page learns that it is being driven.
  bool automation = false;
  // The court board window of each tournament that has one.
  std::map<std::string, GtkWindow*> boards;
};

// Registers the address scheme as secure and CORS-enabled, answered from the
// embedded files, on the host's web context. Call once, before any window.
void prepareWebContext(Host& host);

// Opens the "main" window. Outside automation it loads the entry document;
// under automation the automation session navigates it. Returns its web
// view (owned by the window).
WebKitWebView* openMainWindow(Host& host);

// Shows the court board window of tournament `id`, opening it when it has
// none yet (board_window.h): a window of its own, movable to another screen,
// full screen with F11; closing it leaves the desk as it is.
void showBoardWindow(Host& host, const std::string& id);

}  // namespace kovarra::host
