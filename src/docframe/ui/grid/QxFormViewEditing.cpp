// The grid engine: copy, cut and paste as plain text, delete, the undo and
// redo journals, the calculator, the context menu's states and the commands.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/util/ClipboardText.h"
#include "core/util/InputType.h"
#include "core/util/NumberFormat.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/grid/GridText.h"
#include "docframe/ui/grid/QxFormView.h"
#include "docframe/ui/grid/QxFormViewWindowDC.h"
#include "platform/base/StringArray.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/System.h"
#include "res/ModuleIds.h"
#include "ui/QxCalcDlg.h"

using vx::grid::Contains;

namespace {
// Carries out the editing commands on the selection, which runs from the anchor to the caret in
// the current cell. A single piece of text goes in at the caret; a text of several rows or columns
// is written as a block, checked afterwards and put back whole if a cell refuses it. A single-cell
// edit notes the cell first, writes it, moves the caret and then hands the note to PushUndoStep,
// while block pastes, block clears and row deletions record no step. ReadCell also loads the
// cell's type, width and decimals into members, so it runs before the code that uses them.
constexpr UINT kClipboardText = 1;  // CF_TEXT

// A figure as the grid draws it, with thousands separators between whole groups of three
// digits ("1,234.50", "-12,000"), is that figure without them; any other text is kept as it
// is, for the cell's check to judge ("1,2,3" stays and is refused).
CString WithoutThousandsSeparators(const CString& piece) {
    const std::string s(piece.GetString());
    std::size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    const std::size_t point = s.find('.', i);
    const std::string whole = s.substr(i, point == std::string::npos ? std::string::npos : point - i);
    // The first group has one to three digits, and from its comma on, every fourth place must be a
    // comma. In "12,000" first is 2, so place 2 is the comma and the rest digits; in "1,2,3" place
    // 3 would have to be a digit, so the piece comes back unchanged.
    const std::size_t first = whole.find(',');
    if (first == std::string::npos || first == 0 || first > 3) return piece;
    for (std::size_t k = 0; k < whole.size(); ++k) {
        const bool comma = k >= first && (k - first) % 4 == 0;
        if (comma ? whole[k] != ',' : !std::isdigit(static_cast<unsigned char>(whole[k]))) return piece;
    }
    if ((whole.size() - first) % 4 != 0) return piece;  // the last group has three digits
    CString out = piece;
    // The sign and the whole part lose their commas, and what follows is carried over unread:
    // "1,234.5x" becomes "1234.5x" and is left to the cell's check.
    CString head = out.Left(static_cast<int>(i + whole.size()));
    head.Remove(',');
    return head + out.Mid(static_cast<int>(i + whole.size()));
}

// What of a pasted piece a cell takes at pos. A piece the cell's check accepts goes in whole.
// Only a text cell cuts a piece, and only one that is too long for it: what the check would take
// without the length limit goes in as far as it fits, in whole characters (as a desktop edit with a
// length limit cuts a paste). Any other refused piece (a number with too many decimals, a code, a
// date, a forbidden character) is refused whole: the empty text, so that a figure is never changed
// into another one, and refused is set.
CString FittingStart(const CString& piece, const CString& text, int pos, const CString& type, int width,
                     int decimals, bool& refused) {
    refused = false;
    if (ValidateText(piece, text, pos, type, width, decimals)) return piece;
    CString kind = type;
    kind.TrimLeft();
    const bool textCell = kind.Left(6) == "STRING" || kind.Left(9) == "MDBSTRING";
    // With no width there is no length to cut to, so the refusal has another cause. The second
    // check passes 0 as the width to learn whether length was the sole objection.
    if (!textCell || width <= 0 || !ValidateText(piece, text, pos, type, 0, decimals)) {
        refused = true;
        return CString();
    }
    int end = 0;
    // Lengths are in bytes. With width 5 and 2 bytes already there, room is 3: a piece of one
    // single-byte and two double-byte characters has ends at 1, 3 and 5, so 3 bytes go in. A full
    // cell yields the empty text with refused still false.
    const int room = width - text.GetLength();
    for (int i = 0; i < piece.GetLength();) {
        i += CString::IsLeadByte(static_cast<unsigned char>(piece[i])) ? 2 : 1;
        if (i > room) break;
        end = i;
    }
    return piece.Left(end);
}

// A pasted piece as a cell of the type takes it: a number cell reads a figure written with
// thousands separators as the figure.
CString AsPasted(const CString& piece, const CString& type) {
    return Contains(type, "NUMBER") ? WithoutThousandsSeparators(piece) : piece;
}

// Whether a cell holds what was put into it: the same text, or for a number cell the same figure.
bool HoldsPiece(const CString& now, const CString& put, const CString& type) {
    if (now == put) return true;
    if (!Contains(type, "NUMBER")) return false;
    const double a = TextToDouble(now), b = TextToDouble(put);
    // The allowed gap grows with the figures but is at least 1e-9, so "12.5" and "12.50" match and
    // rounding in a large amount does not count as a change. Near 1,000,000 the gap is 0.001.
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}
}  // namespace

