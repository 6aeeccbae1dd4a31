#pragma once
// The standard tool bar of the module document frames (cashier book, inventory
// documents, payroll): save; cut, copy, paste; print, preview; calculator, in
// 16x15 buttons. A frame of the module cannot be made without its bar.

#include <QImage>

class QPainter;

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ResourceIds.h"

namespace vxres {

inline constexpr UINT kDocumentToolButtons[] = {ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
                                                ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, 0, ID_CALCULATOR};

// The bar's template under the frame's resource id. A module keeps it in a
// static of its own: the id's table is known by its address.
constexpr vx::win::ToolBarTemplate DocumentToolBar(UINT id) {
    return {id, 16, 15, kDocumentToolButtons, std::size(kDocumentToolButtons)};
}

// The faces of the bar's seven buttons on the tool bars' face colour (the
// bitmap under the frame's id; drawn in Images.cpp).
QImage DocumentToolStrip();
// The same faces with 记账 after them: the bar of the cashier book's interest table.
QImage InterestToolStrip();

// One button face of the standard commands, drawn into the 16-pixel slot at x
// (the painter's pen black). Other bars with these commands draw them alike.
enum class ToolGlyph { New, Open, Save, Cut, Copy, Paste, Print, Preview, Calculator, Undo, Redo, About, ContextHelp, Post };
void DrawToolGlyph(QPainter& p, ToolGlyph glyph, int x);

}  // namespace vxres
