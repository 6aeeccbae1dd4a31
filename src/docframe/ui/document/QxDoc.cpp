/*
 * Holds the body of a grid module's document as rows of texts and builds its columns and head and
 * foot lines from a template. Binding sets the database and keys. Building then loads the stored
 * template or takes the module's defaults, parses one descriptor per template column, and leaves
 * the body empty for NewData or LoadData to fill. Column data lives in two sets of arrays, by
 * display ordinal and by template position, joined by colIndex. Changes to the body go through a
 * ring of 64 entries, from which views learn which rows to work out again. Most virtual operations
 * here are neutral defaults for module documents to override.
 */
#include "docframe/ui/document/QxDoc.h"

#include <algorithm>

#include "app/ModuleTabsPort.h"
#include "app/QxDataType.h"
#include "app/QxWinApp.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "docframe/document/ColumnFormulas.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/GridEditState.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/ForthView.h"
#include "docframe/ui/grid/QxFormView.h"
#include "docframe/ui/sheet/QxPublicSheet.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Prompts.h"
#include "platform/win/View.h"

namespace {

// The two file commands are the framework's standard ids for closing and saving; the message map
// below routes them to this class.
constexpr UINT kCmdFileClose = 57602;
constexpr UINT kCmdFileSave = 57603;
constexpr UINT kCmdDocumentProperties = 43405;
constexpr UINT kCmdMainToolBar = 43120;
constexpr UINT kCmdMainStatusBar = 43121;
constexpr UINT kSaveHelpContext = 61699;
constexpr LONG kSettingsGroup = 9000;
// Lines of one side at most: a stored line number beyond it is damaged data.
constexpr int kMaxLines = 1000;

// Half-open check, so index == size fails and an empty array accepts no index.
bool InRange(INT_PTR index, INT_PTR size) { return index >= 0 && index < size; }

}  // namespace

IMPLEMENT_DYNCREATE(CQxDoc, CDocument)

BEGIN_MESSAGE_MAP(CQxDoc, CDocument)
    ON_COMMAND(kCmdFileSave, OnFileSave)
    ON_UPDATE_COMMAND_UI(kCmdFileSave, OnUpdateFileSave)
    ON_COMMAND(kCmdFileClose, OnFileClose)
    ON_UPDATE_COMMAND_UI(kCmdFileClose, OnUpdateFileClose)
    ON_COMMAND(kCmdDocumentProperties, OnDocumentProperties)
    ON_UPDATE_COMMAND_UI(kCmdDocumentProperties, OnUpdateDocumentProperties)
END_MESSAGE_MAP()

CQxDoc::CQxDoc() = default;
CQxDoc::~CQxDoc() = default;

// ---- CDocument ----

void CQxDoc::SetTitle(LPCTSTR) {
    // The argument is ignored, so callers cannot give the document a title other than its entry's.
    // A title of 31 bytes becomes 28 + 3 = 31 bytes, or 30 when byte 28 was the first half of a
    // double-byte character and is dropped.
    CString title = docEntry.sTitle;
    if (title.GetLength() > 30) title = DropBrokenTrailByte(title.Left(28)) + "...";
    CDocument::SetTitle(title);
}

BOOL CQxDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }

BOOL CQxDoc::OnOpenDocument(LPCTSTR) { return FALSE; }

// The settings and the module pane come first because both need members of this document. The rest
// works on the application and main frame through locals only.
void CQxDoc::OnCloseDocument() {
    StoreSettings();
    RefreshModulePane();
    CDocument::OnCloseDocument();  // may delete this document: no member below
    CQxWinApp* app = GetTheApp();
    if (!app) return;
    auto* main = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    // Another active child window means that documents are still open, and the main frame then
    // keeps its present state.
    if (!main || main->MDIGetActive()) return;
    main->SendMessage(WM_COMMAND, kCmdMainToolBar, 0);
    main->SendMessage(WM_COMMAND, kCmdMainStatusBar, 0);
    app->ShowModuleTabBar();
    if (IModuleTabs* tabs = app->GetModuleTabs()) {
        // Selecting the tab that is already selected is deliberate: it brings the module's page up
        // again. A negative index means no tab is selected.
        const int selected = tabs->GetSelectedModuleTab();
        if (selected >= 0) tabs->SelectModuleTab(selected);
    }
    if (CQxDataType* current = app->GetCurrentDataType(); current && current->m_pPane)
        current->m_pPane->SetFocus();
}

