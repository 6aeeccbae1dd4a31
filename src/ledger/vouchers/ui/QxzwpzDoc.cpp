/*
 * Carries one voucher between the store, the grid rows and the head fields. Loading takes the
 * stored header, fills the rows from the stored lines and then picks the column template that
 * suits those rows; saving reads the head fields back, collects the lines and hands them to
 * CVoucherSave with the state last loaded. That state, loadedHeader and loadedLines, is what later
 * saves and review refreshes compare with the store, so it must change together with what the page
 * shows. Typed head fields reach the header through UpdateHeadFootFields(0), so code that relies
 * on the header calls ReadHead first.
 */
#include "ledger/vouchers/ui/QxzwpzDoc.h"

#include <cmath>
#include <cstdio>

#include "admin/BusinessMonths.h"
#include "admin/login/OperatorRecord.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "app/Rights.h"
#include "core/db/DbQueries.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "ledger/vouchers/VoucherSave.h"
#include "ledger/vouchers/ui/VoucherListDlg.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/View.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

using EntryGrid = CVoucherEntryGrid;

constexpr int kVoucherModule = 1;
constexpr int kLogVoucherSave = 5;
// The type's settings texts the document reads and writes.
constexpr int kSettingMonth = 0, kSettingChosen = 8, kSettingLastDate = 11;

CFormFormula Column(int code, int fact, int less, int more, const char* descriptor) {
    CFormFormula f;
    f.Set(code, fact, less, more, descriptor);
    return f;
}

// The members stand in the order in which CFormHeadNote::Set takes them.
struct FieldRow {
    int tail, row, position, use, system;
    const char* prompt;
    const char* words;
};

// OnHeadFootField finds the header member of a field by comparing the prompt text, so a prompt
// renamed here and not there cuts its field off from the header.
const FieldRow kFields[] = {
    {0, 0, 439, 1, 1, "制证年", "用户录入"},       {0, 0, 44, 1, 0, "制证年后缀", "年"},
    {0, 0, 247, 1, 1, "制证月", "用户录入"},       {0, 0, 50, 1, 0, "制证月后缀", "月"},
    {0, 0, 253, 1, 1, "制证日", "用户录入"},       {0, 0, 56, 1, 0, "制证日后缀", "日"},
    {0, 0, 59, 1, 0, "凭证号前导", "第"},          {0, 0, 462, 1, 1, "凭证号", "用户录入"},
    {0, 0, 68, 1, 0, "凭证号后缀", "号"},          {0, 0, 85, 1, 0, "附件数前导", "附件："},
    {0, 0, 491, 1, 1, "附件数", "用户录入"},       {0, 0, 97, 1, 0, "附件数后缀", "张"},
    {1, 0, 0, 1, 0, "主管前导", "会计主管："},     {1, 0, 10, 1, 0, "主管名", "系统生成"},
    {1, 0, 20, 1, 0, "记账员前导", "记账："},      {1, 0, 28, 1, 0, "记账员", ""},
    {1, 0, 40, 1, 0, "出纳员前导", "出纳："},      {1, 0, 48, 1, 0, "出纳员", ""},
    {1, 0, 60, 1, 0, "复核员前导", "复核："},      {1, 0, 68, 1, 0, "复核员", ""},
    {1, 0, 80, 1, 0, "制证员前导", "制证："},      {1, 0, 88, 1, 0, "制证员", ""},
    {0, 0, 0, 0, 0, "主体名", "系统生成"},
};

// Takes its text by value because RepadNumberText changes its argument in place.
CString Repadded(CString text, int width) {
    RepadNumberText(text, width, false);
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxzwpzDoc, CQxDoc)

CQxzwpzDoc::CQxzwpzDoc() = default;
CQxzwpzDoc::~CQxzwpzDoc() = default;

// ---------------- CDocument ----------------

void CQxzwpzDoc::SetTitle(LPCTSTR) { CDocument::SetTitle(""); }

// The template number goes back to 0 before the base class closes the document, so the closing
// runs with template 0 whatever columns the last voucher needed.
void CQxzwpzDoc::OnCloseDocument() {
    SetTemplateNumber(0);
    CQxDoc::OnCloseDocument();
}

// ---------------- binding and the template ----------------

int CQxzwpzDoc::BindTemplate() {
    docEntry.nNumber = 0;
    return CQxDoc::BindTemplate();
}

