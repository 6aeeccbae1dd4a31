// The program: the one product application object, started by the window
// layer's entry (the Qt application, InitInstance, the event loop, ExitInstance).
//
//     vexlor [year file]
//
// A year file given on the command line is the one the log-in opens; a print
// request ("-p file", "/p file") ends the start. A help request prints the
// command line (CommandLineHelp.h) and ends before any window is made. With
// no session bus to reach, none is started (SessionBus.h).
#include <cstdio>
#include <string>
#include <vector>

#include "main/CommandLineHelp.h"
#include "main/QxvdApp.h"
#include "main/SessionBus.h"
#include "platform/win/WinApp.h"

namespace {

CQxvdApp theApp;

}  // namespace

int main(int argc, char** argv) {
    if (vx::app::IsHelpRequest(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc))) {
        std::fputs(vx::app::CommandLineUsage(), stdout);
        return 0;
    }
    vx::app::AvoidSessionBusAutolaunch();
    return AfxWinMain(argc, argv);
}