// The ID_DELETE entry also serves CutSelection, which sends that command instead of calling
// OnDelete, so cutting depends on this map.
BEGIN_MESSAGE_MAP(CQxFormView, CScrollView)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(vxres::ID_EDIT_UNDO, OnUndo)
    ON_COMMAND(vxres::ID_EDIT_REDO, OnRedo)
    ON_COMMAND(ID_FILE_PAGE_SETUP, CmdPageSetup)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(vxres::ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_COMMAND(vxres::ID_CALCULATOR, OnCalculator)
    ON_COMMAND(vxres::ID_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateFileNew)
    ON_UPDATE_COMMAND_UI(vxres::ID_EDIT_UNDO, OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(vxres::ID_EDIT_REDO, OnUpdateRedo)
    ON_UPDATE_COMMAND_UI(vxres::ID_DELETE, OnUpdateDelete)
END_MESSAGE_MAP()

// ---------------- clipboard ----------------

int CQxFormView::CopySelection() {
    // The result is 1 when the text reached the clipboard and 0 otherwise, which CutSelection
    // relies on. Past this test the anchor and the caret lie in the same region, so m_szCurRegion
    // holds for both ends.
    if (!HasSelection()) return 0;
    CString out;
    if (AnchorIsCurrentCell()) {
        const CString text = ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion);
        // The anchor may lie on either side of the caret: the smaller position starts the copy and
        // the distance is its length, so 7 and 3 copy four bytes from 3.
        const int from = std::clamp(std::min(m_nAnchorPos, m_nCaretPos), 0, text.GetLength());
        out = text.Mid(from, std::abs(m_nAnchorPos - m_nCaretPos));
    } else {
        const int r0 = std::min(m_nAnchorRow, m_nCurRow), r1 = std::max(m_nAnchorRow, m_nCurRow);
        const int c0 = std::min(m_nAnchorCol, m_nCurCol), c1 = std::max(m_nAnchorCol, m_nCurCol);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                // A missing cell adds no text but still gets its separator, so later columns stay
                // in place when the block is pasted. Two rows of two cells give "a\tb\nc\td\n",
                // with a line end after the last row too.
                if (CellExists(r, c, m_szCurRegion)) out += ReadCell(r, c, m_szCurRegion);
                out += c == c1 ? "\n" : "\t";
            }
    }
    return SetClipboardText(out, kClipboardText, this) ? 1 : 0;
}

// Deletes only after the text has reached the clipboard, so a failed copy loses nothing.
// SendMessage returns after the deletion has run.
int CQxFormView::CutSelection() {
    if (!m_bEditMode) return 0;
    if (CopySelection() != 1) return 0;
    return static_cast<int>(SendMessage(WM_COMMAND, MAKEWPARAM(vxres::ID_DELETE, 0), 0));
}