// The settings are filled when their count differs from kSettingsCount; otherwise they stay, so
// the last choice and date carry over to the next voucher window. A wrong count discards the whole
// array, and the texts not set below (5 to 8 and 11) stay empty. Rows also get kHiddenTexts extra
// cells, which AppendRowOfLine fills.
void CQxzwpzDoc::InitDocument() {
    SetTemplateNumber(0);
    selection.Empty();
    currentIndex = 0;
    nExtraCells = EntryGrid::kHiddenTexts;
    CStringArray& settings = GetSettings();
    if (settings.GetSize() == kSettingsCount) return;
    settings.RemoveAll();
    settings.SetSize(kSettingsCount);
    settings[0] = FormatNow("%m");
    settings[1] = "0001";
    CQxWinApp* app = GetTheApp();
    // The year is that of the open year file, while month and day come from the clock: with the
    // 2023 file open on 5 March the text is "20230305".
    settings[2].Format("%d%s", app ? app->GetYearFileSession().GetYear() : 0, FormatNow("%m%d").GetString());
    settings[3] = "0";
    settings[4] = "0";
    settings[9] = "0";
    settings[10] = "0";
    for (int i = 12; i < kSettingsCount; ++i) settings[i] = "1";
}

void CQxzwpzDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "记账凭证";
    form.nOpen = 0;
    form.nTopNum = 1;
}

// The quantity and price columns depend on the template number, so SetTemplateNumber must come
// before the columns are built.
void CQxzwpzDoc::DefaultColumns(CFormTemplate& form) {
    form.formulas.Add(Column(EntryGrid::kSummary, 3040, 0, 0, "摘      要/MDBSTRING/LEFT"));
    form.formulas.Add(Column(EntryGrid::kAccount, 3025, 0, 0, "会计科目/CLASSNOSTRING/LEFT"));
    form.formulas.Add(Column(EntryGrid::kAccountName, 3050, 0, 0, "科目名称/MDBSTRING/LEFT"));
    if (GetTemplateNumber() != 0) {
        form.formulas.Add(Column(EntryGrid::kQuantity, 1014, 0, 4, "外币或数量/NUMBER/RIGHT"));
        form.formulas.Add(Column(EntryGrid::kPrice, 1014, 2, 4, "汇率或单价/NUMBER/RIGHT"));
    }
    form.formulas.Add(Column(EntryGrid::kDebit, 1214, 2, 2, "借方金额/NUMBER/RIGHT"));
    form.formulas.Add(Column(EntryGrid::kCredit, 1214, 2, 2, "贷方金额/NUMBER/RIGHT"));
    FitFigureColumns(form);
    MarkColumnsInUse(form);
}

// The last two decimal digits of nType name the field. The four columns a voucher needs give 1,
// quantity and price give 1 or 0 by the template number, and the account name, other fields and an
// index out of range give 2.
int CQxzwpzDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    switch (form.formulas[column].nType % 100) {
    case EntryGrid::kSummary:
    case EntryGrid::kAccount:
    case EntryGrid::kDebit:
    case EntryGrid::kCredit: return 1;
    case EntryGrid::kQuantity:
    case EntryGrid::kPrice: return GetTemplateNumber() != 0 ? 1 : 0;
    default: return 2;
    }
}

void CQxzwpzDoc::DefaultHeadFootFields(CFormTemplate& form) {
    for (const FieldRow& f : kFields) {
        CFormHeadNote note;
        note.Set(f.tail, f.row, f.position, f.use, f.system, f.prompt, f.words);
        form.headNotes.Add(note);
    }
}

// Sets the number in the document entry and in the template's keys together. The columns are not
// rebuilt here; ApplyTemplateOfRows does that with BuildFromTemplate.
void CQxzwpzDoc::SetTemplateNumber(int number) {
    docEntry.nNumber = number;
    formTemplate.SetKeys(pDatabase, nFlag, number);
}

// Made anew on each call because the column places change with the template. A grid kept across
// ApplyTemplateOfRows would still hold the old places.
CVoucherEntryGrid CQxzwpzDoc::Grid() const {
    CVoucherEntryGrid grid(rows, nColCount);
    for (int field : {EntryGrid::kSummary, EntryGrid::kAccount, EntryGrid::kAccountName, EntryGrid::kQuantity, EntryGrid::kPrice,
                      EntryGrid::kDebit, EntryGrid::kCredit})
        grid.SetColumn(field, FindColumnOfField(field));
    return grid;
}

