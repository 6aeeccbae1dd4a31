// The report view's character formats (font dialog, bold, italic, underline,
// the face and size lists), the zoom, the cell lines (line dialog and
// presets) and the refresh of the format bar and status bar that follows
// every caret placement.
//
//  1. A read-only report changes nothing here; a grid without rows or
//     columns ignores every command.
//  2. A line change that leaves the grid as it was records no undo step.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ComboBox.h"
#include "platform/win/FrameWnd.h"
#include "report/designer/ui/BbLineDlg.h"
#include "report/designer/ui/QxbbChildFrm.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "ui/QxFontDlg.h"

namespace {

// A code head: byte 27 and the letter.
CString CodeHead(char letter) {
    // The constructor takes a character and a repeat count, giving a string of one byte 27 to
    // which the letter is added.
    CString head(static_cast<char>(27), 1);
    head += letter;
    return head;
}
// The core lists in mixed the code heads of the properties in which the selected cells differ. A
// hit for 'G' means that bold varies, so the value in the returned font does not speak for the
// whole selection.
bool Holds(const CString& mixed, char letter) { return mixed.Find(CodeHead(letter)) >= 0; }

// The text itself matters: RefreshFormatState looks for the height printed with %d, and
// OnSizeClosed reads the entry back with atoi. Entries must be plain numbers without padding.
const char* const kSizeItems[] = {"8", "9", "10", "11", "12", "14", "16", "18",
                                  "20", "22", "24", "26", "28", "36", "48", "72"};
// Here the position matters, not the text. ZoomItemOf and OnZoomClosed compute with steps of 25
// starting at 25, so an entry out of that sequence would show one zoom and set another.
const char* const kZoomItems[] = {" 25%", " 50%", " 75%", "100%", "125%", "150%", "175%", "200%"};

// The zoom item of a zoom: (zoom - 25) / 25, none beyond the list.
int ZoomItemOf(int zoom) {
    // Integer division rounds towards zero: 100 gives item 3, 110 gives 3 as well, and 225 gives
    // 8, which is past the end and becomes -1.
    const int item = (zoom - 25) / 25;
    return item >= 0 && item < static_cast<int>(std::size(kZoomItems)) ? item : -1;
}

}  // namespace

// Finds a list on the frame's format bar; an id that is neither the face nor the size list yields
// the zoom list. The result is null without such a frame or bar, or while the list has no window,
// so callers must test it.
CComboBox* CQxbbView::FormatList(UINT nID) const {
    auto* frame = dynamic_cast<CQxbbChildFrm*>(GetParentFrame());
    if (!frame || !frame->m_pFormatBar) return nullptr;
    CBbFormatBar& bar = *frame->m_pFormatBar;
    CComboBox* list = nID == CBbFormatBar::kFaceList   ? bar.m_pFaces.get()
                      : nID == CBbFormatBar::kSizeList ? bar.m_pSizes.get()
                                                       : bar.m_pZooms.get();
    return list && list->GetSafeHwnd() ? list : nullptr;
}

void CQxbbView::InitFormatLists() {
    m_bListChosen = FALSE;
    CComboBox* faces = FormatList(CBbFormatBar::kFaceList);
    CComboBox* sizes = FormatList(CBbFormatBar::kSizeList);
    CComboBox* zooms = FormatList(CBbFormatBar::kZoomList);
    if (!faces || !sizes || !zooms) return;
    // An empty face list marks the first call for this bar. Later calls skip the filling, so
    // entries are not doubled and the shown face and size stay.
    if (faces->GetCount() == 0) {
        FillInstalledFaces(*faces);
        if (sizes->GetCount() == 0)
            for (const char* item : kSizeItems) sizes->AddString(item);
        if (zooms->GetCount() == 0)
            for (const char* item : kZoomItems) zooms->AddString(item);
        faces->SetCurSel(-1);
        sizes->SetCurSel(-1);
    }
    // Set on each call, because the zoom belongs to the document and not to the bar.
    zooms->SetCurSel(ZoomItemOf(GetDocument()->Grid().nScrFact));
}

