#pragma once
// The program's data folder and the program path that the rest of the program
// sees.
//
// The data folder is $VEXLOR_HOME when set, else $XDG_DATA_HOME/vexlor
// (default ~/.local/share/vexlor); it is created when first asked for.
// GetExePath answers "<data folder>/vexlor.exe": what the program keeps
// "beside the program" (the parameter database vexlor.PST, background
// pictures vexlor_Dlg<id>.bmp) therefore lands in the data folder, and the
// extension rules that work on the program's path (replace the extension,
// cut the last four characters) keep working.

#include "platform/base/String.h"

#include <string>

namespace vx {

// The user's home folder (native UTF-8): $HOME, else the user database's entry.
std::string HomeFolder();

// The data folder (GBK, no trailing '/').
CString DataFolder();

}  // namespace vx

// The program's full path as described above (GBK).
CString GetExePath();

namespace vx {
// The file of the running program itself (GBK), as the desktop must start it
// (the shell's open command of the data files); empty when unknown.
CString RunningProgramFile();
}  // namespace vx