// The read-only state is computed afresh here, not taken from the last refresh. The result says
// whether closing may go on: "no" gives TRUE and drops the changes, while "cancel" and a failed
// save give FALSE and keep the document open.
BOOL CQxDoc::SaveModified() {
    if (RefreshReadOnly()) return TRUE;
    CString prompt;
    if (!HasChanges(prompt)) return TRUE;
    if (prompt.IsEmpty()) prompt = "当前文档已发生了变化，存盘吗？";
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, kSaveHelpContext)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

// The edited flags are cleared only after SaveData succeeds. After a failure the views still
// report their edits, so the next close can ask again.
BOOL CQxDoc::DoFileSave() {
    if (!SaveData(0)) return FALSE;
    for (CView* view : GetViews())
        if (auto* state = dynamic_cast<IGridEditState*>(view)) state->ClearEdited();
    return TRUE;
}

// ---- a change of operator (design note 9) ----

BOOL CQxDoc::MayOperatorOpen() { return CQxDocTemplate::MayOpenEntry(docEntry); }

// The read-only state must be refreshed before the loop, because each grid view's edit mode is
// derived from it. A view without a window is not redrawn.
void CQxDoc::OnOperatorChanged() {
    RefreshReadOnly();
    for (CView* view : GetViews()) {
        // The grid views take their edit mode from the document, as when they were laid out.
        if (auto* grid = dynamic_cast<CForthView*>(view)) grid->m_bEditMode = bReadOnly ? 0 : 1;
        if (auto* frame = dynamic_cast<CFormChildFrm*>(view->GetParentFrame())) frame->ShowOperator();
        if (view->GetSafeHwnd()) view->Invalidate(FALSE);
    }
}

// ---- binding and building ----

int CQxDoc::BindTemplate() {
    // Without an application object the database stays null and no settings are read, but
    // InitDocument still runs and the result is still 1.
    CQxWinApp* app = GetTheApp();
    pDatabase = app ? app->GetCurrentDatabase() : nullptr;
    formTemplate.SetKeys(pDatabase, nFlag, docEntry.nNumber);
    nExtraCells = 0;
    if (app) {
        // The blanks on both sides keep the numbers apart: a search for " 1 " does not hit the
        // entry " 12 ". Every bind appends, so a type opened twice is listed twice.
        app->m_strBoundTypes.AppendFormat(" %d ", nFlag);
        CDaoDatabase* param = app->GetParamDatabase();
        if (param && param->IsOpen())
            CSysCsTabRecord().GetTextList(kSettingsGroup, nFlag, docEntry.nNumber, GetSettings(), param);
    }
    InitDocument();
    return 1;
}

void CQxDoc::InitDocument() {}

// Empties what was derived from the template but leaves the template itself and nExtraCells alone.
// The rows go too, since their cells are laid out by the old columns; the caller has to fill the
// body again before it is shown.
void CQxDoc::ClearStructure() {
    NoteRowsChanged(0);
    headLineFields.RemoveAll();
    footLineFields.RemoveAll();
    headLineTexts.RemoveAll();
    footLineTexts.RemoveAll();
    headLineFlags.RemoveAll();
    footLineFlags.RemoveAll();
    nColCount = 0;
    colWidths.RemoveAll();
    colIndex.RemoveAll();
    colAligns.RemoveAll();
    colTypes.RemoveAll();
    colEditWidths.RemoveAll();
    colMaxDecimals.RemoveAll();
    colMinDecimals.RemoveAll();
    colKinds.RemoveAll();
    colScales.RemoveAll();
    colTotals.RemoveAll();
    colFormulas.RemoveAll();
    rows.RemoveAll();
    rowFlags.RemoveAll();
}

// On the stored path the columns are marked last, because fitting the header blocks needs both
// formulas and blocks loaded. On the default path the arrays are emptied first, so nothing of an
// earlier template mixes with the module's defaults. OnTemplateLoaded sees both kinds before any
// column is derived.
void CQxDoc::BuildFromTemplate() {
    formTemplate.SetKeys(pDatabase, nFlag, docEntry.nNumber);
    ClearStructure();
    const bool stored = formTemplate.LoadListRow() != 0;
    if (stored) {
        docEntry.bPageTotal = formTemplate.bPageTotal;
        formTemplate.LoadFormulas();
        formTemplate.LoadTopWords();
        formTemplate.LoadHeadNotes();
        MarkStoredColumns(formTemplate);
    } else {
        docEntry.bPageTotal = 0;
        formTemplate.formulas.RemoveAll();
        formTemplate.topWords.RemoveAll();
        formTemplate.headNotes.RemoveAll();
        DefaultTemplateRow(formTemplate);
        DefaultColumns(formTemplate);
        DefaultHeadFootFields(formTemplate);
    }
    OnTemplateLoaded(formTemplate);
    BuildColumns(stored ? 0 : 1);
}

