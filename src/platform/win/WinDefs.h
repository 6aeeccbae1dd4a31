/*
 * Gives Win32's window-layer names and numbers a home without the system's headers, so that code
 * written against them compiles over Qt. A window handle here is a pointer to the window object,
 * which is why the pointer-sized integers can carry handles and structures through a message's two
 * parameters. The packing macros put two 16-bit halves into such a parameter, and the window
 * procedures take them apart with the matching macros. The constants are plain values with no code
 * behind them: what one does depends on the class that reads it.
 */
#pragma once
// Window-layer names and numbers: answers, message-box flags, messages, keys,
// styles, notification codes and the shared command ids. Qt-free.

#include <cstdint>

#include "platform/base/Types.h"

// Declared without its definition, since the handle type needs just a pointer; the header can then
// be included below the window classes.
class CWnd;
// A window handle is the window object itself; null when there is no window.
using HWND = CWnd*;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
// An icon of the program's resources; loaded once and never destroyed.
struct VxIcon;
using HICON = VxIcon*;

// The id goes in the low half and the code in the high half. Command 57601 (0xE101) sent by an
// accelerator (code 1) gives 0x1E101, from which LOWORD takes 57601 again and HIWORD takes 1.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>((static_cast<DWORD>(l) & 0xFFFF) | (static_cast<DWORD>(h) << 16)))
// Both halves are cut to 16 bits, so a negative coordinate cannot spill into the other half: (-1,
// 5) gives 0x5FFFF. The reader has to cast the low half to short to get -1 back, as
// CWnd::DefWindowProc does.
#define MAKELPARAM(l, h) (static_cast<LPARAM>((static_cast<DWORD>(l) & 0xFFFF) | ((static_cast<DWORD>(h) & 0xFFFF) << 16)))
// Takes integers; a pointer has to be cast before, since static_cast does not turn one into a
// number.
#define LOWORD(v) (static_cast<WORD>(static_cast<DWORD_PTR>(v) & 0xFFFF))
// The result is unsigned. A wheel turn of -120 comes out as 65416 and is -120 again after a cast
// to short.
#define HIWORD(v) (static_cast<WORD>((static_cast<DWORD_PTR>(v) >> 16) & 0xFFFF))

// Dialog answers and standard control ids.
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
// Several controls of a dialog may carry this id, so a lookup by it gives whichever of them is
// found first.
constexpr int IDC_STATIC = -1;

// Message boxes.
constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
               MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF;
// Compare the icon after masking with MB_ICONMASK instead of testing bits: 0x30 holds the bits of
// both 0x10 and 0x20. Names of equal value are the same icon.
constexpr UINT MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
               MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
               MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0;
// Sits above the answer type and the icon, so the three parts can be joined: MB_YESNO,
// MB_ICONQUESTION and MB_DEFBUTTON2 make 0x124, and MB_TYPEMASK takes the 4 out again.
constexpr UINT MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;

// Messages (only those the program sends or handles).
constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_SIZE = 0x0005, WM_SETFOCUS = 0x0007,
               WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A, WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C,
               WM_GETTEXT = 0x000D, WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_ERASEBKGND = 0x0014,
               WM_SHOWWINDOW = 0x0018, WM_SETFONT = 0x0030, WM_NEXTDLGCTL = 0x0028, WM_HELP = 0x0053,
               WM_NOTIFY = 0x004E, WM_CONTEXTMENU = 0x007B, WM_SETICON = 0x0080, WM_KEYDOWN = 0x0100,
               WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111,
               WM_TIMER = 0x0113, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
               WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
               WM_CTLCOLOR = 0x0019, WM_QUERYNEWPALETTE = 0x030F, WM_PALETTECHANGED = 0x0311, WM_USER = 0x0400,
               WM_QUERYDRAGICON = 0x0037, WM_VKEYTOITEM = 0x002E, WM_APP = 0x8000;
// A wheel message carries its turn as a signed high half of wParam and a screen point in lParam,
// whereas the button messages carry a client point.
constexpr UINT WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115, WM_MOUSEWHEEL = 0x020A, WM_SETCURSOR = 0x0020;
// One notch of a mouse wheel.
constexpr short WHEEL_DELTA = 120;
// Scroll bars: which bar, and the scroll codes of WM_VSCROLL / WM_HSCROLL.
constexpr int SB_HORZ = 0, SB_VERT = 1, SB_BOTH = 3;
// The vertical and horizontal names share their values, so one handler can serve both bars. A
// switch may list just one name of a pair, or it has duplicate cases.
constexpr UINT SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
               SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6,
               SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;