void CQxbbView::RefreshFormatState() {
    if (!HasGrid()) return;
    CQxbbDoc* doc = GetDocument();
    CString mixed;
    // One call yields the font and the list of differing properties; the boxes and the three
    // toggle states below are derived from this pair.
    const CellFont state = doc->m_core.GetSelectionFont(mixed);
    if (CComboBox* faces = FormatList(CBbFormatBar::kFaceList)) {
        int item = -1;
        if (!Holds(mixed, 'O') && state.font.lfFaceName[0]) {
            item = faces->FindStringExact(-1, state.font.lfFaceName);
            // A face the report names but the system lists under another name (宋体 drawn in an
            // installed Ming face) joins the list, so that the box shows the cell's face.
            if (item < 0) item = faces->AddString(state.font.lfFaceName);
        }
        // Item -1 empties the box, which is how differing faces or a missing face name appear.
        faces->SetCurSel(item);
    }
    // lfHeight holds the size as the list shows it. A size that is not listed, such as 13, is not
    // found and leaves the box blank, just like differing sizes.
    if (CComboBox* sizes = FormatList(CBbFormatBar::kSizeList))
        sizes->SetCurSel(Holds(mixed, 'P') ? -1
                                           : sizes->FindStringExact(-1, FormatString("%d", static_cast<int>(
                                                                                          state.font.lfHeight))));
    // Only a weight of exactly 700 throughout the selection counts as bold. The three members are
    // what the OnUpdate handlers show as check marks.
    doc->m_nBold = !Holds(mixed, 'G') && state.font.lfWeight == 700 ? 1 : 0;
    doc->m_nItalic = !Holds(mixed, 'A') && state.font.lfItalic ? 1 : 0;
    doc->m_nUnderline = !Holds(mixed, 'C') && state.font.lfUnderline ? 1 : 0;
    CQxbbData::Pair align;
    BOOL sameHorizontal = FALSE, sameVertical = FALSE, multiArea = FALSE;
    doc->m_core.GetSelectionAlignment(align, sameHorizontal, sameVertical, multiArea);
    // -1 stands for no common alignment. The alignment commands and their check marks in the
    // editing part read these two members.
    doc->m_nHorzAlign = sameHorizontal && align.first >= 0 ? align.first : -1;
    doc->m_nVertAlign = sameVertical && align.second >= 0 ? align.second : -1;
    const CQxbbData& g = doc->Grid();
    // Rows count from 0 inside and from 1 on screen, so nCurRow 4 is shown as 5.
    SetStatusText(2, FormatString("%s栏,%d行", ColumnIndexToLetters(g.nCurCol).GetString(), g.nCurRow + 1));
}

void CQxbbView::ShowResizeStatus(int phase, int dragPos, int hitColumn, int hitRow) {
    // Phase 2 ends the display by emptying the status pane; other phases show the size reached so
    // far.
    if (phase == 2) {
        SetStatusText(0, CString());
        return;
    }
    const CQxbbData& g = GetDocument()->Grid();
    // Screen units per millimetre at the current zoom: ten times kScreenScale at 100, five times
    // at 50. A zoom of 0 would make it the divisor 0, hence the test that follows.
    const double unit = g.nScrFact * kScreenScale * 0.01 * 10;
    if (unit <= 0) return;
    // A column of -1 with a valid row means that a row's edge is being dragged; the branch below
    // is the reverse case for a column.
    if (hitColumn == -1 && hitRow >= 0) {
        // Any column would do for finding the row's top edge; column 0 is taken. The distance from
        // there to the drag position is the new height.
        const double mm = (dragPos - GetCellRect(0, hitRow).top) / unit;
        SetStatusText(0, FormatString("%d 行高：%.1lf毫米", hitRow + 1, mm));
    } else if (hitRow == -1 && hitColumn >= 0) {
        const double mm = (dragPos - GetCellRect(hitColumn, 0).left) / unit;
        SetStatusText(0, FormatString("%s 栏宽：%.1lf毫米", ColumnIndexToLetters(hitColumn).GetString(), mm));
    }
}

// ---- character formats ----

void CQxbbView::ApplyFont(const CellFont& requested, const CString& requests) {
    // The requests string holds the code heads of the properties to change; the other fields of
    // the requested font are just carried along. This is the common end of the font dialog, the
    // toggles and the two lists.
    CQxbbDoc* doc = GetDocument();
    if (!HasGrid() || doc->IsReadOnly()) return;
    if (doc->m_core.ApplyFontToSelection(requested, requests)) RefreshAllPanes(FALSE);
    // Runs even if no cell changed: placing the caret again on the same cell brings the format bar
    // back in line with the document.
    SetCurrentCell(doc->Grid().nCurCol, doc->Grid().nCurRow, FALSE, 1);
}

void CQxbbView::OnFontDialog() {
    CQxbbDoc* doc = GetDocument();
    if (!HasGrid() || doc->IsReadOnly()) return;
    CString mixed;
    CellFont state = doc->m_core.GetSelectionFont(mixed);
    CQxFontDlg dlg(state.font, state.color, mixed, this);
    if (dlg.DoModal() != IDOK) return;
    CString requests;
    // Overwrites the font and colour read from the selection and reports in requests which of them
    // are to be applied.
    dlg.GetFormat(state.font, state.color, requests);
    ApplyFont(state, requests);
}