// Columns with nType of 100 or more are shown. Only these enter colWidths and colIndex, while the
// arrays filled further down have one entry per template column, hidden ones included. A template
// without columns leaves everything empty, the head and foot lines too.
void CQxDoc::BuildColumns(int bStoreNew) {
    const int columns = static_cast<int>(formTemplate.formulas.GetSize());
    ClearStructure();
    if (columns == 0) return;

    for (int i = 0; i < columns; ++i) {
        const CFormFormula& f = formTemplate.formulas[i];
        if (f.nType < 100) continue;
        // nFact carries two numbers: 1512 gives a display width of 15 here and an edit width of 12
        // below.
        colWidths.Add(f.nFact / 100);
        colIndex.Add(i);
        ++nColCount;
    }
    // Storing comes before OnTemplateReady, so what that hook changes stays in memory and is not
    // part of this store.
    if (bStoreNew) {
        MakeDefaultTopWords(formTemplate);
        formTemplate.Store();
    }
    // The column count and colIndex were taken before this hook. It may alter descriptors, which
    // are parsed below, but must not shorten the formula array; columns it adds stay out until
    // BuildColumns runs again.
    OnTemplateReady(formTemplate);

    colTypes.SetSize(columns);
    colAligns.SetSize(columns);
    colFormulas.SetSize(columns);
    colKinds.SetSize(columns);
    colScales.SetSize(columns);
    colTotals.SetSize(columns);
    colEditWidths.SetSize(columns);
    colMaxDecimals.SetSize(columns);
    colMinDecimals.SetSize(columns);
    for (int i = 0; i < columns; ++i) {
        const CFormFormula& f = formTemplate.formulas[i];
        CString name;
        int kind = 0, scale = 0, total = 0;
        CFormFormula::ParseDescriptor(f.sFormula, name, colTypes[i], colAligns[i], kind, colFormulas[i], scale,
                                      total);
        colKinds[i] = kind;
        colScales[i] = scale;
        colTotals[i] = total;
        colEditWidths[i] = f.nFact % 100;
        colMaxDecimals[i] = f.nMore;
        colMinDecimals[i] = f.nLess;
    }
    // Needs every descriptor parsed first, as a formula may name a column to its right.
    IncludeFormulas();
    BuildLines(1, footLineFields, footLineTexts, footLineFlags);
    BuildLines(0, headLineFields, headLineTexts, headLineFlags);
}

void CQxDoc::IncludeFormulas() {
    // One sweep over j resolves chains in either direction. If column 1 holds "@02" and column 2
    // holds "@03", pass 2 puts "@03" into column 1 and pass 3 replaces it in both. The formula is
    // put in as it stands, with no brackets added here. Columns of type "0" neither give nor take.
    const int columns = static_cast<int>(colFormulas.GetSize());
    for (int j = 0; j < columns; ++j) {
        if (colTypes[j] == "0") continue;
        // Marks count template columns from 1 in two digits: position 0 is "@01" and position 99
        // is "@00".
        const CString mark = FormatString("@%02d", (j + 1) % 100);
        for (int k = 0; k < columns; ++k) {
            if (k == j || colTypes[k] == "0" || colFormulas[k].Find(mark) < 0) continue;
            CString included = ReplaceAll(colFormulas[k], mark, colFormulas[j]);
            // Formulas that include each other over and over stop growing here;
            // the engine refuses what is left.
            if (included.GetLength() <= CCaculate::kMaxFormulaLength) colFormulas[k] = included;
        }
    }
}

// Builds three parallel arrays: the field's index in headNotes, its text, still empty, and one
// flag character per item. Since indexes are kept and not copies, headNotes must keep its order
// for as long as the lines are in use.
void CQxDoc::BuildLines(int foot, CLongArrayList& fields, CTextArrayList& texts, CStringArray& flags) {
    int lines = formTemplate.GetLineCount(foot, 1);
    if (lines > kMaxLines) lines = kMaxLines;
    fields.SetSize(lines);
    texts.SetSize(lines);
    flags.SetSize(lines);
    const CFormHeadNoteArray& notes = formTemplate.headNotes;
    for (INT_PTR n = 0; n < notes.GetSize(); ++n) {
        const CFormHeadNote& note = notes[n];
        // Notes of the other side, notes that are not system fields and notes with a line number
        // outside the range are left out, so the indexing below stays within the arrays.
        if (note.bIsTail != foot || !note.bIsSystem || !InRange(note.nRow, lines)) continue;
        fields[note.nRow].Add(static_cast<LONG>(n));
        texts[note.nRow].Add(CString());
        flags[note.nRow] += '0';
    }
}

