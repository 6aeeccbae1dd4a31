#pragma once
// The program's command line as the help request prints it.
//
//  1. "-h", "--help", "-?" and "/?" anywhere on the command line ask for the
//     help: the program prints CommandLineUsage to standard output and ends
//     with exit code 0 before any window or display is touched.
//  2. The usage text is UTF-8 (the terminal's side of the code page edge) and
//     names every argument the start-up takes: a year data file, the print
//     requests that end the start, and the window system's own options.

#include <string>
#include <vector>

namespace vx::app {

// Whether the arguments (without the program's name) ask for the help.
bool IsHelpRequest(const std::vector<std::string>& arguments);
// The help text, UTF-8, ending in a line feed.
const char* CommandLineUsage();

}  // namespace vx::app
