// The GTK application of the desktop program: its identity, the standard
// application menu, the "main" window (or, under automation, the windows an
// automation session asks for) and the run until the operator quits.
#pragma once

#include "host/bridge.h"
#include "host/embedded_files.h"

namespace kovarra::host {

struct ApplicationOptions {
  EmbeddedFiles files;
  std::filesystem::path downloads;
  bool automation = false;
};

class Application {
 public:
  // Builds the application; fails when there is no display to show it on.
  static Result<std::unique_ptr<Application>> create(ApplicationOptions options);

  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs until the operator quits (or a termination signal arrives), with
  // the bridge's commands answered on a worker thread; on return the worker
  // has closed every database. Returns the process's exit status.
  int run(SqlBridge& bridge);

 private:
  explicit Application(ApplicationOptions options);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kovarra::host