void CQxDoc::DefaultTemplateRow(CFormTemplate&) {}

void CQxDoc::DefaultColumns(CFormTemplate& form) { MarkColumnsInUse(form); }

void CQxDoc::OnTemplateLoaded(CFormTemplate&) {}

// The last two digits of nType are the field code and the added 100 means shown: 107 becomes 7
// when hidden, and 7 becomes 107 when shown. Code 0 is skipped, and an answer other than 0 or 1
// keeps the column as it is.
int CQxDoc::MarkColumnsInUse(CFormTemplate& form) {
    const int columns = static_cast<int>(form.formulas.GetSize());
    for (int i = 0; i < columns; ++i) {
        const int code = form.formulas[i].nType % 100;
        if (code == 0) continue;
        switch (IsColumnShown(form, i)) {
        case 1: form.formulas[i].nType = code + 100; break;
        case 0: form.formulas[i].nType = code; break;
        default: break;
        }
    }
    return columns;
}

void CQxDoc::MarkStoredColumns(CFormTemplate& form) {
    // The shown columns must be noted before the marking changes them; the header blocks are then
    // fitted from that old state to the new one.
    const std::vector<bool> stored = form.ShownColumns();
    MarkColumnsInUse(form);
    form.FitTopWordsToShownColumns(stored);
}

int CQxDoc::IsColumnShown(CFormTemplate&, int) { return 2; }

void CQxDoc::DefaultHeadFootFields(CFormTemplate&) {}

// A module that does not override this gets a read-only document, which closes without a question.
int CQxDoc::IsReadOnly() { return 1; }

int CQxDoc::OpenWithParams(CStringArrayEx) { return 0; }

int CQxDoc::QueryOpen(int) { return 1; }

// Gives a new document the one row that a shown body needs.
void CQxDoc::NewData() { AppendEmptyRow(); }

void CQxDoc::LoadData() {}

// ---- computed columns and numbers ----

int CQxDoc::CompileFormulas(CColumnCaculate& calc, CLongArray& indexes, CStringArray& formulas) {
    // Appends to indexes and formulas, so both must arrive empty. A result of 0 means there is
    // nothing to evaluate, be it for want of computed columns, for want of rows or after a refused
    // formula; callers then leave the cells alone.
    for (int c = 0; c < nColCount; ++c) {
        const int t = colIndex[c];
        if (colKinds[t] != CFormFormula::kComputed) continue;
        indexes.Add(c);
        formulas.Add(colFormulas[t]);
    }
    if (indexes.GetSize() == 0 || rows.GetSize() == 0) return 0;
    CLongArray keys;
    for (INT_PTR k = 0; k < formulas.GetSize(); ++k) {
        CString formula = formulas[k];
        int key = 0;
        if (!calc.PrepareFormula(formula, key)) {
            AfxMessageBox("栏公式：“" + formula + "”出错！", MB_OK);
            return 0;
        }
        // The prepared text replaces the original, because EvaluateRow passes this array to the
        // calculator.
        formulas[k] = formula;
        keys.Add(key);
    }
    // Sorts by ascending key and moves the three arrays together, so each formula keeps its target
    // column. Equal keys may trade places: with keys 2a, 2b, 1 the first pass gives 1, 2b, 2a.
    for (INT_PTR j = 0; j < keys.GetSize(); ++j)
        for (INT_PTR i = j + 1; i < keys.GetSize(); ++i)
            if (keys[i] < keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(indexes[i], indexes[j]);
                std::swap(formulas[i], formulas[j]);
            }
    // The calculator is told about columns by display ordinal, the same numbering as in indexes
    // and in the cells of a row.
    calc.SetColumnCount(nColCount);
    for (int j = 0; j < nColCount; ++j)
        calc.SetColumnType(j, CFormFormula::IsNumericType(colTypes[colIndex[j]]) ? kValueNumber : kValueText);
    if (pDatabase && pDatabase->IsOpen()) calc.SelectLedgerDatabase(pDatabase->GetName());
    calc.Prepare();
    calc.m_bScriptMode = 1;
    calc.m_bLabelFilter = 1;
    calc.m_nLineLabel = 0;
    return 1;
}

void CQxDoc::EvaluateRow(CColumnCaculate& calc, CLongArray& indexes, CStringArray& formulas, int row) {
    // A row outside the body is ignored and no change is recorded.
    if (!InRange(row, rows.GetSize())) return;
    calc.EvaluateRow(indexes, formulas, rows[row]);
    NoteRowChanged(row);
}