// ---------------- state ----------------

int CQxzwpzDoc::IsReadOnly() {
    // The page is closed to an operator without the right to make vouchers, to everyone once a
    // reviewer is entered in OPN, and to operators other than the maker in OPP.
    if (!MayMakeVouchers()) return 1;
    if (!header.OPN.IsEmpty()) return 1;
    CQxWinApp* app = GetTheApp();
    const CString op = app ? app->GetYearFileSession().GetOperatorNo() : CString();
    return header.OPP != op ? 1 : 0;
}

// An index past the end gives an empty text, so callers need not check the size first.
CString CQxzwpzDoc::Setting(int i) {
    CStringArray& settings = GetSettings();
    return i < settings.GetSize() ? settings[i] : CString();
}

// Grows the array when needed, so a write past the end is kept and not lost.
void CQxzwpzDoc::SetSetting(int i, const CString& text) {
    CStringArray& settings = GetSettings();
    if (i >= settings.GetSize()) settings.SetSize(i + 1);
    settings[i] = text;
}

// Gives the name followed by the number in brackets, or an empty text when the number is empty or
// cannot be loaded.
CString CQxzwpzDoc::OperatorText(const CString& number) {
    COperatorRecord record;
    if (number.IsEmpty() || !LoadOperator(number, record, pDatabase)) return CString();
    return record.m_strName + "(" + number + ")";
}

void CQxzwpzDoc::LoadOperatorTexts() {
    makerText = OperatorText(header.OPP);
    reviewerText = OperatorText(header.OPN);
}

// A key has seven characters: two of month, a separator and four of number. "03_0012" loads number
// "0012" of month "03".
BOOL CQxzwpzDoc::LoadKey(const CString& key, CVoucherHeader& out) {
    return CVoucherHeader().Load(key.Left(2), key.Mid(3, 4), out, pDatabase) ? TRUE : FALSE;
}

// ---------------- rights and a change of operator ----------------

BOOL CQxzwpzDoc::MayMakeVouchers() { return HasModuleRight(kVoucherModule, "16"); }

BOOL CQxzwpzDoc::MayOpenStoredVouchers() {
    return HasModuleRight(kVoucherModule, "14") || HasModuleRight(kVoucherModule, "16");
}

// A stored voucher opens with either of two rights, but a new page needs the right to make
// vouchers.
BOOL CQxzwpzDoc::MayOperatorOpen() {
    return CQxDoc::MayOperatorOpen() && (bOpened ? MayOpenStoredVouchers() : MayMakeVouchers());
}

// The review state is read before the base class acts, so that its handling meets the state now
// stored.
void CQxzwpzDoc::OnOperatorChanged() {
    RefreshReviewState();
    CQxDoc::OnOperatorChanged();
}

CShownVoucher CQxzwpzDoc::ShownVoucher() const {
    CShownVoucher shown;
    shown.header = loadedHeader;
    shown.lines = loadedLines;
    return shown;
}

// Gives FALSE for a page that shows no stored voucher, where loadedHeader has no number. OPN and
// MK go into both headers: header alone would then differ from loadedHeader, and HasChanges would
// report a change the user never made. Rows and other head fields keep what was typed.
BOOL CQxzwpzDoc::RefreshReviewState() {
    if (!pDatabase || loadedHeader.CER.IsEmpty()) return FALSE;
    const CShownVoucher shown = ShownVoucher();
    CShownVoucher stored;
    // Only the review state is taken: a page whose voucher was changed otherwise keeps what it
    // read, and its next command is refused (note 8).
    if (!stored.Load(loadedHeader.TT, loadedHeader.CER, pDatabase) || !shown.SameApartFromReview(stored)) return FALSE;
    header.OPN = loadedHeader.OPN = stored.header.OPN;
    header.MK = loadedHeader.MK = stored.header.MK;
    LoadOperatorTexts();
    RefreshReadOnly();
    return TRUE;
}

// Goes through the documents of every template and repaints each voucher whose state could be read
// again, even if it turned out the same.
void CQxzwpzDoc::RefreshOpenVouchers() {
    CQxWinApp* app = GetTheApp();
    if (!app) return;
    for (int i = 0; i < app->GetDocTemplateCount(); ++i)
        for (CDocument* doc : app->GetDocTemplateAt(i)->GetDocuments())
            if (auto* voucher = dynamic_cast<CQxzwpzDoc*>(doc); voucher && voucher->RefreshReviewState())
                voucher->RepaintViews();
}