// Sends a text of several cells to PasteCells and puts a single piece in at the caret. When the
// clipboard text can't be had, the user is told only if GetPastedText gave a reason.
void CQxFormView::PasteClipboard() {
    if (!m_bEditMode) return;
    CString clip, refusal;
    if (!GetPastedText(clip, this, refusal)) {
        if (!refusal.IsEmpty()) TellRefusedPaste(refusal);
        return;
    }
    // A block cut short inside a double-byte character keeps its whole characters only.
    clip = DropBrokenTrailByte(clip);
    // With a block of cells selected nothing is pasted; the view just scrolls back to the current
    // cell.
    if (!AnchorIsCurrentCell()) {
        EnsureCurrentVisible();
        return;
    }
    // Text selected inside the cell is replaced. The deletion records its own undo step, so
    // undoing a paste over a selection takes two steps.
    if (m_nAnchorPos != m_nCaretPos) OnDelete();
    int rows = 0, columns = 0;
    GetTabbedTextSize(clip, rows, columns);
    if (std::max(rows, 1) > 1 || std::max(columns, 1) > 1) {
        PasteCells(clip);
        return;
    }
    if (!CellExists(m_nCurRow, m_nCurCol, m_szCurRegion) || !IsCellEditable(m_nCurRow, m_nCurCol, m_szCurRegion))
        return;
    // Besides returning the text, this loads m_strCellType, m_nEditWidth and m_nMaxDecimals for
    // the check below. The caret is then clipped to this text, so the piece can't land past its
    // end or inside a double-byte character.
    CString text = ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion);
    ClipPosition(text, m_nCaretPos);
    const CString whole = AsPasted(GetTabbedCell(clip, 0, 0), m_strCellType);
    bool refused = false;
    const CString piece =
        FittingStart(whole, text, m_nCaretPos, m_strCellType, m_nEditWidth, m_nMaxDecimals, refused);
    // An empty piece that the check refuses is not worth a message; it falls through to the empty
    // test below and changes nothing.
    if (refused && !whole.IsEmpty()) {
        const CString where = IsRegion(m_szCurRegion, "TEXT") ? DescribeCell(m_nCurRow, m_nCurCol) : CString("该项");
        TellRefusedPaste(FormatString("粘贴的“%s”不合%s的输入要求，没有粘贴。", Quoted(whole).GetString(),
                                      where.GetString()));
        return;
    }
    // A text cut to fit its cell (to nothing in a full one) is never cut without a sound.
    if (piece.GetLength() < whole.GetLength()) MessageBeep(static_cast<UINT>(-1));
    if (piece.IsEmpty()) return;
    // Taken before the insertion, because the step has to hold the old text and the old caret.
    const CGridUndoStep before(m_nCaretPos, m_nCurRow, m_nCurCol, m_szCurRegion, text);
    text.Insert(m_nCaretPos, piece);
    const int pos = m_nCaretPos + piece.GetLength();
    SetCell(m_nCurRow, m_nCurCol, m_szCurRegion, text);
    // Anchor and caret both go behind the piece, so that no selection is left when the cell is
    // drawn again, even with Shift down.
    m_nCaretPos = m_nAnchorPos = pos;
    MoveCurrentCell(m_nCurRow, m_nCurCol, pos, m_szCurRegion, 0, 0, 1);
    m_bModified = 1;
    // This comes last because PushUndoStep reads the cell as it now stands and compares it with
    // the earlier state.
    PushUndoStep(before);
}

// Shortens a text for a message. Up to 40 bytes stay as they are; a longer one keeps the whole
// characters within its first 38 bytes, such as 19 double-byte ones, and gets an ellipsis.
CString CQxFormView::Quoted(const CString& piece) {
    if (piece.GetLength() <= 40) return piece;
    int end = 0;
    for (int i = 0; i < piece.GetLength();) {
        i += CString::IsLeadByte(static_cast<unsigned char>(piece[i])) ? 2 : 1;
        if (i > 38) break;
        end = i;
    }
    return piece.Left(end) + "…";
}

// Puts each cell on a line of its own, starting with the line break so the list can follow a
// heading. Twelve cells give ten lines and a last one counting the other 2, which keeps the
// message box to a readable height.
CString CQxFormView::CellLines(const std::vector<CString>& lines) {
    constexpr std::size_t kNamed = 10;
    CString out;
    for (std::size_t i = 0; i < lines.size() && i < kNamed; ++i) out += "\n" + lines[i];
    if (lines.size() > kNamed) out += FormatString("\n……另有%d个单元格", static_cast<int>(lines.size() - kNamed));
    return out;
}

// Gives one message for a value that several cells refused; with an empty list it stays silent.
void CQxFormView::TellRefusedPastes(const CString& value, const std::vector<CString>& cells) {
    if (cells.empty()) return;
    CString shown = value;  // a line end that came with the value is not shown
    shown.TrimRight("\r\n");
    TellRefusedPaste(FormatString("粘贴的“%s”不合下列单元格的输入要求，这些单元格保持原样：", Quoted(shown).GetString()) +
                     CellLines(cells));
}

void CQxFormView::TellRefusedPaste(const CString& message) {
    MessageBeep(static_cast<UINT>(-1));
    AfxMessageBox(message, MB_ICONEXCLAMATION);
}

// The empty name makes DescribeCell and PasteCells fall back to the column's number.
CString CQxFormView::GetColumnName(int) { return CString(); }