void CQxDoc::RecomputeAll() {
    CColumnCaculate calc;
    CLongArray indexes;
    CStringArray formulas;
    // Compiling comes before any row is touched, so a bad formula leaves the body and its change
    // record as they were.
    if (!CompileFormulas(calc, indexes, formulas)) return;
    for (int r = 0; r < GetRowCount(); ++r) EvaluateRow(calc, indexes, formulas, r);
    // One entry from row 0 on covers the whole body, even where an override of EvaluateRow records
    // nothing.
    NoteRowsChanged(0);
}

// Returns the number of numeric columns shown, not of cells changed. Rows shorter than the column
// count are formatted as far as they go, and extra cells are not touched.
int CQxDoc::FormatNumbers() {
    NoteRowsChanged(0);
    int count = 0;
    for (int c = 0; c < nColCount; ++c) {
        const int t = colIndex[c];
        if (!CFormFormula::IsNumericType(colTypes[t])) continue;
        ++count;
        for (CStringArrayEx& row : rows)
            if (c < row.GetSize()) row[c] = ScaleNumberText(row[c], colScales[t], colMaxDecimals[t]);
    }
    return count;
}

// Picks the widest column in the first unbroken run of fixed, non-numeric columns, the leftmost on
// a tie. For number, text 8, text 20, text 20, number, text 50 the answer is ordinal 2, because
// the number at ordinal 4 ends the search. Without such a column it is -1.
int CQxDoc::GetTotalLabelColumn() {
    int candidate = -1;
    int width = 0;
    for (int c = 0; c < nColCount; ++c) {
        const int t = colIndex[c];
        if (CFormFormula::IsNumericType(colTypes[t]) || colKinds[t] != CFormFormula::kFixed) {
            if (candidate >= 0) break;
            continue;
        }
        if (candidate < 0 || colWidths[c] > width) {
            candidate = c;
            width = colWidths[c];
        }
    }
    return candidate;
}

// ---- rows ----

int CQxDoc::MakeEmptyRow(CStringArrayEx& row, CString& flags) {
    // The extra cells follow the display columns: with 5 columns and 2 extra cells, cells 0 to 4
    // are shown and 5 and 6 are not. The flag string covers the display columns only.
    row.RemoveAll();
    row.SetSize(nExtraCells + nColCount);
    flags = CString('0', nColCount);
    return nColCount;
}

void CQxDoc::AppendEmptyRow() {
    CStringArrayEx row;
    CString flags;
    MakeEmptyRow(row, flags);
    // Taken before the row is added, when the count is still the new row's index.
    NoteRowsChanged(GetRowCount());
    rows.Add(row);
    rowFlags.Add(flags);
}

// A negative n takes rows off the end, and the body never ends up empty: with 3 rows and n = -5
// all 3 go and one empty row comes back. With n = 0 only that last guarantee has an effect.
void CQxDoc::AppendRows(int n) {
    if (n > 0) {
        for (int i = 0; i < n; ++i) AppendEmptyRow();
        return;
    }
    const INT_PTR remove = -static_cast<INT_PTR>(n) < rows.GetSize() ? -static_cast<INT_PTR>(n) : rows.GetSize();
    rows.RemoveAt(rows.GetSize() - remove, remove);
    rowFlags.RemoveAt(rowFlags.GetSize() - remove, remove);
    NoteRowsChanged(GetRowCount());
    if (rows.GetSize() == 0) AppendEmptyRow();
}