// The letter for switching on also serves as the key of the attribute in mixed; the other letter
// is sent only to switch it off.
void CQxbbView::ToggleAttribute(char on, char off) {
    CQxbbDoc* doc = GetDocument();
    if (!HasGrid() || doc->IsReadOnly()) return;
    SetFocus();
    CString mixed;
    CellFont state = doc->m_core.GetSelectionFont(mixed);
    bool has = false;
    if (on == 'G') has = state.font.lfWeight == 700;
    else if (on == 'A') has = state.font.lfItalic != 0;
    else has = state.font.lfUnderline != 0;
    // A selection that has the attribute throughout loses it; any other gains it.
    const bool value = !(has && !Holds(mixed, on));
    if (on == 'G') {
        doc->m_nBold = value ? 1 : 0;
        state.font.lfWeight = value ? 700 : 400;
    } else if (on == 'A') {
        doc->m_nItalic = value ? 1 : 0;
        state.font.lfItalic = value ? 1 : 0;
    } else {
        doc->m_nUnderline = value ? 1 : 0;
        state.font.lfUnderline = value ? 1 : 0;
    }
    ApplyFont(state, CodeHead(value ? on : off));
}

void CQxbbView::OnBold() { ToggleAttribute('G', 'H'); }
void CQxbbView::OnItalic() { ToggleAttribute('A', 'B'); }
void CQxbbView::OnUnderline() { ToggleAttribute('C', 'D'); }

// Also called by the three handlers below, which add a check mark to the enabling done here.
void CQxbbView::OnUpdateGridCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(HasGrid() && !GetDocument()->IsReadOnly()); }

void CQxbbView::OnUpdateBold(CCmdUI* pCmdUI) {
    OnUpdateGridCommand(pCmdUI);
    pCmdUI->SetCheck(GetDocument()->m_nBold);
}
void CQxbbView::OnUpdateItalic(CCmdUI* pCmdUI) {
    OnUpdateGridCommand(pCmdUI);
    pCmdUI->SetCheck(GetDocument()->m_nItalic);
}
void CQxbbView::OnUpdateUnderline(CCmdUI* pCmdUI) {
    OnUpdateGridCommand(pCmdUI);
    pCmdUI->SetCheck(GetDocument()->m_nUnderline);
}

// Remembers that an entry was picked. The close handlers act only with this flag set, so opening a
// list and closing it without a choice changes nothing.
void CQxbbView::OnListChosen() { m_bListChosen = TRUE; }

void CQxbbView::OnFaceClosed() {
    // Focus returns to the view in any case, also when the list was closed without a choice.
    SetFocus();
    CComboBox* faces = FormatList(CBbFormatBar::kFaceList);
    if (!m_bListChosen || !faces || faces->GetCurSel() < 0) return;
    m_bListChosen = FALSE;
    if (!HasGrid()) return;
    CString face;
    faces->GetLBText(faces->GetCurSel(), face);
    CString mixed;
    CellFont state = GetDocument()->m_core.GetSelectionFont(mixed);
    // Clears the entire field first, so that no bytes of a longer previous name remain behind the
    // new terminator.
    std::memset(state.font.lfFaceName, 0, sizeof(state.font.lfFaceName));
    // The cut leaves room for the terminator but may split a two-byte character. In a 32-byte
    // field, a name of 16 such characters is cut to 31 bytes, and dropping the half character
    // leaves 30.
    std::snprintf(state.font.lfFaceName, sizeof(state.font.lfFaceName), "%s",
                  DropBrokenTrailByte(face.Left(static_cast<int>(sizeof(state.font.lfFaceName)) - 1)).GetString());
    // Only the face is requested, so the size and weight in state, which may differ between the
    // cells, are not spread over the selection.
    ApplyFont(state, CodeHead('O'));
}

void CQxbbView::OnSizeClosed() {
    SetFocus();
    CComboBox* sizes = FormatList(CBbFormatBar::kSizeList);
    if (!m_bListChosen || !sizes || sizes->GetCurSel() < 0) return;
    m_bListChosen = FALSE;
    if (!HasGrid()) return;
    CString size;
    sizes->GetLBText(sizes->GetCurSel(), size);
    CString mixed;
    CellFont state = GetDocument()->m_core.GetSelectionFont(mixed);
    state.font.lfHeight = std::atoi(size.GetString());
    ApplyFont(state, CodeHead('P'));
}

