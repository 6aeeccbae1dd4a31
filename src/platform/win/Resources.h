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

// A rectangle in dialog units: left, top, width, height in the dialog's client area.
// One horizontal unit is a quarter and one vertical unit an eighth of the dialog
// font's average character cell.
struct DlgRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool IsSet() const { return cx > 0 && cy > 0; }
    // A place without a size still places the control: a hidden placeholder of a
    // dialog laid out in dialog units (drawn nowhere, but still one of its controls).
    bool IsPlaced() const { return IsSet() || x != 0 || y != 0; }
};

// One control of a dialog template, placed either by a rectangle in dialog units
// or by a cell of the dialog's grid.
//
// Invariants:
// 1. A template whose controls all carry a rectangle is laid out by the
//    rectangles: the dialog's client area is exactly width x height dialog units,
//    each control sits at its rectangle, and a control inside a group box's
//    rectangle is drawn within that box (the box lies behind the controls).
// 2. Any other template is laid out by the grid cells (row, col and spans); a
//    rectangle is then ignored.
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
    DlgRect rect{};  // in dialog units; when set for every control the grid is not used
};

struct DlgTemplate {
    UINT id;
    const char* caption;  // GBK
    DWORD style;          // WS_POPUP, WS_CAPTION, WS_VISIBLE, WS_THICKFRAME (a sizing frame),
                          // WS_MINIMIZEBOX, WS_MAXIMIZEBOX (modeless dialogs only) ...
    int width;            // size in dialog units (grid layout: least size, 0 as the grid needs)
    int height;
    const DlgItemTemplate* items;
    std::size_t itemCount;
};

// Whether every control of the template is placed by its rectangle.
bool UsesDialogUnits(const DlgTemplate& t);

// Dialog units of the program's dialog font, in pixels.
inline int DluToPixelsX(int x) { return x * 3 / 2; }
inline int DluToPixelsY(int y) { return y * 13 / 8; }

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

// A tool bar: its buttons' command ids in order, 0 for a separator; the button
// pictures come from the bitmap resource of the same number, cut into images
// of cx x cy pixels, one per button (separators take none).
struct ToolBarTemplate {
    UINT id;
    int cx;
    int cy;
    const UINT* buttons;
    std::size_t count;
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
void RegisterToolBar(const ToolBarTemplate* t);
void RegisterAccelerators(const AccelTableTemplate* t);
void RegisterString(UINT id, const char* text);
void RegisterBitmap(UINT id, ImageFactory make);
void RegisterIcon(UINT id, ImageFactory make);

const DlgTemplate* FindDialogTemplate(UINT id);
const MenuTemplate* FindMenuTemplate(UINT id);
const ToolBarTemplate* FindToolBarTemplate(UINT id);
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
