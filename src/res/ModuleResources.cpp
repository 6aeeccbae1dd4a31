/*
 * Keeps one process-wide record of which table holds each pair of kind and id, and passes a table
 * to the window layer only when its pair is newly claimed. The methods for templates and strings
 * first look up what the layer already holds, then every registering method asks Claim and
 * registers when it answers true. A clash raises an exception through Refuse before the record or
 * the layer changes. DialogsOf reads the same record back.
 */
#include "res/ModuleResources.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/base/CodePage.h"

namespace vxres {

namespace {

struct Owner {
    const void* table;
    const char* module;
};

// A function-local static is built on first use, so a registration made during static
// initialization finds the map ready.
std::map<std::pair<std::string, UINT>, Owner>& Claims() {
    static std::map<std::pair<std::string, UINT>, Owner> claims;
    return claims;
}

[[noreturn]] void Refuse(const char* kind, UINT id, const char* module, const char* holder) {
    std::string message = std::string(kind) + " " + std::to_string(id) + " of module " +
                          vx::GbkToUtf8(module) + " is already registered by " + vx::GbkToUtf8(holder);
    throw std::logic_error(message);
}

}  // namespace

// Compares addresses, not contents: equal text at two addresses counts as two tables. The pair is
// recorded last, so a refused claim leaves no entry behind.
bool ModuleResources::Claim(const char* kind, UINT id, const void* table, bool takenOutside) {
    auto key = std::make_pair(std::string(kind), id);
    auto it = Claims().find(key);
    if (it != Claims().end()) {
        if (it->second.table == table) return false;
        Refuse(kind, id, m_module, it->second.module);
    }
    if (takenOutside) Refuse(kind, id, m_module, "another table");
    Claims().emplace(key, Owner{table, m_module});
    return true;
}

std::vector<const vx::win::DlgTemplate*> ModuleResources::DialogsOf(const char* modulePrefix) {
    const std::string prefix(modulePrefix ? modulePrefix : "");
    std::vector<const vx::win::DlgTemplate*> found;
    // The map sorts by kind, then id, so dialogs come out in rising id order. The prefix "payroll"
    // matches the modules "payroll" and "payroll dialogs"; a null or empty prefix matches every
    // dialog.
    for (const auto& [key, owner] : Claims())
        if (key.first == "dialog" && std::string(owner.module).compare(0, prefix.size(), prefix) == 0)
            found.push_back(static_cast<const vx::win::DlgTemplate*>(owner.table));
    return found;
}

void ModuleResources::Dialog(const vx::win::DlgTemplate* t) {
    const vx::win::DlgTemplate* held = vx::win::FindDialogTemplate(t->id);
    if (Claim("dialog", t->id, t, held && held != t)) vx::win::RegisterDialog(t);
}

void ModuleResources::Menu(const vx::win::MenuTemplate* t) {
    const vx::win::MenuTemplate* held = vx::win::FindMenuTemplate(t->id);
    if (Claim("menu", t->id, t, held && held != t)) vx::win::RegisterMenu(t);
}

void ModuleResources::ToolBar(const vx::win::ToolBarTemplate* t) {
    const vx::win::ToolBarTemplate* held = vx::win::FindToolBarTemplate(t->id);
    if (Claim("tool bar", t->id, t, held && held != t)) vx::win::RegisterToolBar(t);
}

void ModuleResources::Accelerators(const vx::win::AccelTableTemplate* t) {
    const vx::win::AccelTableTemplate* held = vx::win::FindAccelerators(t->id);
    if (Claim("accelerator table", t->id, t, held && held != t)) vx::win::RegisterAccelerators(t);
}

void ModuleResources::String(UINT id, const char* text) {
    CString held;
    if (Claim("string", id, text, vx::win::LoadStringResource(id, held) && held != text)) {
        vx::win::RegisterString(id, text);
    }
}

void ModuleResources::Bitmap(UINT id, vx::win::ImageFactory make) {
    if (Claim("bitmap", id, reinterpret_cast<const void*>(make), false)) vx::win::RegisterBitmap(id, make);
}

void ModuleResources::Icon(UINT id, vx::win::ImageFactory make) {
    if (Claim("icon", id, reinterpret_cast<const void*>(make), false)) vx::win::RegisterIcon(id, make);
}

}  // namespace vxres