// Rows and columns count from 0 in the code and from 1 for the user: row 2, column 0 without a
// name reads "第3行第1栏".
CString CQxFormView::DescribeCell(int row, int column) {
    const CString name = GetColumnName(column);
    if (name.IsEmpty()) return FormatString("第%d行第%d栏", row + 1, column + 1);
    return FormatString("第%d行“%s”栏", row + 1, name.GetString());
}

CString CQxFormView::DescribeCell(int row, int column, LPCTSTR region) {
    if (IsRegion(region, "HEAD")) return FormatString("表头第%d行第%d项", row + 1, column + 1);
    if (IsRegion(region, "FOOT")) return FormatString("表尾第%d行第%d项", row + 1, column + 1);
    return DescribeCell(row, column);
}

// Copies the text of every body cell so that a refused block paste can be undone as a whole. Each
// call must be matched by EndKeptBody, which restores or drops the copy. Type, width and decimals
// go to locals, as the copy needs the texts alone.
void CQxFormView::KeepBody() {
    m_nKeptRows = m_nRows;
    m_keptBody.assign(static_cast<std::size_t>(m_nRows), std::vector<CString>(static_cast<std::size_t>(m_nCols)));
    CString type;
    int width = 0, decimals = 0;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            GetCell(r, c, "TEXT", m_keptBody[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], type, width,
                    decimals, 0);
}

