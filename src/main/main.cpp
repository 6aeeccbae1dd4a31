// The program: the one product application object, started by the window
// layer's entry (the Qt application, InitInstance, the event loop, ExitInstance).
//
//     vexlor [year file]
//
// A year file given on the command line is the one the log-in opens; a print
// request ("-p file", "/p file") ends the start.
#include "main/QxvdApp.h"
#include "platform/win/WinApp.h"

namespace {

CQxvdApp theApp;

}  // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