// Views without a window are passed over. FALSE leaves the background unerased, which avoids
// flicker.
void CQxzwpzDoc::RepaintViews() {
    for (CView* view : GetViews())
        if (view->GetSafeHwnd()) view->Invalidate(FALSE);
}

// ---------------- the open protocols ----------------

BOOL CQxzwpzDoc::RunVoucherList() {
    CVoucherListDlg dlg(this, CVoucherListDlg::kModeOpen);
    return dlg.DoModal() == IDOK ? TRUE : FALSE;
}

// Mode 0 starts a new voucher and needs the right to make one. Other modes run the list dialog,
// whose choice is read back from the settings as seven-character keys set one after another; the
// first is loaded into header and the rest wait for FindAdjacentVoucher. A result of 0 means there
// is nothing to open.
int CQxzwpzDoc::QueryOpen(int openMode) {
    selection.Empty();
    currentIndex = 0;
    if (openMode == 0) {
        if (!MayMakeVouchers()) {
            AfxMessageBox("您无记账凭证制作权！", MB_ICONERROR);
            return 0;
        }
        selection = kNewSelection;
        return 1;
    }
    if (!RunVoucherList()) return 0;
    selection = Setting(kSettingChosen);
    if (selection.IsEmpty()) return 0;
    return LoadKey(selection.Left(7), header) ? 1 : 0;
}

// Accepts exactly one parameter, the key of a single voucher. Everything from the fourth character
// on is taken as the number, where LoadKey takes four characters.
int CQxzwpzDoc::OpenWithParams(CStringArrayEx params) {
    selection = params.GetSize() > 0 ? params[0] : CString();
    currentIndex = 0;
    if (params.GetSize() != 1) return 0;
    return CVoucherHeader().Load(selection.Left(2), selection.Mid(3), header, pDatabase) ? 1 : 0;
}

void CQxzwpzDoc::NewData() {
    CQxDoc::NewData();
    header.InitNew(pDatabase, Setting(kSettingLastDate));
    // Number and month of the proposal are remembered as InitNew made them. RenewProposalForDate
    // and SaveData compare the header with them to tell a proposal from a number the user typed.
    proposedNumber = header.CER;
    proposedMonth = header.TT;
    UpdateHeadFootFields(1);
    CQxWinApp* app = GetTheApp();
    makerText = app ? app->GetYearFileSession().GetOperatorName() + "(" + header.OPP + ")" : CString();
    reviewerText.Empty();
}

void CQxzwpzDoc::LoadData() {
    // The stored voucher shown is read from the store, at the open and at every reload (F5), so
    // that the page shows, and a save replaces, what is stored now (note 3).
    if (!loadedHeader.CER.IsEmpty()) header = loadedHeader;
    CVoucherHeader stored;
    const bool found = bOpened && CVoucherHeader().Load(header.TT, header.CER, stored, pDatabase);
    if (found) header = stored;
    // When the voucher is no longer in the store, header keeps its values but loadedHeader becomes
    // a default one, so nothing later takes the page for a stored state.
    loadedHeader = found ? header : CVoucherHeader();
    LoadOperatorTexts();
    RefreshReadOnly();
    FillRowsFromVoucher();
    // Which template is needed can be told only from filled rows, so they are filled under the
    // present template first and once more if it does not fit.
    if (Grid().HasQuantityOrCurrencyRows() != GetTemplateNumber()) ApplyTemplateOfRows();
}

// The order matters: the number selects the columns, BuildFromTemplate lays them out, and the rows
// are then read again because their cells were placed for the former columns.
void CQxzwpzDoc::ApplyTemplateOfRows() {
    SetTemplateNumber(Grid().HasQuantityOrCurrencyRows());
    BuildFromTemplate();
    FillRowsFromVoucher();
}

// ---------------- head and foot fields ----------------

