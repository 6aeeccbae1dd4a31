#pragma once
// CBbEditCommands: the report view's editing commands without a window — the
// clipboard (copy, cut, paste, clear), the mouse selection rules, rows and
// columns inserted and deleted, row heights and column widths (also by
// dragging a border), number formats, alignment, the context menu's grey
// items and the enabling of these commands. Each operation works on the
// document's editing core and records its own undo step; the view calls it
// with one line and repaints what the answer asks for. No Qt.
//
//  1. The clipboard text is the grid's own bytes (code page 936): each row's
//     cells in column order, "\t" between cells and "\n" after every row,
//     the last one too. Each cell is its layer text of the current edit
//     state with the format codes removed; the same layout with the codes
//     kept goes into the module's copy text, so that a paste of what this
//     program copied keeps bold, italic and fonts.
//  2. A text coming in is read as lines whatever its line ends ("\r\n",
//     "\n\r" and a lone "\r" are "\n"); a text without a line end is one
//     line. It pastes only into cells that exist: the grid never grows and a
//     huge text costs only the cells it reaches. A text from another program
//     pastes plain: the bytes that would act as format codes (27, 28) are
//     dropped. No pasted value keeps a layer separator (1), even behind a
//     lead byte, anything from a zero byte on, or a lead byte that lost its
//     second byte at the end.
//  3. Every command compares the grid before and after: no change, no undo
//     step. The kinds are those of CQxbbDocCore (cell text 0, cell block 2,
//     sizes 3, formats 4, number formats 6, structure 10).
//  4. Selections are clamped into the grid before they are used, so a
//     selection left beyond a grid that shrank never indexes outside it.

#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "report/designer/QxbbDocCore.h"

class CBbEditCommands {
public:
    // Command ids of the view.
    enum Command : UINT {
        kInsert = 43302, kDelete = 43317, kCellLayout = 43304, kNumberFormat = 43318, kSizes = 43305,
        kLines = 43303, kFont = 43301, kVariables = 43119, kPasswords = 43324, kEditText = 33359,
        kCopy = 57634, kCut = 57635, kPaste = 57637, kUndo = 57643, kRedo = 57644,
        kAlignLeft = 43310, kAlignRight = 43312, kAlignCentre = 43311, kAlignDistributed = 43327,
        kAcrossLeft = 43328, kAcrossRight = 43330, kAcrossCentre = 43329, kAcrossDistributed = 43331,
        kVertCentre = 43334, kVertBottom = 43333, kVertTop = 43332, kVertAcrossRows = 43335
    };

    // ---- clipboard (notes 1, 2) ----
    // Copy: the text for the clipboard, empty when nothing is copied (no
    // selection, several areas, an empty in-cell selection). A cell range
    // also refills copyText; characters of one cell leave it alone.
    static CString Copy(CQxbbDocCore& core, CString& copyText);
    // Cut: copies, and clears the selection unless the report is read-only;
    // the clipboard text as Copy gives it.
    static CString Cut(CQxbbDocCore& core, CString& copyText);
    // Clear (also the Delete key on a range): characters of the current cell
    // (one kind-0 step) or the layer of every cell of the rectangle (one
    // kind-2 step); extra areas stay. TRUE when every pane must repaint.
    static BOOL ClearSelection(CQxbbDocCore& core);
    // Esc: extra areas dropped, the range and the in-cell selection collapse
    // to the current cell.
    static void CancelSelection(CQxbbDocCore& core);
    enum PasteResult { kPastedNothing, kPasteCancelled, kPastedValue, kPastedBlock };
    // Paste of the clipboard's text: nothing on a read-only report or for an
    // empty text; over a cell range only the range is cancelled; one value
    // goes in at the caret (kind 0); a block fills the cells it reaches from
    // the current cell (kind 2).
    static PasteResult Paste(CQxbbDocCore& core, const CString& clipboard, CString& copyText);
    // The lines of a text (note 2) split at "\t": rows is the number of line
    // ends, plus one for a last line without a line end (at least 1), columns
    // the fields of the first line. Only the first maxRows lines are split and
    // kept.
    struct Shape {
        int rows = 1;
        int columns = 1;
        std::vector<std::vector<CString>> lines;
    };
    static Shape SplitText(const CString& text, int maxRows);
    // A text from another program made plain (note 2).
    static CString PlainForeignText(const CString& text);
    // A value about to become a layer text: no layer separator, nothing from
    // a zero byte on, no lead byte left without its second byte; a foreign
    // value also loses the format-code bytes.
    static CString CleanValue(const CString& text, BOOL foreign);