// Mapping modes (only MM_TEXT: one logical unit per device pixel).
constexpr int MM_TEXT = 1;
// These start at WM_USER itself, so a dialog's own messages counted from WM_USER must leave the
// first two numbers free.
constexpr UINT DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1;
// CWnd::DefWindowProc has no case for it and answers 0; it takes effect just in a window that
// handles it.
constexpr UINT CB_SETEXTENDEDUI = 0x0155;

// Virtual keys.
constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
               VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
               VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
               VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76,
               VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B;

// Mouse-message key flags.
constexpr UINT MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8;

// ShowWindow.
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWNA = 8, SW_RESTORE = 9,
              SW_SHOWMAXIMIZED = 3;

// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8, SWP_NOACTIVATE = 0x10,
               SWP_FRAMECHANGED = 0x20, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_MINIMIZE = 0x20000000,
                WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000, WS_CLIPSIBLINGS = 0x04000000,
                WS_CLIPCHILDREN = 0x02000000, WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000,
                WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000,
                WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000;
// Frame styles of top-level windows (the box bits share their values with WS_GROUP and WS_TABSTOP).
constexpr DWORD WS_DLGFRAME = 0x00400000, WS_THICKFRAME = 0x00040000, WS_MINIMIZEBOX = 0x00020000,
                WS_MAXIMIZEBOX = 0x00010000;
// Edit styles.
constexpr DWORD ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4, ES_PASSWORD = 0x20,
                ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800, ES_WANTRETURN = 0x1000,
                ES_NUMBER = 0x2000;
// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
                BS_RADIOBUTTON = 0x4, BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_AUTORADIOBUTTON = 0x9, BS_GROUPBOX = 0x7, BS_OWNERDRAW = 0xB,
                BS_TYPEMASK = 0xF, BS_ICON = 0x40, BS_NOTIFY = 0x4000;
// CWnd::IsDlgButtonChecked answers with the first two; the third state has to be asked of the
// button itself.
constexpr int BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2;
// Static styles.
constexpr DWORD SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_ICON = 0x3, SS_BLACKFRAME = 0x7,
                SS_BITMAP = 0xE, SS_TYPEMASK = 0x1F, SS_NOTIFY = 0x100, SS_SUNKEN = 0x1000;
// Combo box styles.
constexpr DWORD CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_SORT = 0x100;
// List box styles.
constexpr DWORD LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_MULTIPLESEL = 0x8, LBS_WANTKEYBOARDINPUT = 0x400,
                LBS_EXTENDEDSEL = 0x800;
// List control styles.
constexpr DWORD LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SMALLICON = 0x2, LVS_LIST = 0x3, LVS_TYPEMASK = 0x3,
                LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_NOCOLUMNHEADER = 0x4000;
// Kept apart from the styles above because the numbers overlap: LVS_EX_GRIDLINES and LVS_REPORT
// are both 0x1, so the two kinds must not be mixed in one style word.
constexpr DWORD LVS_EX_GRIDLINES = 0x1, LVS_EX_CHECKBOXES = 0x4, LVS_EX_FULLROWSELECT = 0x20;
// Tree styles.
constexpr DWORD TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4, TVS_SHOWSELALWAYS = 0x20,
                TVS_CHECKBOXES = 0x100;
// Tab styles.
constexpr DWORD TCS_BOTTOM = 0x2;

// Notification codes.
constexpr UINT BN_CLICKED = 0, BN_DOUBLECLICKED = 5;
// A notification code travels in the high half of WM_COMMAND's wParam: EN_CHANGE from control 1001
// (0x3E9) arrives as 0x030003E9.
constexpr UINT EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300, EN_UPDATE = 0x400;
// Codes are unique within one kind of control only. CBN_SELCHANGE has the value of LBN_SELCHANGE,
// and of the mark that accelerators put in the same place, so the sender decides what a 1 means.
constexpr UINT CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5,
               CBN_DROPDOWN = 7, CBN_CLOSEUP = 8, CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10;
// Same values as the first two combo box codes; the control id in the low half tells them apart.
constexpr UINT LBN_SELCHANGE = 1, LBN_DBLCLK = 2;
// Negative numbers held as unsigned: NM_CLICK is 0xFFFFFFFE. They need the full width of NMHDR's
// code and so go with WM_NOTIFY; the 16-bit half of a WM_COMMAND would cut them.
constexpr UINT NM_CLICK = static_cast<UINT>(-2), NM_DBLCLK = static_cast<UINT>(-3),
               NM_RETURN = static_cast<UINT>(-4), NM_RCLICK = static_cast<UINT>(-5);