void CQxzwpzDoc::OnHeadFootField(int field, CString& text, int mode) {
    if (field < 0 || field >= formTemplate.headNotes.GetSize()) return;
    const CString& prompt = formTemplate.headNotes[field].sNote;
    // A mode other than zero copies the header into the field's text; zero takes the typed text
    // into the header. Prompts that match no branch leave the text as it is.
    if (mode) {
        // The date is brought to eight characters first, because year, month and day are cut out
        // by position.
        if (header.T.GetLength() != 8) RepadNumberText(header.T, 8, false);
        if (prompt == "凭证号")
            text = header.CER;
        else if (prompt == "附件数")
            text = bOpened || header.PN != 0 ? FormatString("%d", header.PN) : CString();
        else if (prompt == "制证年")
            text = header.T.Left(4);
        else if (prompt == "制证月")
            text = header.T.Mid(4, 2);
        else if (prompt == "制证日")
            text = header.T.Mid(6, 2);
        return;
    }
    if (prompt == "凭证号") {
        CheckVoucherClass(text, pDatabase);
        header.CER = text;
    } else if (prompt == "附件数") {
        // Text that does not begin with a number leaves the count at 0; "12x" gives 12.
        int pn = 0;
        std::sscanf(text.GetString(), "%d", &pn);
        header.PN = pn;
    } else if (prompt == "制证年") {
        text = Repadded(text, 4);
        header.T = text + header.T.Mid(4);
    } else if (prompt == "制证月") {
        text = Repadded(text, 2);
        // Each part of the date replaces its own characters: with "20240305" in the header, a
        // typed month of "11" gives "2024" + "11" + "05". The repadding keeps the parts that
        // follow in their places.
        header.T = header.T.Left(4) + text + header.T.Mid(6);
    } else if (prompt == "制证日") {
        text = Repadded(text, 2);
        header.T = header.T.Left(6) + text;
    }
}

// Gives TRUE when the number was replaced, and the caller then has to repaint. A voucher without a
// pending proposal, such as one already saved, is left alone.
BOOL CQxzwpzDoc::RenewProposalForDate() {
    if (proposedNumber.IsEmpty()) return FALSE;
    // A date not yet whole (or in a closed month) leaves the number as it is.
    if (!ReadHead().IsEmpty()) return FALSE;
    // ReadHead has just set header.TT from the date. A number the user changed is kept, and so is
    // a proposal whose month still fits. If "0007" was proposed for month "03" and the date moves
    // into "04", the first free number of the same class in "04" takes its place.
    if (header.CER != proposedNumber || header.TT == proposedMonth) return FALSE;
    const CString number =
        header.GetFirstFreeNumber(GetClassOfNumber(proposedNumber, pDatabase), header.TT, pDatabase);
    // With no free number the old proposal and its month both stay, which SaveData recognises by
    // proposedMonth differing from the header's month.
    if (number.IsEmpty()) return FALSE;
    header.CER = proposedNumber = number;
    proposedMonth = header.TT;
    UpdateHeadFootFields(1);
    return TRUE;
}

// An empty result means the date can be used. header.TT is then set as well, so calls that look up
// the voucher by month must come after this one.
CString CQxzwpzDoc::ReadHead() {
    UpdateHeadFootFields(0);
    return CheckVoucherDate();
}

CString CQxzwpzDoc::ImpossibleDateMessage() {
    UpdateHeadFootFields(0);
    // The check works on a copy, so header.T keeps the form in which it was typed and header.TT is
    // not touched.
    CString date = header.T;
    return DateFormMessage(date);
}

// Passes the caller's own text to NormalizeDateText, so a caller that must keep its date unchanged
// hands over a copy.
CString CQxzwpzDoc::DateFormMessage(CString& date) {
    switch (NormalizeDateText(date)) {
    case -1: return "时间位数不足";
    case -2: return "年份太小";
    case -3: return "月份超界";
    case -4: return "日期超界";
    default: return CString();
    }
}

CString CQxzwpzDoc::CheckVoucherDate() {
    const CString form = DateFormMessage(header.T);
    if (!form.IsEmpty()) return form;
    // The month is the one the business calendar gives for the date, which need not be the
    // calendar month written in it. A result outside 1 to 12 leaves header.TT as it was.
    const int month = CBusinessMonths::GetMonthOfDate(header.T, pDatabase);
    if (month < 1 || month > 12) return "时间不在本年度内";
    FormatZeroPadded(month, header.TT, 2, false);
    CQxWinApp* app = GetTheApp();
    // Months up to the closed one are refused: with 5 closed, 5 is refused and 6 accepted.
    // header.TT is already set at this point, even on a refusal.
    if (app && app->GetYearFileSession().GetMonth(TRUE) >= month) return "本月已作月结，不能再作凭证！";
    return CString();
}

// ---------------- rows and lines ----------------