    // ---- selection ----
    // Every corner of the rectangle into 0..count - 1 (0 for an empty grid).
    static void ClampSelection(CQxbbData& grid);
    // The start of a click or key: no modifier drops the extra areas (TRUE
    // when there were some), Ctrl alone keeps the rectangle as an area and
    // starts a new one at (column, row), Shift changes nothing.
    static BOOL BeginSelectionArea(CQxbbDocCore& core, int column, int row, BOOL shift, BOOL ctrl);
    // Hit kinds of the view's hit tests.
    enum HitKind { kHitNone = 0, kHitHeader = 1, kHitBorder = 2, kHitHiddenBorder = 3, kHitCell = 10, kHitCurrentCell = 11 };
    // A left click of the given hit kind at (column, row) (-1 for a header
    // or the corner). The caret of a click inside the current cell is the
    // view's to place. TRUE when every pane must repaint; FALSE when the view
    // shows the current cell (or the caret) anew.
    static BOOL ClickSelection(CQxbbDocCore& core, int kind, int column, int row, BOOL shift, BOOL ctrl);
    // A drag with the left button held, at cell P (the cell hit test's
    // answer `kind` with column and row; outside the cells P may be -1 or one
    // past the last column or row). fromColumn, fromRow: the hit of the
    // button down, -1 for a header. What the view does next:
    enum DragAction {
        kDragNothing,
        kDragRepaint,  // every pane
        kDragCaret,    // back over the current cell: the caret follows the mouse, then SettleCaretDrag
        kDragExtendUp, kDragExtendDown, kDragExtendLeft, kDragExtendRight  // as Shift with that arrow key
    };
    static DragAction DragSelection(CQxbbDocCore& core, int kind, int column, int row, BOOL fromHeader,
                                    int fromColumn, int fromRow, int& modeBefore);
    // After the caret followed a drag inside the current cell: a drag that
    // began with nothing selected and selects no characters selects nothing.
    static void SettleCaretDrag(CQxbbDocCore& core, int modeBefore);
    // The right button: with nothing selected it acts as a left click on the
    // cell, a range stays for the context menu.
    static BOOL RightClickMovesCurrentCell(const CQxbbDocCore& core) { return core.m_grid.nSelMode == 0; }

    // ---- rows and columns (kind 10) ----
    // The dialog's start column and row (0-based) and counts; the grid as it
    // was goes to the snapshot list with its structure-change entry. Every
    // call records a step, also for counts of 0.
    static void InsertRowsColumns(CQxbbDocCore& core, int column, int row, int columns, int rows);
    static void DeleteRowsColumns(CQxbbDocCore& core, int column, int row, int columns, int rows);

    // ---- sizes (kind 3) ----
    // The size dialog's answer applied; TRUE when a step was recorded.
    static BOOL ApplySizes(CQxbbDocCore& core, CQxbbData::Area block, int width, int height, BOOL applyWidth,
                           BOOL applyHeight);
    // A stored size in screen pixels at the grid's zoom.
    static int RowPixels(const CQxbbDocCore& core, int row);
    static int ColumnPixels(const CQxbbDocCore& core, int column);
    // The end of a border drag: the row (isRow) or column index and the
    // distance in pixels from its top (left) edge to the drag line. A
    // distance above the line's own edge hides it and walks on to the lines
    // before, until the distance falls inside one. TRUE when a step was
    // recorded; a drag that ends on the line's own size records nothing.
    static BOOL EndBorderDrag(CQxbbDocCore& core, BOOL isRow, int index, int distance);
    // The status text during a drag: "%d 行高：%.1lf毫米" with the 1-based row,
    // "%s 栏宽：%.1lf毫米" with the column letters; distance as above.
    static CString ResizeStatusText(const CQxbbDocCore& core, BOOL isRow, int index, int distance);

    // ---- number formats (kind 6) ----
    // The current cell's pair and whether every selected cell (rectangle or
    // current cell, and every extra area) has it.
    static void GetSelectionNumberFormat(const CQxbbDocCore& core, CQxbbData::Pair& pair, BOOL& same);
    // Sets the pair on every selected cell that differs; the undo lines
    // "%d %d %d %d\n" (column, row, old pair) of the cells changed.
    static CString SetSelectionNumberFormat(CQxbbDocCore& core, CQxbbData::Pair pair);
    // Both, with the step: TRUE when a cell changed.
    static BOOL ApplyNumberFormat(CQxbbDocCore& core, CQxbbData::Pair pair);

    // ---- alignment (kind 4) ----
    // A toolbar or menu code (below 10 horizontal, from 10 vertical code +
    // 10): nothing when the whole selection has it already; otherwise it
    // becomes the document's current code and is applied alone. TRUE when a
    // step was recorded.
    static BOOL ApplyAlignmentCode(CQxbbDocCore& core, int argument, int& currentHorizontal, int& currentVertical);
    // The alignment dialog's answer.
    static BOOL ApplyAlignmentChoice(CQxbbDocCore& core, int horizontal, int vertical, BOOL applyHorizontal,
                                     BOOL applyVertical);
    // The argument of an alignment command, -1 for another id.
    static int AlignmentArgument(UINT id);

    // ---- enabling ----
    // The state of an editing command: FALSE for an id not handled here.
    // check is 1 for a check mark, else 0.
    static BOOL UpdateCommand(const CQxbbDocCore& core, UINT id, BOOL clipboardHasText, int currentHorizontal,
                              int currentVertical, BOOL& enabled, int& check);
    // The items of the context menu that the grid's state greys.
    struct ContextMenu {
        BOOL undoGrey = FALSE, redoGrey = FALSE, cutGrey = FALSE, copyGrey = FALSE, pasteGrey = FALSE;
        BOOL calculateGrey = FALSE, editTextGrey = FALSE;
    };
    // calculateEnabled: the calculation command's own rule.
    static ContextMenu ContextMenuState(const CQxbbDocCore& core, BOOL clipboardHasText, BOOL calculateEnabled);
};
