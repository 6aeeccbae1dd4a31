/*
 * Turns the account table into the text rows of a printable list and supplies its default columns,
 * captions and head and foot fields. InitDocument takes RootAccount from the settings, QueryOpen
 * checks that there are accounts at all, and LoadData hands over to LoadAccountRows, which writes
 * one row per descendant of the root. The view reuses that last step: it changes RootAccount,
 * calls LoadAccountRows again and then StoreRoot. Columns are looked up by field code, not by
 * fixed position.
 */
#include "ledger/books/ui/ZwSubtPrnDoc.h"

#include "core/db/DbQueries.h"
#include "core/db/QxDataArray.h"
#include "docframe/document/ColumnFormulas.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

CFormFormula ListColumn(int type, int fact, const char* descriptor) {
    CFormFormula f;
    f.Set(type, fact, 0, 0, descriptor);
    return f;
}

CFormHeadNote ListField(int tail, int place, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, 0, place, 1, 0, prompt, words);
    return n;
}

// Any other value, the empty text included, gives an empty cell.
const char* KindText(const CString& fz) {
    if (fz == "1") return "数量核算";
    if (fz == "2") return "外币核算";
    return "";
}

}  // namespace

IMPLEMENT_DYNCREATE(CZwSubtPrnDoc, CQxDoc)

CZwSubtPrnDoc::CZwSubtPrnDoc() = default;
CZwSubtPrnDoc::~CZwSubtPrnDoc() = default;

CString CZwSubtPrnDoc::AccountTable() const { return nModule == 1 ? "Subt" : "XM"; }

int CZwSubtPrnDoc::AccountMode() const { return nModule == 1 ? 1 : 0; }

// GetSettings returns a reference, so the list is brought to exactly one text in place, and
// settings[0] can then be read without a further check.
void CZwSubtPrnDoc::InitDocument() {
    nExtraCells = 0;
    CStringArray& settings = GetSettings();
    if (settings.GetSize() != 1) {
        settings.RemoveAll();
        settings.Add(CString());
    }
    RootAccount = settings[0];
}

// Grows an empty list first, because index 0 must exist before it is assigned.
void CZwSubtPrnDoc::StoreRoot() {
    CStringArray& settings = GetSettings();
    if (settings.GetSize() < 1) settings.SetSize(1);
    settings[0] = RootAccount;
}

void CZwSubtPrnDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "账户目录表";
    form.nOpen = 0;
    // Two caption lines let MakeDefaultTopWords build its grouped heading; with fewer than 2 it
    // falls back to the base class.
    form.nTopNum = 2;
}

void CZwSubtPrnDoc::DefaultColumns(CFormTemplate& form) {
    form.formulas.Add(ListColumn(kCodeField, 1414, "账户代码/CLASSNOSTRING/LEFT"));
    form.formulas.Add(ListColumn(kNameField, 4550, "账 户 名 称/STRING/LEFT"));
    form.formulas.Add(ListColumn(kLevelField, 404, "级别/STRING/MID"));
    // The type is the field code plus 100 here; IsColumnShown takes it modulo 100, so 105 is again
    // field 5. These three columns stand side by side because MakeDefaultTopWords puts one common
    // caption over them.
    form.formulas.Add(ListColumn(100 + kMultiColumnField, 404, "多栏/STRING/MID"));
    form.formulas.Add(ListColumn(100 + kDirectionField, 808, "多栏方向/STRING/MID"));
    form.formulas.Add(ListColumn(100 + kKindField, 1010, "数量或外币/STRING/LEFT"));
    FitFigureColumns(form);
    CQxDoc::DefaultColumns(form);
}

// Answers 1 for the code, name and level columns (2 to 4) and 2 for the others, as well as for an
// index outside the formulas. Type 106 gives 6 and therefore 2.
int CZwSubtPrnDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    const int code = form.formulas[column].nType % 100;
    return code >= kCodeField && code <= kLevelField ? 1 : 2;
}