// Shifts rows position..row within a body of fixed length. With A B C D E F, position 1, row 3 and
// n = 1, E is removed and a blank goes in at 1: A _ B C D F. With position 2, row 3 and n = -1, a
// blank goes in after D and B is removed: A C D _ E F.
void CQxDoc::InsertRows(int position, int row, int n) {
    if (n == 0) return;
    // Rows move from the nearer of the two places on (a negative n takes -n rows before position).
    const long long from = std::min(static_cast<long long>(position) - (n < 0 ? -static_cast<long long>(n) : 0),
                                    static_cast<long long>(row) + 1);
    NoteRowsChanged(static_cast<int>(std::clamp<long long>(from, 0, INT_MAX)));
    CStringArrayEx empty;
    CString flags;
    MakeEmptyRow(empty, flags);
    const auto clamp = [](INT_PTR v, INT_PTR lo, INT_PTR hi) { return v < lo ? lo : (v > hi ? hi : v); };
    // Both ends are clamped separately, so a range that starts before row 0 loses only the part
    // outside: first -1 with count 2 removes row 0 alone.
    const auto removeRange = [&](INT_PTR first, INT_PTR count) {
        const INT_PTR from = clamp(first, 0, rows.GetSize());
        const INT_PTR to = clamp(first + count, 0, rows.GetSize());
        if (to > from) {
            rows.RemoveAt(from, to - from);
            rowFlags.RemoveAt(from, to - from);
        }
    };
    const auto insertAt = [&](INT_PTR at, INT_PTR count) {
        at = clamp(at, 0, rows.GetSize());
        rows.InsertAt(at, empty, count);
        rowFlags.InsertAt(at, flags, count);
    };
    const INT_PTR count = rows.GetSize();
    // Each branch works at the higher place first, so that the lower index still means the same
    // row in the second step.
    if (n > 0) {
        removeRange(static_cast<INT_PTR>(row) + 1, n);
        insertAt(position, n);
    } else {
        const INT_PTR m = -static_cast<INT_PTR>(n);
        insertAt(static_cast<INT_PTR>(row) + 1, m);
        removeRange(static_cast<INT_PTR>(position) - m, m);
    }
    // Places outside the body were clamped: the count stays all the same.
    if (rows.GetSize() > count) removeRange(count, rows.GetSize() - count);
    if (rows.GetSize() < count) insertAt(rows.GetSize(), count - rows.GetSize());
}

// ---- head and foot fields, template blocks ----

void CQxDoc::OnHeadFootField(int, CString&, int) {}

// Gives each shown column one block over all header rows, captioned with the column's name. Block
// coordinates start at 1, hence b is raised before use while the array index is b - 1.
void CQxDoc::MakeDefaultTopWords(CFormTemplate& form) {
    if (form.formulas.GetSize() == 0) return;
    int shown = 0;
    for (INT_PTR i = 0; i < form.formulas.GetSize(); ++i)
        if (form.formulas[i].nType >= 100) ++shown;
    form.topWords.SetSize(shown);
    int b = 0;
    for (INT_PTR i = 0; i < form.formulas.GetSize(); ++i) {
        if (form.formulas[i].nType < 100) continue;
        ++b;
        form.topWords[b - 1].Set(b, 1, b, form.nTopNum, CFormFormula::DescriptorName(form.formulas[i].sFormula));
    }
}

void CQxDoc::OnTemplateReady(CFormTemplate&) {}

// Adds to the blocks already there. count limits the codes looked at, not the blocks made, so a
// code whose column is hidden or absent uses up a place.
void CQxDoc::AddFieldTopWords(CFormTemplate& form, int count, std::initializer_list<int> codes) {
    int listed = 0;
    for (int code : codes) {
        if (listed++ >= count) break;
        // The display ordinal places the block, while the template position finds its caption; the
        // two differ as soon as a hidden column stands to the left.
        const int d = FindColumnOfField(code, &form);
        const int t = FindTemplateColumnOfField(code, &form);
        if (d < 0 || t < 0) continue;
        CFormTopWord block;
        block.Set(d + 1, 1, d + 1, form.nTopNum, CFormFormula::DescriptorName(form.formulas[t].sFormula));
        form.topWords.Add(block);
    }
}

int CQxDoc::SaveData(int) { return 1; }

// With no change reported, SaveModified lets the document close without a question unless a module
// overrides this.
int CQxDoc::HasChanges(CString& prompt) {
    prompt.Empty();
    return 0;
}

int CQxDoc::WantsTemplateSheet() { return 1; }

// ---- cells ----

CString* CQxDoc::LineText(int foot, int line, int item) {
    // The pointer leads into the text arrays and holds only until the lines are built again.
    CTextArrayList& texts = foot ? footLineTexts : headLineTexts;
    if (!InRange(line, texts.GetSize()) || !InRange(item, texts[line].GetSize())) return nullptr;
    return &texts[line][item];
}

void CQxDoc::GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth,
                     int& maxDecimals, int) {
    // All results are set to defaults first, so every early return below leaves an empty STRING
    // cell with no widths.
    text.Empty();
    type = "STRING";
    editWidth = 0;
    maxDecimals = 0;
    const CString name = region ? region : "";
    if (name == "TEXT") {
        if (!InRange(row, rows.GetSize()) || !InRange(column, rows[row].GetSize())) return;
        text = rows[row][column];
        // Extra cells beyond the shown columns do have text but no template column, so they keep
        // the default type and widths.
        if (!InRange(column, colIndex.GetSize())) return;
        const int t = colIndex[column];
        type = colTypes[t];
        editWidth = colEditWidths[t];
        maxDecimals = colMaxDecimals[t];
        return;
    }
    // Any region other than TEXT and HEAD, a null one included, counts as the foot.
    const int foot = name == "HEAD" ? 0 : 1;
    const CString* cell = LineText(foot, row, column);
    if (!cell) return;
    text = *cell;
    const int field = (foot ? footLineFields : headLineFields)[row][column];
    if (InRange(field, formTemplate.headNotes.GetSize())) editWidth = formTemplate.headNotes[field].nColPecent / 100;
}

