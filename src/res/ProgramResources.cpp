/*
 * Runs the program's resource installers in a fixed order on the first call, and returns at once
 * on later ones.
 */
#include "res/ProgramResources.h"

#include "res/ListPrintResources.h"
#include "res/ResourceTables.h"

namespace vxres {

void InstallResources() {
    static bool done = false;
    if (done) return;
    done = true;
    InstallDialogTemplates();
    InstallMenus();
    InstallImages();
    InstallMainFrameResources();
    InstallListPrintResources();
    InstallStartupResources();
}

}  // namespace vxres