void CQxFormView::EndKeptBody(bool putBack) {
    if (putBack && !m_keptBody.empty()) {
        // AppendRows takes a negative count to remove rows and leaves m_nRows to its caller. If 10
        // rows were kept and there are 12 now, it gets -2 and the count is set back to 10.
        if (m_nRows != m_nKeptRows) {
            // Added rows go from the end; every kept text is then written back in its place.
            AppendRows(m_nKeptRows - m_nRows);
            m_nRows = m_nKeptRows;
        }
        CString now, type;
        int width = 0, decimals = 0;
        for (int r = 0; r < m_nRows; ++r)
            for (int c = 0; c < m_nCols; ++c) {
                const CString& kept = m_keptBody[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                GetCell(r, c, "TEXT", now, type, width, decimals, 0);
                // Written without OnCellChanged: the kept texts are already the outcome of the
                // row's rules, and running those again could change cells just restored.
                if (now != kept) SetCell(r, c, "TEXT", kept);
            }
    }
    m_keptBody.clear();
    m_keptBody.shrink_to_fit();
}

// Works in three stages: it refuses what can't fit before touching a cell, then writes the pieces
// one by one, then reads them all back. A refusal in the second or third stage restores the copy
// made by KeepBody, so a block goes in as a whole or not at all.
void CQxFormView::PasteCells(const CString& text) {
    if (!IsRegion(m_szCurRegion, "TEXT")) return;
    CStringArray lines;
    GetTabbedRows(text, lines);
    const int rows = static_cast<int>(lines.GetSize());
    std::vector<std::vector<CString>> pieces(static_cast<std::size_t>(rows));
    int reach = 0;  // text columns up to the last one that holds something
    for (int tr = 0; tr < rows; ++tr) {
        auto& line = pieces[static_cast<std::size_t>(tr)];
        const int n = CountFields(lines[tr], '\t');
        for (int tc = 0; tc < n; ++tc) {
            line.push_back(GetField(lines[tr], tc, '\t'));
            // Empty fields at the end of a line do not count towards the width. In a grid of five
            // columns, "a", "b" and two empty fields pasted at column index 3 give reach 2, and 3
            // + 2 still fits.
            if (!line.back().IsEmpty()) reach = std::max(reach, tc + 1);
        }
    }
    // Whole rows at column 0 are inserted before the current row; any other block overwrites
    // from the current cell, and the lines it runs past the last row get rows added there.
    const bool insert = m_nCurCol == 0 && static_cast<int>(pieces[0].size()) >= m_nCols;
    const int firstRow = m_nCurRow, firstCol = m_nCurCol;
    if (firstCol + reach > m_nCols) {
        CString from = GetColumnName(firstCol);
        from = from.IsEmpty() ? FormatString("第%d栏", firstCol + 1) : FormatString("“%s”栏", from.GetString());
        TellRefusedPaste(FormatString("粘贴的内容有%d栏，从%s起只有%d栏，没有粘贴。", reach, from.GetString(),
                                      m_nCols - firstCol));
        return;
    }
    // When overwriting, only the overhang is added: four lines pasted at row index 8 of 10 rows
    // need 8 + 4 - 10 = 2 more.
    const int added = insert ? rows : std::max(0, firstRow + rows - m_nRows);
    if (added > 0 && !CanEdit()) {
        TellRefusedPaste(FormatString("粘贴的内容有%d行，从第%d行起放不下，本表又不能增加行，没有粘贴。", rows,
                                      firstRow + 1));
        return;
    }
    // What was typed into the entered cell is reported before rows move under it.
    if (CellExists(m_nEditRow, m_nEditCol, m_szEditRegion)) {
        const CString typed = ReadCell(m_nEditRow, m_nEditCol, m_szEditRegion);
        if (typed != m_strEntryText) {
            // Storing the text as the new entry text keeps MoveCurrentCell from reporting the same
            // change again. It also happens before KeepBody, so the copy includes what
            // OnCellChanged made of it.
            m_strEntryText = typed;
            OnCellChanged(typed, m_nEditRow, m_nEditCol, m_szEditRegion);
        }
    }
    // Placed after the early returns, because from here on every path must reach EndKeptBody.
    KeepBody();
    if (insert) {
        const int old = m_nRows;
        // Room is made at the end first, then the old rows from firstRow on move down. Two lines
        // inserted at row 1 of 5 give 7 rows and the call InsertRows(1, 4, 2).
        AppendRows(rows);
        m_nRows += rows;
        InsertRows(firstRow, old - 1, rows);
    } else if (added > 0) {
        AppendRows(added);
        m_nRows += added;
    }
    struct Put {
        int row, column;
        CString piece;
        bool editable;
    };
    std::vector<Put> put;
    bool cut = false;  // a text too long for its cell went in cut
    CString refusal;
    for (int tr = 0; tr < rows && refusal.IsEmpty(); ++tr) {
        const auto& line = pieces[static_cast<std::size_t>(tr)];
        const int r = firstRow + tr;
        for (int tc = 0; tc < static_cast<int>(line.size()) && firstCol + tc < m_nCols; ++tc) {
            const int c = firstCol + tc;
            const CString& raw = line[static_cast<std::size_t>(tc)];
            if (!IsCellEditable(r, c, "TEXT")) {
                // A protected cell keeps its text; the piece must be what it holds (checked below).
                if (!raw.IsEmpty()) put.push_back({r, c, raw, false});
                continue;
            }
            // Called for the type, width and decimals it loads, not for the text: the piece
            // replaces the whole cell, so FittingStart gets an empty text and the full width as
            // room.
            ReadCell(r, c, "TEXT");
            const CString whole = AsPasted(raw, m_strCellType);
            bool refusedPiece = false;
            const CString piece =
                FittingStart(whole, CString(), 0, m_strCellType, m_nEditWidth, m_nMaxDecimals, refusedPiece);
            if (refusedPiece && !whole.IsEmpty()) {
                refusal = FormatString("粘贴的“%s”不合%s的输入要求，没有粘贴。", Quoted(whole).GetString(),
                                       DescribeCell(r, c).GetString());
                break;
            }
            if (piece.GetLength() < whole.GetLength()) cut = true;
            SetCell(r, c, "TEXT", piece);
            // The row's rules run after each piece, while columns to its right may still hold old
            // text. That is why the outcome is judged in a second pass, once the whole block is
            // in.
            OnCellChanged(piece, r, c, "TEXT");
            if (!piece.IsEmpty()) put.push_back({r, c, piece, true});
        }
    }
    // Every piece must stay as pasted: a protected cell keeps its own text, and a row's rules
    // (a debit empties the credit, a rate follows the amount) may change what was put before.
    for (std::size_t i = 0; i < put.size() && refusal.IsEmpty(); ++i) {
        const Put& p = put[i];
        // Read before the comparison, which needs the m_strCellType of this very cell. AsPasted
        // matters here for protected cells, whose pieces were stored raw; an editable cell's piece
        // has already lost its separators.
        const CString now = ReadCell(p.row, p.column, "TEXT");
        if (HoldsPiece(now, AsPasted(p.piece, m_strCellType), m_strCellType)) continue;
        const CString where = DescribeCell(p.row, p.column);
        if (!p.editable)
            refusal = FormatString("%s不能修改，放不进粘贴的“%s”，没有粘贴。", where.GetString(),
                                   Quoted(p.piece).GetString());
        else if (now.IsEmpty())
            refusal = FormatString("粘贴的“%s”放进%s后会被本行其他栏的内容清除，没有粘贴。", Quoted(p.piece).GetString(),
                                   where.GetString());
        else
            refusal = FormatString("粘贴的“%s”放进%s后会被本行其他栏的内容改成“%s”，没有粘贴。",
                                   Quoted(p.piece).GetString(), where.GetString(), Quoted(now).GetString());
    }
    const bool refused = !refusal.IsEmpty();
    // Called in both cases: on success it merely frees the copy.
    EndKeptBody(refused);
    if (!refused) {
        if (insert) {
            // The current cell moves to the row that was pushed down. Two lines inserted at row 1
            // leave it at row 3, so a further paste continues below them.
            m_nCurRow = std::min(firstRow + rows, m_nRows - 1);
            m_nCurCol = 0;
        }
        m_bModified = 1;
    }
    // Set before SyncCurrentCell, which copies the caret position to the anchor and reads the
    // entry text again, since the rows may have moved.
    m_nCaretPos = m_nAnchorPos = 0;
    SyncCurrentCell();
    UpdateScrollSizes(FALSE);
    EnsureCurrentVisible();
    Invalidate(TRUE);
    // Told after the rows are drawn back, so that the user sees the page as it stays.
    if (refused) TellRefusedPaste(refusal);
    else if (cut) MessageBeep(static_cast<UINT>(-1));
}

// ---------------- delete ----------------

void CQxFormView::OnDelete() {
    // Picks the kind of deletion from the selection: the character at the caret, part of a cell's
    // text, whole rows or a block of cells. Nothing happens when anchor and caret lie in different
    // regions.
    if (!m_bEditMode || !IsRegion(m_szAnchorRegion, m_szCurRegion)) return;
    if (m_nAnchorRow == m_nCurRow && m_nAnchorCol == m_nCurCol) {
        if (!CellExists(m_nCurRow, m_nCurCol, m_szCurRegion) || !IsCellEditable(m_nCurRow, m_nCurCol, m_szCurRegion))
            return;
        if (m_nAnchorPos == m_nCaretPos) DeleteChar(VK_DELETE);
        else DeleteInCell(std::min(m_nAnchorPos, m_nCaretPos), std::max(m_nAnchorPos, m_nCaretPos));
        return;
    }
    if (!IsRegion(m_szCurRegion, "TEXT")) return;
    const int r0 = std::clamp(std::min(m_nAnchorRow, m_nCurRow), 0, m_nRows - 1);
    const int r1 = std::clamp(std::max(m_nAnchorRow, m_nCurRow), 0, m_nRows - 1);
    const int c0 = std::min(m_nAnchorCol, m_nCurCol), c1 = std::max(m_nAnchorCol, m_nCurCol);
    // A selection across all columns takes the rows out; a narrower one just empties its cells.
    if (c0 == 0 && c1 == m_nCols - 1) DeleteRows(r0, r1);
    else DeleteBlock();
}

// Removes the bytes from one position up to the other, both clipped first so that no half of a
// double-byte character stays behind.
void CQxFormView::DeleteInCell(int from, int to) {
    CString text = ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion);
    const CGridUndoStep before(m_nCaretPos, m_nCurRow, m_nCurCol, m_szCurRegion, text);
    ClipPosition(text, from);
    ClipPosition(text, to);
    if (to <= from) return;
    text.Delete(from, to - from);
    SetCell(m_nCurRow, m_nCurCol, m_szCurRegion, text);
    // With Shift down PlaceCaret leaves the anchor where it is, so it is moved here to keep the
    // deletion from leaving a selection.
    m_nAnchorPos = from;
    MoveCurrentCell(m_nCurRow, m_nCurCol, from, m_szCurRegion, 0, 0, 1);
    m_bModified = 1;
    PushUndoStep(before);
}

