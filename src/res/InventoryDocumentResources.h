#pragma once
// The window resources of the inventory's documents (resource 314): the tool
// bar, its picture and the accelerators of their frames.

namespace vxres {

void InstallInventoryDocumentResources();

}  // namespace vxres
