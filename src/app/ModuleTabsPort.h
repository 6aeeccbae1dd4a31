#pragma once
// The module tab bar as the application asks it which module is current; the
// main frame installs its bar here while the bar exists. Without one no module
// is current.

class IModuleTabs {
public:
    virtual ~IModuleTabs() = default;
    // The index of the selected tab, or -1 when none is selected.
    virtual int GetSelectedModuleTab() const = 0;
};
