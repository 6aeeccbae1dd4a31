// The grid engine: copy, cut and paste as plain text, delete, the undo and
// redo journals, the calculator, the context menu's states and the commands.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/util/ClipboardText.h"
#include "core/util/InputType.h"
#include "core/util/NumberFormat.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/grid/GridText.h"
#include "docframe/ui/grid/QxFormView.h"
#include "docframe/ui/grid/QxFormViewWindowDC.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/System.h"
#include "res/ModuleIds.h"
#include "ui/QxCalcDlg.h"

namespace {
constexpr UINT kClipboardText = 1;  // CF_TEXT

// What of a pasted piece a cell takes at pos. A piece the cell's check accepts goes in whole.
// Only a text cell cuts a piece, and only one that is too long for it: what the check would take
// without the length limit goes in as far as it fits, in whole characters (as a desktop edit with a
// length limit cuts a paste). Any other refused piece (a number with a thousands separator or too
// many decimals, a code, a date, a forbidden character) is refused whole: the empty text, so that a
// figure is never changed into another one.
CString FittingStart(const CString& piece, const CString& text, int pos, const CString& type, int width,
                     int decimals) {
    if (ValidateText(piece, text, pos, type, width, decimals)) return piece;
    CString kind = type;
    kind.TrimLeft();
    const bool textCell = kind.Left(6) == "STRING" || kind.Left(9) == "MDBSTRING";
    if (!textCell || width <= 0 || !ValidateText(piece, text, pos, type, 0, decimals)) return CString();
    int end = 0;
    const int room = width - text.GetLength();
    for (int i = 0; i < piece.GetLength();) {
        i += CString::IsLeadByte(static_cast<unsigned char>(piece[i])) ? 2 : 1;
        if (i > room) break;
        end = i;
    }
    return piece.Left(end);
}
}  // namespace

using vx::grid::Contains;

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
    if (!HasSelection()) return 0;
    CString out;
    if (AnchorIsCurrentCell()) {
        const CString text = ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion);
        const int from = std::clamp(std::min(m_nAnchorPos, m_nCaretPos), 0, text.GetLength());
        out = text.Mid(from, std::abs(m_nAnchorPos - m_nCaretPos));
    } else {
        const int r0 = std::min(m_nAnchorRow, m_nCurRow), r1 = std::max(m_nAnchorRow, m_nCurRow);
        const int c0 = std::min(m_nAnchorCol, m_nCurCol), c1 = std::max(m_nAnchorCol, m_nCurCol);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                if (CellExists(r, c, m_szCurRegion)) out += ReadCell(r, c, m_szCurRegion);
                out += c == c1 ? "\n" : "\t";
            }
    }
    return SetClipboardText(out, kClipboardText, this) ? 1 : 0;
}

int CQxFormView::CutSelection() {
    if (!m_bEditMode) return 0;
    if (CopySelection() != 1) return 0;
    return static_cast<int>(SendMessage(WM_COMMAND, MAKEWPARAM(vxres::ID_DELETE, 0), 0));
}

void CQxFormView::PasteClipboard() {
    if (!m_bEditMode) return;
    CString clip;
    if (!GetClipboardText(clip, kClipboardText, this)) return;
    // A block cut short inside a double-byte character keeps its whole characters only.
    clip = DropBrokenTrailByte(clip);
    if (!AnchorIsCurrentCell()) {
        EnsureCurrentVisible();
        return;
    }
    if (m_nAnchorPos != m_nCaretPos) OnDelete();
    int rows = 0, columns = 0;
    GetTabbedTextSize(clip, rows, columns);
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    if (rows == 1 && columns == 1) {
        if (!CellExists(m_nCurRow, m_nCurCol, m_szCurRegion) || !IsCellEditable(m_nCurRow, m_nCurCol, m_szCurRegion))
            return;
        CString text = ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion);
        ClipPosition(text, m_nCaretPos);
        const CString whole = GetTabbedCell(clip, 0, 0);
        const CString piece = FittingStart(whole, text, m_nCaretPos, m_strCellType, m_nEditWidth, m_nMaxDecimals);
        // What is cut off or refused is never dropped without a sound.
        if (piece.GetLength() < whole.GetLength()) MessageBeep(static_cast<UINT>(-1));
        if (piece.IsEmpty()) return;
        const CGridUndoStep before(m_nCaretPos, m_nCurRow, m_nCurCol, m_szCurRegion, text);
        text.Insert(m_nCaretPos, piece);
        const int pos = m_nCaretPos + piece.GetLength();
        SetCell(m_nCurRow, m_nCurCol, m_szCurRegion, text);
        m_nCaretPos = m_nAnchorPos = pos;
        MoveCurrentCell(m_nCurRow, m_nCurCol, pos, m_szCurRegion, 0, 0, 1);
        m_bModified = 1;
        PushUndoStep(before);
        return;
    }
    PasteCells(clip, rows, columns);
}

void CQxFormView::TellRefusedPastes(int refused) {
    if (refused <= 0) return;
    MessageBeep(static_cast<UINT>(-1));
    AfxMessageBox(FormatString("有%d个单元格的粘贴内容不合该栏的输入要求，这些单元格保持原样。", refused),
                  MB_ICONEXCLAMATION);
}