void CQxzwpzDoc::FillRowsFromVoucher() {
    // The wait window lasts until the method returns. NoteRowsChanged is called before the rows
    // are emptied and again after they are filled, so that both the old and the new rows are
    // covered.
    CQxWaitDlg wait;
    UpdateHeadFootFields(1);
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    CVoucherLineArray lines;
    CVoucherHeader().LoadLines(header.TT, header.CER, lines, pDatabase);
    // The lines shown are the ones a save may replace (note 4).
    loadedLines = lines;
    // A line whose account cannot be looked up still gets its row, with "0" as its code, so no
    // stored line vanishes from the page.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString fullName, fz;
        if (EntryGrid::LookupAccount(lines[i].account, pDatabase, fullName, fz) < 1) fz = "0";
        AppendRowOfLine(lines[i], fullName, fz, '0', 4, 4);
    }
    NoteRowsChanged(0);
}

// Name, code and quantity also go into hidden cells because the template may lack a column for
// them; put passes over a missing column. The hidden cells therefore carry the quantity even under
// template 0, which shows neither quantity nor price.
void CQxzwpzDoc::AppendRowOfLine(const CVoucherLine& line, const CString& name, const CString& fz, char flag,
                                 int quantityDecimals, int priceDecimals) {
    const EntryGrid grid = Grid();
    CStringArrayEx cells;
    CString rowFlag;
    MakeEmptyRow(cells, rowFlag);
    const auto put = [&cells, &grid](int field, const CString& text) {
        const int column = grid.ColumnOf(field);
        if (column >= 0 && column < cells.GetSize()) cells[column] = text;
    };
    cells[grid.HiddenIndex(EntryGrid::kHiddenName)] = name;
    put(EntryGrid::kAccountName, name);
    cells[grid.HiddenIndex(EntryGrid::kHiddenFz)] = fz;
    put(EntryGrid::kSummary, line.summary);
    put(EntryGrid::kAccount, line.account);
    const int account = grid.ColumnOf(EntryGrid::kAccount);
    if (account >= 0 && account < rowFlag.GetLength()) rowFlag.SetAt(account, flag);
    const CString nu = EntryGrid::NumberText(line.quantity, quantityDecimals);
    cells[grid.HiddenIndex(EntryGrid::kHiddenQuantity)] = nu;
    put(EntryGrid::kQuantity, nu);
    // A direction of 1 or more puts the amount on the debit side, anything less on the credit
    // side; the other side stays empty.
    put(line.direction >= 1 ? EntryGrid::kDebit : EntryGrid::kCredit, EntryGrid::NumberText(line.amount, 2));
    // The price is not stored but worked out: 100.00 for 8 units gives 12.5. A quantity within
    // 0.000001 of zero gets no price, which also keeps the division from zero.
    if (std::fabs(line.quantity) > 1e-6)
        put(EntryGrid::kPrice, EntryGrid::NumberText(line.amount / line.quantity, priceDecimals));
    rows.Add(cells);
    rowFlags.Add(rowFlag);
}

int CQxzwpzDoc::CollectLines(CVoucherLineArray& lines, CLongArray* rejectedRows, CLongArray* reasons) {
    return Grid().CollectLines(pDatabase, lines, rejectedRows, reasons);
}

// Unlike CollectLines, this gives one entry for every row, so that position i in lines, names, fz
// and flags means the same row. SetRowsFromLines relies on that when it builds the rows again.
void CQxzwpzDoc::GetLinesFromRows(CVoucherLineArray& lines, CStringArray& names, CString& fz, CString& flags) {
    lines.RemoveAll();
    names.RemoveAll();
    fz.Empty();
    flags.Empty();
    const EntryGrid grid = Grid();
    const int account = FindColumnOfField(EntryGrid::kAccount);
    for (int r = 0; r < GetRowCount(); ++r) {
        CVoucherLine line;
        // A row that does not yet make a whole line is kept with its summary and account, so
        // half-typed rows are not dropped.
        if (!grid.ReadLine(r, line, true)) {
            line.summary = grid.Cell(r, EntryGrid::kSummary);
            line.account = grid.Cell(r, EntryGrid::kAccount);
        }
        lines.Add(line);
        names.Add(grid.HiddenText(r, EntryGrid::kHiddenName));
        const CString code = grid.HiddenText(r, EntryGrid::kHiddenFz);
        // Anything but "1" or "2", an empty code included, becomes '0'. Exactly one character is
        // added per row, or the positions would shift.
        fz += code == "1" || code == "2" ? code[0] : '0';
        const CString& rowFlag = rowFlags[r];
        flags += account >= 0 && account < rowFlag.GetLength() ? rowFlag[account] : '0';
    }
}

