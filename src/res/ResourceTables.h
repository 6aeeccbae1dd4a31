#pragma once
// The parts of the foundation's resource tables, each registered by its own
// file as the module "foundation" (ModuleResources.h).

namespace vxres {

constexpr const char* kFoundation = "foundation";

void InstallDialogTemplates();
void InstallMenus();
void InstallImages();
void InstallStartupResources();
void InstallMainFrameResources();

}  // namespace vxres