// Empties the editable cells and reports each one; protected cells keep their text and the number
// of rows stays.
void CQxFormView::DeleteBlock() {
    const int r0 = std::max(0, std::min(m_nAnchorRow, m_nCurRow)), r1 = std::min(m_nRows - 1, std::max(m_nAnchorRow, m_nCurRow));
    const int c0 = std::max(0, std::min(m_nAnchorCol, m_nCurCol)), c1 = std::min(m_nCols - 1, std::max(m_nAnchorCol, m_nCurCol));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (IsCellEditable(r, c, "TEXT")) {
                SetCell(r, c, "TEXT", CString());
                OnCellChanged(CString(), r, c, "TEXT");
            }
    m_nCurRow = r0;
    m_nCurCol = c0;
    // The caret goes to the top left cell of the block before SyncCurrentCell puts the anchor
    // there too, which ends the selection.
    m_nCaretPos = 0;
    SyncCurrentCell();
    {
        WindowDC window(this);
        if (CDC* dc = window.get()) {
            DrawGridLines(dc);
            DrawBody(dc);
        }
    }
    m_bModified = 1;
}

void CQxFormView::DeleteRows(int firstRow, int lastRow) {
    // Rows are packed upwards: dest is where the next kept row goes and never passes j, so no row
    // is overwritten before it is read. Deleting rows 1 and 2 of 6 moves rows 3, 4 and 5 to 1, 2
    // and 3.
    int dest = firstRow, kept = 0, current = -1;
    for (int j = firstRow; j < m_nRows; ++j) {
        if (j == lastRow + 1) current = dest;
        bool copied = false;
        for (int c = 0; c < m_nCols; ++c) {
            if (j <= lastRow && IsCellEditable(j, c, "TEXT")) {
                SetCell(j, c, "TEXT", CString());
                OnCellChanged(CString(), j, c, "TEXT");
                continue;
            }
            // Reached by each cell below the selection and by protected cells inside it. One
            // protected cell is enough to keep its row, with its editable cells emptied.
            const CString text = ReadCell(j, c, "TEXT");
            SetCell(dest, c, "TEXT", text);
            OnCellChanged(text, dest, c, "TEXT");
            copied = true;
        }
        if (copied) {
            ++kept;
            ++dest;
        }
    }
    // Deleting rows 1 and 2 of 6 keeps three, so 6 - 3 - 1 = 2 go from the end. The upper limit
    // leaves one row even when all were selected.
    const int removed = std::clamp(m_nRows - kept - firstRow, 0, m_nRows - 1);
    if (removed > 0) {
        AppendRows(-removed);
        m_nRows -= removed;
    }
    // No row followed the selection, so the current row is the one after the last kept row,
    // limited below to the rows that are left.
    if (current < 0) current = dest;
    m_nCurRow = m_nAnchorRow = std::clamp(current, 0, m_nRows - 1);
    m_nCurCol = m_nAnchorCol = 0;
    m_nCaretPos = m_nAnchorPos = 0;
    SyncCurrentCell();
    UpdateScrollSizes(FALSE);
    EnsureCurrentVisible();
    Invalidate(TRUE);
    m_bModified = 1;
}