// Each kind of control below has its own range of negative numbers, which keeps list, tree, tab
// and spin codes distinct.
constexpr UINT LVN_ITEMCHANGING = static_cast<UINT>(-100), LVN_ITEMCHANGED = static_cast<UINT>(-101),
               LVN_COLUMNCLICK = static_cast<UINT>(-108), LVN_ENDLABELEDIT = static_cast<UINT>(-106);
constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402), TVN_ITEMEXPANDING = static_cast<UINT>(-405),
               TVN_ITEMEXPANDED = static_cast<UINT>(-406), TVN_DELETEITEM = static_cast<UINT>(-409);
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

// Control colour kinds.
constexpr UINT CTLCOLOR_MSGBOX = 0, CTLCOLOR_EDIT = 1, CTLCOLOR_LISTBOX = 2, CTLCOLOR_BTN = 3, CTLCOLOR_DLG = 4,
               CTLCOLOR_SCROLLBAR = 5, CTLCOLOR_STATIC = 6;

// Background modes, text alignment, text output options, DrawText formats.
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// The alignments are not single bits. TA_CENTER (6) holds the bit of TA_RIGHT (2), and TA_BASELINE
// (24) that of TA_BOTTOM (8), so mask the horizontal or vertical part and compare whole values.
constexpr UINT TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;
constexpr UINT ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4;
constexpr UINT DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
               DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
               DT_NOPREFIX = 0x800;

// Device capabilities.
constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
              LOGPIXELSX = 88, LOGPIXELSY = 90, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111,
              PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;

// Pens, stock objects, raster operations, stretch modes.
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5;
// Brushes, pens and the font share one numbering, so a single number names a stock object of any
// kind. NULL_BRUSH and HOLLOW_BRUSH are one object.
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, BLACK_BRUSH = 4, NULL_BRUSH = 5, HOLLOW_BRUSH = 5,
              WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, DEFAULT_GUI_FONT = 17;
constexpr DWORD SRCCOPY = 0x00CC0020, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009;
constexpr int COLORONCOLOR = 3, HALFTONE = 4;

// System colours.
constexpr int COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16,
              COLOR_BTNTEXT = 18, COLOR_BTNHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_INACTIVEBORDER = 11,
              COLOR_HIGHLIGHT = 13;

// Menus.
constexpr UINT MF_STRING = 0x0, MF_BYCOMMAND = 0x0, MF_ENABLED = 0x0, MF_UNCHECKED = 0x0, MF_GRAYED = 0x1,
               MF_DISABLED = 0x2, MF_CHECKED = 0x8, MF_POPUP = 0x10, MF_SEPARATOR = 0x800,
               MF_BYPOSITION = 0x400;
constexpr UINT TPM_LEFTALIGN = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_RETURNCMD = 0x100, TPM_NONOTIFY = 0x80;

// Open and save dialogs.
constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_PATHMUSTEXIST = 0x800,
                OFN_FILEMUSTEXIST = 0x1000, OFN_ALLOWMULTISELECT = 0x200, OFN_EXPLORER = 0x80000;

// Help.
constexpr UINT HELP_CONTEXT = 0x1, HELP_QUIT = 0x2, HELP_CONTEXTPOPUP = 0x8, HELP_FINDER = 0xB,
               HELP_KEY = 0x101;

// Command ids of the framework the program uses.
constexpr UINT ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_FILE_PAGE_SETUP = 57605, ID_FILE_PRINT_SETUP = 57606,
               ID_FILE_PRINT = 57607, ID_FILE_PRINT_DIRECT = 57608, ID_EDIT_COPY = 57634, ID_EDIT_CUT = 57635,
               ID_EDIT_FIND = 57636, ID_EDIT_PASTE = 57637, ID_EDIT_REPEAT = 57640, ID_EDIT_SELECT_ALL = 57642,
               ID_APP_ABOUT = 57664, ID_APP_EXIT = 57665, ID_HELP_INDEX = 57667, ID_CONTEXT_HELP = 57669, ID_HELP = 57670,
               ID_HELP_FINDER = 57671, ID_WINDOW_NEW = 57648, ID_WINDOW_ARRANGE = 57649, ID_WINDOW_CASCADE = 57650,
               ID_WINDOW_TILE_HORZ = 57651;
