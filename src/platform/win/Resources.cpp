/*
 * Holds one program-wide set of maps from resource number to template, string or image factory.
 * The Register functions fill it and the lookups read it, so registration must come first; a
 * repeated number replaces the earlier entry. Templates are kept as pointers and must outlive
 * their use. Bitmaps are made anew at each request, icons once.
 */
#include "platform/win/Resources.h"

#include <QImage>
#include <map>
#include <memory>

struct VxIcon {
    QImage image;
};

namespace vx::win {
namespace {

struct ResourceTables {
    std::map<UINT, const DlgTemplate*> dialogs;
    std::map<UINT, const MenuTemplate*> menus;
    std::map<UINT, const ToolBarTemplate*> toolBars;
    std::map<UINT, const AccelTableTemplate*> accels;
    std::map<UINT, CString> strings;
    std::map<UINT, ImageFactory> bitmaps;
    std::map<UINT, ImageFactory> icons;
    std::map<UINT, std::unique_ptr<VxIcon>> loadedIcons;
};

// The local static is built at the first call, so registering during static initialization works
// in any order.
ResourceTables& Tables() {
    static ResourceTables t;
    return t;
}

// A missing number yields a default value, which is null for the template pointers and factories
// stored here.
template <class M>
auto FindIn(const M& m, UINT id) -> typename M::mapped_type {
    auto it = m.find(id);
    return it == m.end() ? typename M::mapped_type() : it->second;
}

}  // namespace

void RegisterDialog(const DlgTemplate* t) { Tables().dialogs[t->id] = t; }
void RegisterMenu(const MenuTemplate* t) { Tables().menus[t->id] = t; }
void RegisterToolBar(const ToolBarTemplate* t) { Tables().toolBars[t->id] = t; }
void RegisterAccelerators(const AccelTableTemplate* t) { Tables().accels[t->id] = t; }
void RegisterString(UINT id, const char* text) { Tables().strings[id] = text; }
void RegisterBitmap(UINT id, ImageFactory make) { Tables().bitmaps[id] = make; }
void RegisterIcon(UINT id, ImageFactory make) { Tables().icons[id] = make; }

const DlgTemplate* FindDialogTemplate(UINT id) { return FindIn(Tables().dialogs, id); }

// One control with an all-zero rectangle sends the whole template to the grid, as does a template
// without controls.
bool UsesDialogUnits(const DlgTemplate& t) {
    if (t.itemCount == 0) return false;
    for (std::size_t i = 0; i < t.itemCount; ++i)
        if (!t.items[i].rect.IsPlaced()) return false;
    return true;
}
const MenuTemplate* FindMenuTemplate(UINT id) { return FindIn(Tables().menus, id); }
const ToolBarTemplate* FindToolBarTemplate(UINT id) { return FindIn(Tables().toolBars, id); }
const AccelTableTemplate* FindAccelerators(UINT id) { return FindIn(Tables().accels, id); }

BOOL LoadStringResource(UINT id, CString& text) {
    // Searched directly so that a registered empty string still counts as found; on failure the
    // caller's text stays untouched.
    auto it = Tables().strings.find(id);
    if (it == Tables().strings.end()) return FALSE;
    text = it->second;
    return TRUE;
}

bool LoadBitmapImage(UINT id, QImage& image) {
    ImageFactory make = FindIn(Tables().bitmaps, id);
    if (!make) return false;
    image = make();
    return !image.isNull();
}

HICON LoadIconResource(UINT id) {
    auto& t = Tables();
    auto it = t.loadedIcons.find(id);
    if (it != t.loadedIcons.end()) return it->second.get();
    ImageFactory make = FindIn(t.icons, id);
    if (!make) return nullptr;
    auto icon = std::make_unique<VxIcon>();
    icon->image = make();
    // Taken before the move empties the pointer. The icon lives on the heap, so this handle stays
    // valid as the map grows.
    HICON h = icon.get();
    t.loadedIcons[id] = std::move(icon);
    return h;
}

const QImage* IconImage(HICON icon) { return icon ? &icon->image : nullptr; }

std::shared_ptr<VxIcon> MakeIcon(const QImage& image) {
    auto icon = std::make_shared<VxIcon>();
    icon->image = image;
    return icon;
}

}  // namespace vx::win