void CQxDoc::SetCell(int row, int column, LPCTSTR region, const CString& text) {
    const CString name = region ? region : "";
    if (name == "TEXT") {
        if (InRange(row, rows.GetSize()) && InRange(column, rows[row].GetSize())) {
            rows[row][column] = text;
            NoteRowChanged(row);
        }
        return;
    }
    // Head and foot texts are not part of the body, so this write leaves the change record alone.
    if (CString* cell = LineText(name == "HEAD" ? 0 : 1, row, column)) *cell = text;
}

int CQxDoc::CanChangeTemplate(int, int, int, CFormTemplate&, CFormTemplate&) { return 1; }

// ---- lookups ----

int CQxDoc::FindColumnOfField(int code, const CFormTemplate* pForm) const {
    // Counts shown columns only. With types 105, 7, 112, code 12 gives ordinal 1 here but position
    // 2 from FindTemplateColumnOfField, and code 7 gives -1 here but 1 there.
    const CFormTemplate& form = pForm ? *pForm : formTemplate;
    int ordinal = 0;
    for (INT_PTR i = 0; i < form.formulas.GetSize(); ++i) {
        const int type = form.formulas[i].nType;
        if (type < 100) continue;
        if (type % 100 == code % 100) return ordinal;
        ++ordinal;
    }
    return -1;
}

int CQxDoc::FindTemplateColumnOfField(int code, const CFormTemplate* pForm) const {
    const CFormTemplate& form = pForm ? *pForm : formTemplate;
    for (INT_PTR i = 0; i < form.formulas.GetSize(); ++i)
        if (form.formulas[i].nType % 100 == code % 100) return static_cast<int>(i);
    return -1;
}

int CQxDoc::FindHeadFootField(const CString& prompt, int& line, int& item, int& foot) const {
    // The output parameters serve as loop variables, so a hit leaves the place in them; a miss
    // resets them to -1, -1 and 0. If a prompt occurs twice, the first one found counts.
    for (foot = 0; foot < 2; ++foot) {
        const CLongArrayList& fields = foot ? footLineFields : headLineFields;
        for (line = 0; line < fields.GetSize(); ++line)
            for (item = 0; item < fields[line].GetSize(); ++item) {
                const int field = fields[line][item];
                if (InRange(field, formTemplate.headNotes.GetSize()) &&
                    formTemplate.headNotes[field].sNote == prompt)
                    return 1;
            }
    }
    line = item = -1;
    foot = 0;
    return 0;
}

int CQxDoc::GetHeadFootText(const CString& prompt, CString& text) const {
    int line = 0, item = 0, foot = 0;
    text.Empty();
    // The result tells a missing field (0) from one whose text is empty (1).
    if (!FindHeadFootField(prompt, line, item, foot)) return 0;
    text = (foot ? footLineTexts : headLineTexts)[line][item];
    return 1;
}

void CQxDoc::UpdateHeadFootFields(int mode) {
    for (int foot = 0; foot < 2; ++foot) {
        CLongArrayList& fields = foot ? footLineFields : headLineFields;
        CTextArrayList& texts = foot ? footLineTexts : headLineTexts;
        for (INT_PTR line = 0; line < fields.GetSize(); ++line)
            for (INT_PTR item = 0; item < fields[line].GetSize(); ++item)
                OnHeadFootField(fields[line][item], texts[line][item], mode);
    }
}

int CQxDoc::RefreshReadOnly() {
    bReadOnly = IsReadOnly();
    return bReadOnly;
}

// Relies on the read-only state last refreshed; it does not ask IsReadOnly again.
int CQxDoc::HasUnsavedEdits() {
    if (bReadOnly) return 0;
    for (CView* view : GetViews())
        if (auto* state = dynamic_cast<IGridEditState*>(view); state && state->IsEdited()) return 1;
    return 0;
}

// ---- commands and closing ----

void CQxDoc::OnFileSave() { DoFileSave(); }

// ---- the body's change record ----

void CQxDoc::NoteRowsChanged(int row) { RecordChange(row, INT_MAX); }