void CQxzwpzDoc::SetRowsFromLines(const CVoucherLineArray& lines, const CStringArray& names, const CString& fz,
                                  const CString& flags) {
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    // Names, codes or flags that are too short are made up with an empty name and '0'. On the
    // decimals: 1000.00 for 3000 units is 0.333333, which gives 999.999 and rounds to 1000.00,
    // while 0.3333 would give 999.90.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const int n = static_cast<int>(i);
        // The rate or price keeps six decimals, so that it gives back the amount.
        AppendRowOfLine(lines[i], i < names.GetSize() ? names[i] : CString(),
                        CString(n < fz.GetLength() ? fz[n] : '0', 1), n < flags.GetLength() ? flags[n] : '0', 6, 6);
    }
    // The grid is left with at least one row to type in.
    if (rows.GetSize() == 0) AppendEmptyRow();
    NoteRowsChanged(0);
}

BOOL CQxzwpzDoc::IsAccountFree(const CString& code) { return EntryGrid::IsAccountFree(code, pDatabase) ? TRUE : FALSE; }

// ---------------- saving ----------------

BOOL CQxzwpzDoc::CanWriteLines(CVoucherHeader) { return TRUE; }

// The checks run from the cheapest to the store: read-only state, date, number, then the save
// itself. A read-only page answers TRUE after its message, and a mode other than zero gives FALSE
// without saving.
int CQxzwpzDoc::SaveData(int mode) {
    if (RefreshReadOnly()) {
        AfxMessageBox("该文档是只读的，不能存盘！");
        return TRUE;
    }
    if (mode) return FALSE;
    const CString message = ReadHead();
    if (!message.IsEmpty()) {
        AfxMessageBox(message + "\n\n不能存盘！");
        return FALSE;
    }
    if (header.CER.IsEmpty()) {
        AfxMessageBox("未录入有效凭证号\n\n不能存盘！");
        return FALSE;
    }
    // A date typed and saved without leaving its field: the proposal follows the month here.
    if (RenewProposalForDate()) RepaintViews();
    // Rows that cannot be stored are noted here but do not stop the save; they are reported at the
    // end.
    CVoucherLineArray lines;
    CLongArray rejectedRows, reasons;
    CollectLines(lines, &rejectedRows, &reasons);
    // The save works on a copy, so a refused or cancelled save leaves the page's header with the
    // number the user sees.
    CVoucherHeader saved = header;
    // Chosen before bOpened is set to 1 further down; taken later, a new voucher would be logged
    // as a changed one.
    const CString logText = bOpened ? "修改凭证：" : "新增凭证：";
    CString refusal, note;
    // Starting as refused makes an exception follow the same path as a refusal: the handler fills
    // in the text and the message box below shows it.
    CVoucherSave::Result result = CVoucherSave::kRefused;
    CShownVoucher page;
    try {
        // One unit of the store; its messages are shown after its transaction ended.
        // A proposal still for another month than the date's (that month's numbers
        // are used up) is the user's number: stored as shown or refused.
        const bool proposed = !proposedNumber.IsEmpty() && saved.CER == proposedNumber && saved.TT == proposedMonth;
        page = ShownVoucher();
        result = CVoucherSave::Save(
            saved, page, lines, proposed,
            [this](const CVoucherHeader& h) { return CanWriteLines(h) != FALSE; }, refusal, note, pDatabase);
    } catch (const CDaoException& e) {
        refusal = e.GetDescription() + "\n\n不能存盘！";
    }
    // A cancelled save ends without a message, as there is no refusal to explain.
    if (result == CVoucherSave::kCancelled) return FALSE;
    if (result != CVoucherSave::kSaved) {
        AfxMessageBox(refusal);
        return FALSE;
    }
    header.CER = saved.CER;
    UpdateHeadFootFields(1);
    // The head shows the month and number stored, behind any message below.
    RepaintViews();
    // From here on the number belongs to a stored voucher, and RenewProposalForDate must no longer
    // replace it.
    proposedNumber.Empty();
    // What is stored now; nothing after a save without lines, which stores no voucher.
    loadedHeader = page.header;
    loadedLines = page.lines;
    bOpened = 1;
    SetSetting(kSettingLastDate, saved.T);
    // The chosen voucher and month move on only when lines were saved, so the settings do not
    // point at a voucher that does not exist.
    if (lines.GetSize() > 0) {
        SetSetting(kSettingChosen, saved.TT + "_" + saved.CER);
        SetSetting(kSettingMonth, saved.TT);
        SetSetting(4, "0");
        for (int i = 5; i <= 7; ++i) SetSetting(i, CString());
    }
    COperationLog(kVoucherModule, kLogVoucherSave, logText + saved.TT + "_" + saved.CER);
    if (!note.IsEmpty()) AfxMessageBox(note, MB_ICONINFORMATION);
    // Debit and credit that do not balance bring a warning after the save; they do not prevent it.
    const CString imbalance = CVoucherSave::ImbalanceMessage(lines);
    if (!imbalance.IsEmpty()) AfxMessageBox(imbalance, MB_ICONWARNING);
    const CString rejected = EntryGrid::DescribeRejectedRows(rejectedRows, reasons);
    if (!rejected.IsEmpty()) AfxMessageBox(rejected, MB_ICONINFORMATION);
    return TRUE;
}