// ---------------- undo and redo ----------------

void CQxFormView::PushUndoStep(const CGridUndoStep& before) {
    CString text;
    if (CellExists(m_nCurRow, m_nCurCol, m_szCurRegion)) text = ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion);
    const CGridUndoStep now(m_nCaretPos, m_nCurRow, m_nCurCol, m_szCurRegion, text);
    if (now == before) return;
    const INT_PTR n = m_undoList.GetSize();
    if (n > 0 && m_undoList[n - 1] == before) return;
    m_undoList.Add(before);
    // A new edit starts from the present text, so the undone steps no longer lead anywhere.
    m_redoList.RemoveAll();
}

// Serves both directions by swapping the lists: the step taken from one is replaced by the present
// state in the other. After "c" is typed behind "ab", undo stores "abc" with caret 3 for redo and
// puts back "ab" with caret 2.
void CQxFormView::UndoRedo(int undo) {
    CGridUndoStepArray& from = undo ? m_undoList : m_redoList;
    CGridUndoStepArray& to = undo ? m_redoList : m_undoList;
    const INT_PTR n = from.GetSize();
    if (n == 0) return;
    const CGridUndoStep step = from[n - 1];
    from.RemoveAt(n - 1);
    // The step is already off the list, so one whose row has since been removed is dropped and the
    // next command reaches the step before it.
    if (!CellExists(step.m_nRow, step.m_nCol, step.Region())) return;
    const CString text = ReadCell(step.m_nRow, step.m_nCol, step.Region());
    int pos = 0;
    if (IsCurrentCell(step.m_nRow, step.m_nCol, step.Region())) pos = m_nCaretPos;
    else m_nCaretPos = 0;
    const CGridUndoStep present(pos, step.m_nRow, step.m_nCol, step.Region(), text);
    if (present == step) return;
    to.Add(present);
    SetCell(step.m_nRow, step.m_nCol, step.Region(), step.m_strText);
    char region[12];
    std::memcpy(region, step.m_szRegion, sizeof region);
    MoveCurrentCell(step.m_nRow, step.m_nCol, step.m_nPos, region, 0, 0, 1);
    EnsureCurrentVisible();
    m_bModified = 1;
}

void CQxFormView::OnUndo() {
    if (m_bEditMode) UndoRedo(1);
}

