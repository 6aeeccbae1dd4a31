#pragma once

#include <memory>
// The program's resources (dialog templates, menus, strings, bitmaps and icons),
// registered as C++ tables by the resource layer and looked up by number here.

#include <cstddef>

#include "platform/base/String.h"
#include "platform/win/WinDefs.h"

class QImage;

namespace vx::win {

// Kinds of dialog controls.
enum class DlgKind {
    Static,     // text label
    Edit,       // entry field (ES_ styles: multi-line, password, read-only)
    Button,     // push button
    DefButton,  // the default push button
    Check,      // check box
    Radio,      // radio button (WS_GROUP starts a group)
    Group,      // group frame
    Icon,       // static icon (text: the icon number)
    Picture,    // static picture (text: the bitmap number) or frame
    Combo,      // combo box (CBS_ styles)
    ListBox,
    ListCtrl,   // list view (LVS_ styles)
    Tree,       // tree view (TVS_ styles)
    Tab,
    Progress,
    Spin,
};

// One control of a dialog template and its place in the dialog's grid.
struct DlgItemTemplate {
    int id;
    DlgKind kind;
    const char* text;  // GBK
    DWORD style;       // kind-specific styles; WS_DISABLED, WS_GROUP as usual; only WS_TABSTOP
                       // controls are reached by Tab and by Enter moving to the next control
    int row;
    int col;
    int rowSpan;
    int colSpan;
};

struct DlgTemplate {
    UINT id;
    const char* caption;  // GBK
    DWORD style;          // WS_POPUP, WS_CAPTION, WS_VISIBLE ...
    int width;            // least size in dialog units (0: as the grid needs)
    int height;
    const DlgItemTemplate* items;
    std::size_t itemCount;
};

// One item of a menu: level 0 items form the bar (or the list of popups),
// the items that follow a MF_POPUP item at the next level are its contents.
struct MenuItemTemplate {
    int level;
    UINT flags;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
    UINT id;
    const char* text;  // GBK
};

struct MenuTemplate {
    UINT id;
    const MenuItemTemplate* items;
    std::size_t itemCount;
};

// Accelerator: virtual key with modifier flags and the command it sends.
constexpr UINT FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10;
struct AccelTemplate {
    UINT modifiers;
    UINT key;
    UINT command;
};
struct AccelTableTemplate {
    UINT id;
    const AccelTemplate* entries;
    std::size_t count;
};

using ImageFactory = QImage (*)();

void RegisterDialog(const DlgTemplate* t);
void RegisterMenu(const MenuTemplate* t);
void RegisterAccelerators(const AccelTableTemplate* t);
void RegisterString(UINT id, const char* text);
void RegisterBitmap(UINT id, ImageFactory make);
void RegisterIcon(UINT id, ImageFactory make);

const DlgTemplate* FindDialogTemplate(UINT id);
const MenuTemplate* FindMenuTemplate(UINT id);
const AccelTableTemplate* FindAccelerators(UINT id);
BOOL LoadStringResource(UINT id, CString& text);
// The image of a bitmap resource; false when there is none.
bool LoadBitmapImage(UINT id, QImage& image);
// The icon of a resource number, made once; null when there is none.
HICON LoadIconResource(UINT id);
// The image of an icon.
const QImage* IconImage(HICON icon);
// A new icon of an image; the holder owns it.
std::shared_ptr<VxIcon> MakeIcon(const QImage& image);

}  // namespace vx::win