// The last row is clamped as RecordChange clamps the first, so both are equal for a single row,
// which sets it apart from the open-ended INT_MAX.
void CQxDoc::NoteRowChanged(int row) { RecordChange(row, std::max(0, row)); }

void CQxDoc::RecordChange(int first, int last) {
    // The change that leads from revision n to n + 1 lies in slot n % 64, so a reader at revision
    // r needs slots r up to the current revision - 1.
    m_changedRows[m_nBodyRevision % kChangeRecordSize] = std::max(0, first);
    m_changedLast[m_nBodyRevision % kChangeRecordSize] = last;
    // Wraps to 0 rather than overflowing; a reader that far behind redoes everything.
    m_nBodyRevision = m_nBodyRevision == INT_MAX ? 0 : m_nBodyRevision + 1;
}

// If row 7 alone, the rows from 5 on and row 2 alone changed, the result is 5 and the list holds
// 2; row 7 is covered by the 5. The list follows the order of the changes and repeats a row that
// changed twice.
int CQxDoc::ChangesSince(int revision, std::vector<int>& changed) const {
    changed.clear();
    if (revision == m_nBodyRevision) return kNoRowChanged;
    // A reader 64 changes behind is still answered; at 65 the oldest slot has been overwritten. A
    // revision above the current one comes from before the counter wrapped.
    if (revision < 0 || revision > m_nBodyRevision || m_nBodyRevision - revision > kChangeRecordSize) return 0;
    int from = kNoRowChanged;
    for (int r = revision; r < m_nBodyRevision; ++r)
        if (m_changedLast[r % kChangeRecordSize] == INT_MAX) from = std::min(from, m_changedRows[r % kChangeRecordSize]);
    for (int r = revision; r < m_nBodyRevision; ++r) {
        const int row = m_changedRows[r % kChangeRecordSize];
        if (m_changedLast[r % kChangeRecordSize] != INT_MAX && row < from) changed.push_back(row);
    }
    return from;
}

// Treats both kinds of change alike and gives the minimum, so a lone change of row 2 makes a
// reader start at 2.
int CQxDoc::FirstRowChangedSince(int revision) const {
    if (revision == m_nBodyRevision) return kNoRowChanged;
    if (revision < 0 || revision > m_nBodyRevision || m_nBodyRevision - revision > kChangeRecordSize) return 0;
    int lowest = kNoRowChanged;
    for (int r = revision; r < m_nBodyRevision; ++r) lowest = std::min(lowest, m_changedRows[r % kChangeRecordSize]);
    return lowest;
}

void CQxDoc::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(bReadOnly == 0); }

void CQxDoc::OnUpdateFileClose(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CQxDoc::OnDocumentProperties() {
    CQxPublicSheet::EditTemplate(this);
    // The first view enters its current cell again, drawn with the template as it now is.
    POSITION pos = GetFirstViewPosition();
    if (auto* view = dynamic_cast<CQxFormView*>(pos ? GetNextView(pos) : nullptr); view && view->GetSafeHwnd())
        view->MoveCurrentCell(view->m_nCurRow, view->m_nCurCol, view->m_nCaretPos, view->m_szCurRegion, 0, 0, 1);
}

void CQxDoc::OnUpdateDocumentProperties(CCmdUI* pCmdUI) { pCmdUI->Enable(formTemplate.nTopNum != 0); }

void CQxDoc::OnFileClose() {
    // OnCloseDocument may delete this object, so nothing may follow it here.
    if (SaveModified()) OnCloseDocument();
}

void CQxDoc::StoreSettings() {
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* param = app ? app->GetParamDatabase() : nullptr;
    if (!param || !param->IsOpen()) return;
    // Deleting the old list and writing the new one are committed together. Without an open
    // parameter database the list is not written at all.
    CDaoTransaction transaction(param);
    CSysCsTabRecord record;
    record.DeleteTextList(kSettingsGroup, nFlag, docEntry.nNumber, param);
    record.PutTextList(kSettingsGroup, nFlag, docEntry.nNumber, GetSettings(), param);
    transaction.Commit();
}

void CQxDoc::RefreshModulePane() {
    CQxWinApp* app = GetTheApp();
    CQxDataType* module = app ? app->FindDataType(nModule) : nullptr;
    if (!module) return;
    auto* list = dynamic_cast<CListCtrl*>(module->m_pPane);
    // The selection is read before the pane is refilled and restored by row number, so it returns
    // to the same position, whichever entry now stands there.
    const int selected = list && list->GetSafeHwnd() ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
    module->RefreshPane();
    if (!list || selected < 0) return;
    list->EnsureVisible(selected, FALSE);
    list->SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}
