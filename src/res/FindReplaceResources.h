#pragma once
// Resources of the grid documents' find and replace: the dialog (851) with its
// control ids.

namespace vxres {

// Registers them (once); the find/replace dialog calls it.
void InstallFindReplaceResources();

constexpr unsigned IDD_FIND_REPLACE = 851;

constexpr int IDC_FR_FIND = 1000;
constexpr int IDC_FR_REPLACE = 1001;
constexpr int IDC_FR_WHOLE = 1004;
constexpr int IDC_FR_REPLACE_LABEL = 1005;

}  // namespace vxres
