#pragma once
// The module tab bar as the application asks it which module is current and
// selects one; the main frame installs its bar here while the bar exists.
// Without one no module is current.

class IModuleTabs {
public:
    virtual ~IModuleTabs() = default;
    // The index of the selected tab, or -1 when none is selected.
    virtual int GetSelectedModuleTab() const = 0;
    // The number of tabs (one per registered module).
    virtual int GetModuleTabCount() const = 0;
    // Makes the tab at the index (0 <= index < count) the current module.
    virtual void SelectModuleTab(int index) = 0;
};