void CQxFormView::OnRedo() {
    if (m_bEditMode) UndoRedo(0);
}

// ---------------- calculator ----------------

INT_PTR CQxFormView::RunCalculator(BOOL bWriteBack, const CString& expression, CString& result) {
    CQxCalcDlg dlg(bWriteBack, expression, this);
    const INT_PTR r = dlg.DoModal();
    result = dlg.m_strResult;
    return r;
}

void CQxFormView::OnCalculator() {
    const bool exists = CellExists(m_nCurRow, m_nCurCol, m_szCurRegion);
    const CString current = exists ? ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion) : CString();
    // Kept in a local because the ReadCell calls over a selected block replace m_strCellType.
    const bool numeric = exists && Contains(m_strCellType, "NUMBER");
    const BOOL writeBack = m_bEditMode && exists && IsCellEditable(m_nCurRow, m_nCurCol, m_szCurRegion) &&
                           GetLinesPerPage(0) > 0 && numeric;
    const CGridUndoStep before(m_nCaretPos, m_nCurRow, m_nCurCol, m_szCurRegion, current);
    CString expression;
    if (AnchorIsCurrentCell()) {
        if (numeric) expression = current;
    } else {
        const int r0 = std::min(m_nAnchorRow, m_nCurRow), r1 = std::max(m_nAnchorRow, m_nCurRow);
        const int c0 = std::min(m_nAnchorCol, m_nCurCol), c1 = std::max(m_nAnchorCol, m_nCurCol);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                if (!CellExists(r, c, m_szCurRegion)) continue;
                // Cells that hold no number are left out: "1,200", "abc" and "5" give "1200+5",
                // once the last plus sign is taken off.
                CString t = ReplaceAll(ReadCell(r, c, m_szCurRegion), ",", "");
                ApplyTrimMode(t, 3);
                if (!t.IsEmpty() && IsNumberText(t, 0, -1)) expression += t + "+";
            }
        if (!expression.IsEmpty() && expression[expression.GetLength() - 1] == '+')
            expression = expression.Left(expression.GetLength() - 1);
    }
    CString result;
    // In a cell that can't take the result the calculator still opens, but its result is dropped.
    if (RunCalculator(writeBack, expression, result) != IDOK || !writeBack) return;
    m_nAnchorPos = 0;
    SetCell(m_nCurRow, m_nCurCol, m_szCurRegion, result);
    char region[12];
    std::memcpy(region, m_szCurRegion, sizeof region);
    MoveCurrentCell(m_nCurRow, m_nCurCol, 0, region, 0, 0, 1);
    EnsureCurrentVisible();
    m_bModified = 1;
    PushUndoStep(before);
}

// ---------------- context menu and command states ----------------

void CQxFormView::OnContextMenu(CWnd*, CPoint) {
    CMenu* menu = m_pContextMenu.GetSubMenu(0);
    if (!menu) return;
    const bool selection = HasSelection() != FALSE;
    const bool text = m_bEditMode && IsClipboardFormatAvailable(kClipboardText);
    // Entries are addressed by their position, separators included, so these numbers have to
    // follow the order of the menu resource.
    auto state = [&](UINT pos, bool enabled) {
        menu->EnableMenuItem(pos, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    if (!m_bEditMode) state(0, false);
    state(2, m_bEditMode && m_bModified);
    state(4, m_bEditMode && selection);
    // Copying changes nothing and so needs only a selection, while cutting at position 4 needs
    // edit mode as well.
    state(5, selection);
    state(6, text);
}

void CQxFormView::OnEditCopy() { CopySelection(); }
void CQxFormView::OnEditCut() { CutSelection(); }
void CQxFormView::OnEditPaste() { PasteClipboard(); }

void CQxFormView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(HasSelection()); }
void CQxFormView::OnUpdateEditCut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode && HasSelection()); }

// Asked on every idle pass: whether a text is there, without reading it.
void CQxFormView::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bEditMode && IsClipboardFormatAvailable(kClipboardText));
}

void CQxFormView::OnUpdateFileNew(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode != 0); }
void CQxFormView::OnUpdateUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode && m_undoList.GetSize() > 0); }
void CQxFormView::OnUpdateRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode && m_redoList.GetSize() > 0); }

// No selection is needed, since OnDelete then removes the character at the caret.
void CQxFormView::OnUpdateDelete(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bEditMode && IsRegion(m_szAnchorRegion, m_szCurRegion));
}
