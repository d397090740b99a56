// KRVTerminal: the process-wide objects built before the message loop, in the order the program
// relies on, and the entry point.
#include "app/HalvexApp.h"
#include "app/main/ProgramPages.h"
#include "formula/FormularLibrary.h"
#include "net/ClientAsk.h"
#include "platform/sys/CrashHandler.h"

namespace {
// The theme, the request layer and the settings are built by their own libraries' static
// initialisation; the formula library and the crash handler come next, the application object last.
struct StartUpBeforeMain {
  StartUpBeforeMain() {
    LoadFormularLibrary();
    InstallCrashHandler();
  }
} startUpBeforeMain;
}  // namespace

CHalvexApp theApp;

int main(int argc, char** argv) {
  RegisterProgramPages();
  int exitCode = AfxWinMain(argc, argv);
  // The request layer's threads stop before the globals they use are destroyed.
  theClientAsk.Shutdown();
  return exitCode;
}