// The tests go from cheap to costly, and the store is read last. An edit that was typed and then
// undone sets the edit mark but ends in FALSE, because header and lines equal what is stored.
int CQxzwpzDoc::HasChanges(CString&) {
    RefreshReadOnly();
    if (!HasUnsavedEdits()) return FALSE;
    CVoucherLineArray lines;
    if (CollectLines(lines) > 0) return TRUE;
    // A new page without a single line holds nothing worth asking about, even if its head was
    // edited.
    if (!bOpened && lines.GetSize() == 0) return FALSE;
    // A head that cannot be read counts as a change, since its month and number could not be used
    // for the look-up below.
    if (!ReadHead().IsEmpty()) return TRUE;
    if (!bOpened) return TRUE;
    CVoucherHeader stored;
    if (CVoucherHeader().Load(header.TT, header.CER, stored, pDatabase) && header != loadedHeader) return TRUE;
    CVoucherLineArray storedLines;
    CVoucherHeader().LoadLines(header.TT, header.CER, storedLines, pDatabase);
    // Lines are compared by position, so two lines that changed places count as a change.
    if (storedLines.GetSize() != lines.GetSize()) return TRUE;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        if (storedLines[i] != lines[i]) return TRUE;
    return FALSE;
}

// ---------------- stepping through the chosen vouchers ----------------

BOOL CQxzwpzDoc::FindAdjacentVoucher(CVoucherHeader& out, BOOL forward) {
    // Fewer than two chosen vouchers leave nowhere to step to.
    const int count = GetVoucherCount();
    if (count < 2) return FALSE;
    int index = currentIndex;
    CVoucherHeader scratch;
    bool found = false;
    // At most count - 1 steps are tried, so the search goes round the other keys once and stops
    // before the current one. Keys that no longer load are skipped.
    for (int attempt = 0; attempt < count - 1 && !found; ++attempt) {
        // Adding count keeps the index from going negative: going back from 0 among 3 gives (-1 +
        // 3) % 3 = 2, the last one.
        index = ((index + (forward ? 1 : -1)) % count + count) % count;
        found = LoadKey(selection.Mid(index * 7, 7), scratch) != FALSE;
    }
    if (!found || index == currentIndex) return FALSE;
    CString prompt;
    // The user is asked once a target is found, and out and currentIndex change after the answer,
    // so a cancelled save leaves page and position as they were.
    if (HasChanges(prompt) && !SaveModified()) return FALSE;
    out = scratch;
    currentIndex = index;
    return TRUE;
}

BOOL CQxzwpzDoc::MoveToAdjacentVoucher(BOOL forward) {
    CVoucherHeader next;
    if (!FindAdjacentVoucher(next, forward)) return FALSE;
    // Both headers take the voucher just loaded, and FillRowsFromVoucher, which reads by header,
    // sets loadedLines to match. header must therefore be set before the rows are filled.
    header = next;
    loadedHeader = next;
    LoadOperatorTexts();
    FillRowsFromVoucher();
    if (Grid().HasQuantityOrCurrencyRows() != GetTemplateNumber()) ApplyTemplateOfRows();
    // A voucher without lines still shows one row.
    if (rows.GetSize() == 0) AppendEmptyRow();
    return TRUE;
}