void CQxbbView::OnZoomClosed() {
    SetFocus();
    CComboBox* zooms = FormatList(CBbFormatBar::kZoomList);
    if (!m_bListChosen || !zooms) return;
    m_bListChosen = FALSE;
    const int item = zooms->GetCurSel();
    if (item < 0 || !HasGrid()) return;
    CQxbbDoc* doc = GetDocument();
    // The reverse of ZoomItemOf: item 0 gives 25, item 3 gives 100 and item 7 gives 200.
    const int zoom = item * 25 + 25;
    if (zoom == doc->Grid().nScrFact) return;
    doc->Grid().nScrFact = zoom;
    // The new factor must already be stored, since the repaint and the scrolling that follows work
    // at the new zoom.
    RefreshAllPanes(TRUE);
    EnsureCellVisible(TRUE);
    // Zooming works on a read-only report too; only this change counter is then left alone.
    if (!doc->IsReadOnly()) doc->m_core.m_nChanges[8] += 1;
}

// ---- lines ----

void CQxbbView::ApplyLines(int preset) {
    CQxbbDoc* doc = GetDocument();
    if (!HasGrid() || doc->IsReadOnly()) return;
    CQxbbDocCore& core = doc->m_core;
    CQxbbDocCore::SelectionLines lines;
    if (!core.GetSelectionLines(lines)) return;
    // A full copy of the grid, taken before anything is changed; DiffLines compares against it at
    // the end to build the undo record.
    const CQxbbData before = core.m_grid;
    CQxbbDocCore::SelectionLines change;
    // A negative preset asks the user, and cancelling leaves before the grid is touched. In
    // change, a Same flag of TRUE means that the value beside it is to be applied, and FALSE means
    // that the cells keep their own.
    if (preset < 0) {
        CBbLineDlg dlg(lines, this);
        if (dlg.DoModal() != IDOK) return;
        change = dlg.GetSettings();
    } else {
        for (int i = 0; i < 4; ++i) {
            change.color[i] = 0;
            change.colorSame[i] = TRUE;
        }
        change.innerColor = 0;
        change.innerColorSame = TRUE;
        // Presets leave the background of the cells alone.
        change.backSame = FALSE;
        int outer = -1, inner = -1;  // -1: not changed
        switch (preset) {
        // Outer is the style of the selection's four border sides, inner that of the lines within.
        // Preset 0 thus puts style 2 around the block and style 1 inside it.
        case 0: outer = 2; inner = 1; break;
        case 1: outer = 2; inner = 0; break;
        case 2: outer = 1; inner = 1; break;
        case 3: outer = 2; break;
        case 4: outer = 1; break;
        case 5: inner = 2; break;
        case 6: inner = 1; break;
        case 7: inner = 0; break;
        default: outer = 0; inner = 0; break;
        }
        for (int i = 0; i < 4; ++i) {
            // Preset 3 sets only the outside: its outer 2 is stored with the flag TRUE, while its
            // inner -1 becomes style 0 with the flag FALSE, so that 0 is not applied.
            change.style[i] = std::max(outer, 0);
            change.styleSame[i] = outer >= 0;
        }
        change.innerStyle = std::max(inner, 0);
        change.innerStyleSame = inner >= 0;
        // Which colours a preset sets.
        const bool outerColours = preset <= 4;
        // Presets 0 to 2 set both colours, 3 and 4 only the outer one, and 5 upwards only the
        // inner one.
        const bool innerColours = preset <= 2 || preset >= 5;
        // Replaces the TRUE flags from the first loop, so the colour 0 stored there takes effect
        // only for presets that set the outer colour.
        for (int i = 0; i < 4; ++i) change.colorSame[i] = outerColours;
        change.innerColorSame = innerColours;
    }
    core.SetSelectionLines(change);
    RefreshAllPanes(FALSE);
    CBbUndoRecord record;
    // Compares the copy with the changed grid, so it must come after SetSelectionLines. The kind
    // is filled in before the record is handed to the undo list.
    if (core.DiffLines(before, record)) {
        record.kind = CQxbbDocCore::kLines;
        core.AddUndoRecord(record, TRUE, TRUE, TRUE);
    }
}

void CQxbbView::OnLineDialog() { ApplyLines(-1); }

void CQxbbView::OnLinePreset(UINT nID) {
    // Command 33354 stands apart from the consecutive range and maps to preset 8, the default case
    // with both styles 0. Within the range the offset is the preset: 43339 gives 3. Other ids are
    // ignored.
    if (nID == 33354) ApplyLines(8);
    else if (nID >= 43336 && nID <= 43343) ApplyLines(static_cast<int>(nID - 43336));
}
