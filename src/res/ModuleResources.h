#pragma once
// ModuleResources: how the resource tables of one module (the foundation, the
// ledger, the cashier book, ...) reach the window layer. Each module registers
// its own dialogs, menus, accelerators, strings, bitmaps and icons through one
// of these, named after the module, when the module is installed.
//
//  1. A resource id belongs to one table of its kind for the whole run: a
//     second, different table under a taken id throws std::logic_error naming
//     the kind, the id and both modules, before anything is replaced. A table
//     registered outside this class under the id (a test's own template)
//     counts as taken too.
//  2. Registering the very same table again under its id changes nothing, so
//     an installation may run twice.

#include <vector>

#include "platform/win/Resources.h"

namespace vxres {

class ModuleResources {
public:
    // `module` names the module in messages; it must outlive the run (a literal).
    explicit ModuleResources(const char* module) : m_module(module) {}

    void Dialog(const vx::win::DlgTemplate* t);
    void Menu(const vx::win::MenuTemplate* t);
    void ToolBar(const vx::win::ToolBarTemplate* t);
    void Accelerators(const vx::win::AccelTableTemplate* t);
    void String(UINT id, const char* text);
    void Bitmap(UINT id, vx::win::ImageFactory make);
    void Icon(UINT id, vx::win::ImageFactory make);

    // The dialog templates registered so far by the modules whose name begins with the
    // prefix ("payroll", "inventory"), in id order: what a check over a module's
    // dialogs walks.
    static std::vector<const vx::win::DlgTemplate*> DialogsOf(const char* modulePrefix);

private:
    // Claims the id of the kind for the table; false when the table already holds it.
    bool Claim(const char* kind, UINT id, const void* table, bool takenOutside);

    const char* m_module;
};

}  // namespace vxres