void CZwSubtPrnDoc::DefaultHeadFootFields(CFormTemplate& form) {
    const CFormHeadNote fields[] = {
        ListField(0, 0, "主体名", "系统生成"),     ListField(0, 40, "日期", "系统生成"),
        ListField(0, 88, "页码", "第 #pp 页"),     ListField(0, 89, "套打页码", "#pp"),
        ListField(1, 0, "主管前导", "会计主管："), ListField(1, 10, "主管名", "系统生成"),
        ListField(1, 80, "制表员前导", "制表："),  ListField(1, 88, "操作员(制表)", ""),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

int CZwSubtPrnDoc::QueryOpen(int) {
    int count = 0;
    try {
        count = QueryLong(pDatabase, "Select Count(*) From " + AccountTable());
    } catch (const CDaoException&) {
        // A count that cannot be read is treated as zero, so the open is refused with the same
        // message as for an empty table.
        count = 0;
    }
    if (count > 0) return 1;
    AfxMessageBox("本年度尚未建立账户目录", MB_OK);
    return 0;
}

void CZwSubtPrnDoc::LoadData() { LoadAccountRows(); }

bool CZwSubtPrnDoc::HasSubAccounts(const CString& code) {
    // An empty code, as GetRowCode gives for a row it cannot resolve, is answered without a query.
    // Database errors are not caught here; the view's callers do that.
    if (code.IsEmpty()) return false;
    CZwSubt account(AccountMode());
    account.KNO() = code;
    return account.Load(pDatabase, 1, false) > 1;
}

CString CZwSubtPrnDoc::GetRowCode(int row) const {
    const int column = FindColumnOfField(kCodeField);
    // The row's own width is checked too, so a caller may pass the current row unchecked.
    if (column < 0 || row < 0 || row >= GetRowCount() || column >= rows[row].GetSize()) return CString();
    return rows[row][column];
}

void CZwSubtPrnDoc::LoadAccountRows() {
    CQxWaitDlg wait;
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    CQxDataArray accounts;
    int rootMark = 0;
    try {
        // The subtree holds only descendants, so the root's own DL is queried separately. The
        // comparison with 1 reduces it to 1 or 0.
        if (!RootAccount.IsEmpty())
            rootMark = QueryLong(pDatabase, "Select Val(DL) From " + AccountTable() + " Where Trim(KNO)=" +
                                                SqlQuote(RootAccount)) == 1;
        CZwSubt root(AccountMode());
        root.KNO() = RootAccount;
        root.ListSubtree(pDatabase, accounts);
    } catch (const CDaoException& e) {
        wait.Hide();
        AfxMessageBox("账户目录未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        // The old rows are already cleared, so a failed read leaves no rows of a previous root
        // under the new one.
        return;
    }
    // Note 2: the multi-column mark of each level, the root's at its own level.
    CString marks[kLevels];
    // With an empty root, level 0 gets mark "0", so top accounts of level 1 show no direction.
    // With a root of level 2, its sub-accounts of level 3 look at marks[2].
    const int rootLevel = RootAccount.IsEmpty() ? 0 : CQxData::CodeLevel(RootAccount);
    if (rootLevel < kLevels) marks[rootLevel] = rootMark ? "1" : "0";
    const int code = FindColumnOfField(kCodeField);
    const int name = FindColumnOfField(kNameField);
    const int level = FindColumnOfField(kLevelField);
    const int multi = FindColumnOfField(kMultiColumnField);
    const int direction = FindColumnOfField(kDirectionField);
    const int kind = FindColumnOfField(kKindField);
    CZwSubt account(AccountMode());
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
        account.Assign(accounts[i]);
        const int clas = static_cast<int>(account.CLAS());
        // Each account overwrites the mark of its own level and reads the one above. A level 1
        // account with DL "1" sets marks[1]; the level 2 accounts after it get a direction until
        // the next level 1 account replaces the mark. Level 14 is not stored but may still read
        // marks[13].
        if (clas >= 0 && clas < kLevels) marks[clas] = account.DL();
        const bool underMultiColumn = clas >= 1 && clas <= kLevels && marks[clas - 1] == "1";
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        // Skips a column that was not found or lies beyond the row, so a template without some
        // field still loads.
        auto put = [&row](int column, const CString& text) {
            if (column >= 0 && column < row.GetSize()) row[column] = text;
        };
        put(code, account.KNO());
        put(name, account.NA());
        CString clasText;
        clasText.Format("%d", clas);
        put(level, clasText);
        put(multi, account.DL() == "1" ? CString("多栏") : CString());
        if (underMultiColumn) put(direction, account.DLF() == -1 ? CString("贷") : CString("借"));
        put(kind, CString(KindText(account.FZ())));
        rows.Add(row);
        // Rows and flags are parallel lists and must grow together.
        rowFlags.Add(flags);
    }
}

void CZwSubtPrnDoc::MakeDefaultTopWords(CFormTemplate& form) {
    const int h = form.nTopNum;
    if (h < 2) {
        CQxDoc::MakeDefaultTopWords(form);
        return;
    }
    form.topWords.RemoveAll();
    AddFieldTopWords(form, 3, kCodeField, kNameField, kLevelField);
    int first = -1;
    CLongArray found;
    if (LocateColumnGroup(form, first, found, 3, kMultiColumnField, kDirectionField, kKindField) &&
        found.GetSize() == 3) {
        CFormTopWord block;
        block.Set(first + 1, 1, first + 3, h / 2, "辅  助  核  算");
        form.topWords.Add(block);
        const char* const captions[] = {"多栏", "多栏方向", "数量或外币"};
        for (int k = 0; k < 3; ++k) {
            // found holds the field codes in column order, so the caption follows its field even
            // when the three are rearranged: code 7 picks captions[2].
            block.Set(first + 1 + k, h / 2 + 1, first + 1 + k, h, captions[found[k] - kMultiColumnField]);
            form.topWords.Add(block);
        }
    } else {
        // When the three columns do not form a group, each gets its caption without the common
        // block.
        AddFieldTopWords(form, 3, kMultiColumnField, kDirectionField, kKindField);
    }
}