void CQxFormView::PasteCells(const CString& text, int rows, int columns) {
    if (!IsRegion(m_szCurRegion, "TEXT")) return;
    bool cut = false;  // a piece too long for its cell went in cut, with a beep
    int refused = 0;   // cells left as they were: their pieces failed the cell's check
    auto fill = [&](int firstRow, int textRows) {
        for (int tr = 0; tr < textRows; ++tr) {
            const int r = firstRow + tr;
            if (r >= m_nRows) break;
            for (int tc = 0; tc < columns; ++tc) {
                const int c = m_nCurCol + tc;
                if (c >= m_nCols) break;
                if (!IsCellEditable(r, c, "TEXT")) continue;
                const CString whole = GetTabbedCell(text, tr, tc);
                ReadCell(r, c, "TEXT");
                const CString piece = FittingStart(whole, CString(), 0, m_strCellType, m_nEditWidth, m_nMaxDecimals);
                if (piece.IsEmpty() && !whole.IsEmpty()) {
                    ++refused;
                    continue;
                }
                if (piece.GetLength() < whole.GetLength()) cut = true;
                SetCell(r, c, "TEXT", piece);
                OnCellChanged(piece, r, c, "TEXT");
            }
        }
        if (cut) MessageBeep(static_cast<UINT>(-1));
    };
    // Told after the cells are drawn, so that the user sees which ones kept their texts.
    const auto tellRefused = [&] { TellRefusedPastes(refused); };
    if (m_nCurCol != 0 || columns < m_nCols) {
        fill(m_nCurRow, rows);
        m_nCaretPos = m_nAnchorPos = 0;
        WindowDC window(this);
        if (CDC* dc = window.get()) DrawBody(dc);
        m_bModified = 1;
        tellRefused();
        return;
    }
    if (!CanEdit()) return;
    const int old = m_nRows;
    AppendRows(rows);
    m_nRows += rows;
    InsertRows(m_nCurRow, old - 1, rows);
    fill(m_nCurRow, rows);
    m_nCurRow = std::min(m_nCurRow + rows, m_nRows - 1);
    m_nCurCol = 0;
    m_nCaretPos = 0;
    SyncCurrentCell();
    UpdateScrollSizes(FALSE);
    EnsureCurrentVisible();
    Invalidate(TRUE);
    m_bModified = 1;
    tellRefused();
}

// ---------------- delete ----------------

void CQxFormView::OnDelete() {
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
    if (c0 == 0 && c1 == m_nCols - 1) DeleteRows(r0, r1);
    else DeleteBlock();
}

void CQxFormView::DeleteInCell(int from, int to) {
    CString text = ReadCell(m_nCurRow, m_nCurCol, m_szCurRegion);
    const CGridUndoStep before(m_nCaretPos, m_nCurRow, m_nCurCol, m_szCurRegion, text);
    ClipPosition(text, from);
    ClipPosition(text, to);
    if (to <= from) return;
    text.Delete(from, to - from);
    SetCell(m_nCurRow, m_nCurCol, m_szCurRegion, text);
    m_nAnchorPos = from;
    MoveCurrentCell(m_nCurRow, m_nCurCol, from, m_szCurRegion, 0, 0, 1);
    m_bModified = 1;
    PushUndoStep(before);
}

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
    const int removed = std::clamp(m_nRows - kept - firstRow, 0, m_nRows - 1);
    if (removed > 0) {
        AppendRows(-removed);
        m_nRows -= removed;
    }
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
    m_redoList.RemoveAll();
}

void CQxFormView::UndoRedo(int undo) {
    CGridUndoStepArray& from = undo ? m_undoList : m_redoList;
    CGridUndoStepArray& to = undo ? m_redoList : m_undoList;
    const INT_PTR n = from.GetSize();
    if (n == 0) return;
    const CGridUndoStep step = from[n - 1];
    from.RemoveAt(n - 1);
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
                CString t = ReplaceAll(ReadCell(r, c, m_szCurRegion), ",", "");
                ApplyTrimMode(t, 3);
                if (!t.IsEmpty() && IsNumberText(t, 0, -1)) expression += t + "+";
            }
        if (!expression.IsEmpty() && expression[expression.GetLength() - 1] == '+')
            expression = expression.Left(expression.GetLength() - 1);
    }
    CString result;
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
    CString clip;
    const bool text = m_bEditMode && GetClipboardText(clip, kClipboardText, this);
    auto state = [&](UINT pos, bool enabled) {
        menu->EnableMenuItem(pos, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    if (!m_bEditMode) state(0, false);
    state(2, m_bEditMode && m_bModified);
    state(4, m_bEditMode && selection);
    state(5, selection);
    state(6, text);
}

void CQxFormView::OnEditCopy() { CopySelection(); }
void CQxFormView::OnEditCut() { CutSelection(); }
void CQxFormView::OnEditPaste() { PasteClipboard(); }

void CQxFormView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(HasSelection()); }
void CQxFormView::OnUpdateEditCut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode && HasSelection()); }

void CQxFormView::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    CString clip;
    pCmdUI->Enable(m_bEditMode && GetClipboardText(clip, kClipboardText, this));
}

void CQxFormView::OnUpdateFileNew(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode != 0); }
void CQxFormView::OnUpdateUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode && m_undoList.GetSize() > 0); }
void CQxFormView::OnUpdateRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditMode && m_redoList.GetSize() > 0); }

void CQxFormView::OnUpdateDelete(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bEditMode && IsRegion(m_szAnchorRegion, m_szCurRegion));
}
