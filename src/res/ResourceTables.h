#pragma once
// The parts of the resource tables, each registered by its own file.

namespace vxres {

void InstallDialogTemplates();
void InstallMenus();
void InstallImages();

}  // namespace vxres
