/*
 * Lists the stored inventory documents of one kind under filters, and makes, opens or deletes
 * their vouchers, or the documents themselves, from the selection. The dialog's constructor puts
 * the open parameters into the list's fields; its combo and picker handlers change those fields
 * and call Refill, which turns them into an SQL condition and reads the rows again. Refill also
 * keeps the record behind each row, and a deletion hands on that same record. Commands recognise
 * vouchers by the text of the visible cells, so BuildColumns, Refill, VoucherColumn and
 * SameVoucherRef must agree on column order and cell format.
 */
#include "inventory/documents/ui/ChDjListDlg.h"

#include <optional>

#include "admin/login/OperatorRecord.h"
#include "app/QxWinApp.h"
#include "app/Rights.h"
#include "core/util/NumberFormat.h"
#include "docframe/ui/FormDataType.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChParameters.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/documents/ChDjCore.h"
#include "inventory/documents/GdDirRecord.h"
#include "inventory/documents/ui/ChVoucherDlg.h"
#include "inventory/documents/ui/QxchDjDoc.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/InventoryDocumentResources.h"
#include "res/ResourceIds.h"

using namespace vxres;

namespace {

constexpr int kListLedgerModule = 1;
constexpr int kListVoucherDocType = 100;
constexpr UINT kListTemplateBoxBar = 43101;
// Added to the kind to give the group of header item names: kind 1 reads group 41.
constexpr int kListHeaderItemGroup = 40;

// The position is the month number, with the blank at 0 for no month filter. The dialog uses combo
// positions as months, so the order must stay.
const char* const kListMonthTexts[] = {"",       "一  月", "二  月", "三  月", "四  月", "五  月", "六  月",
                                   "七  月", "八  月", "九  月", "十  月", "十一月", "十二月"};

bool HasRight(const char* code) {
    CQxWinApp* app = GetTheApp();
    return app && app->HasRight(code);
}

// "03_0012" from a month and number; empty without a number.
CString VoucherCell(const CString& month, const CString& number) {
    // Trimming keeps a blank number from looking like a voucher, and keeps the month at the front
    // of the cell, where SameVoucherRef and OnSameVoucher cut it out again.
    CString m = month, n = number;
    m.Trim();
    n.Trim();
    return n.IsEmpty() ? CString() : m + "_" + n;
}

}  // namespace

// ---------------- the list ----------------

BEGIN_MESSAGE_MAP(CChDjList, CQxListCtrl)
    ON_COMMAND(CChDjList::kCmdVoucher, OnVoucher)
    ON_COMMAND(CChDjList::kCmdCostVoucher, OnCostVoucher)
    ON_COMMAND(CChDjList::kCmdIncomeVoucher, OnIncomeVoucher)
    ON_COMMAND(CChDjList::kCmdWithVouchers, OnWithVouchers)
    ON_COMMAND(CChDjList::kCmdWithoutVouchers, OnWithoutVouchers)
    ON_COMMAND(CChDjList::kCmdSameVoucher, OnSameVoucher)
END_MESSAGE_MAP()

int CChDjList::VoucherColumn(int processing) const {
    // Follows the order in BuildColumns: number 0, date 1, counterparty 2 for kinds up to 3, then
    // the issuer. The voucher is therefore at 4 for those kinds and at 3 for the higher ones; a
    // sale has its cost voucher at 4 and its income voucher at 5. A column added before these must
    // be counted here too.
    if (!::HasLedgerModule()) return -1;
    if (m_nKind == 1) return processing == 0 ? 4 : 5;
    if (processing != 0) return -1;
    return m_nKind <= 3 ? 4 : 3;
}

void CChDjList::BuildColumns() {
    CUIntArray widths;
    CStringArray captions;
    auto add = [&](UINT width, const CString& caption) {
        widths.Add(width);
        captions.Add(caption);
    };
    // Refill adds its texts in this same order, and the number must stay in column 0, from which
    // the selection is read.
    add(70, "流水号");
    add(140, "开单日");
    if (m_nKind <= 3) add(80, m_nKind == 0 ? "发货户" : "收货户");
    add(60, "开单人");
    if (::HasLedgerModule()) {
        if (m_nKind == 1) {
            add(90, "成本处理");
            add(90, "收入处理");
        } else {
            add(120, "会计处理");
        }
    }
    CStringArray items;
    vx::inventory::GetFormatItemNames(kListHeaderItemGroup + m_nKind, items, m_pDatabase);
    for (INT_PTR i = 0; i < items.GetSize(); ++i) add(80, items[i]);
    InsertColumns(widths, captions);
}

CString CChDjList::FilterCondition() const {
    // Each part starts with " And " because the result continues an existing condition; without
    // filters it is empty.
    CString condition;
    if (!m_strMonth.IsEmpty()) condition += " And PTT=" + SqlQuote(m_strMonth);
    if (!m_strIssuer.IsEmpty()) condition += " And Op0=" + SqlQuote(m_strIssuer);
    // Matches the code itself or the code followed by a hyphen: 113 finds 113 and 113-01 but not
    // 1131. Kinds above 3 show no counterparty, so a code left in the field is ignored for them.
    if (!m_strParty.IsEmpty() && m_nKind <= 3)
        condition += " And (FNo=" + SqlQuote(m_strParty) + " Or FNO Like " +
                     SqlQuote(SqlLikeLiteral(m_strParty) + "-*") + ")";
    // A sale with only its cost voucher still counts as unprocessed here, since SCER alone decides
    // for kind 1.
    if (m_bWithVouchers) condition += " And ((Yw='1' And SCER<>'') Or (Yw<>'1' And CER<>''))";
    if (m_bWithoutVouchers) condition += " And ((Yw='1' And SCER='') Or (Yw<>'1' And CER=''))";
    return condition + m_strOnce;
}

void CChDjList::Refill() {
    std::optional<vx::inventory::CWaitScope> wait;
    // The optional holds the wait scope until the function returns; the first fill, before the
    // dialog is visible, goes without it.
    if (GetSafeHwnd() && IsWindowVisible()) wait.emplace();
    DeleteAllItems();
    m_shown.clear();
    m_shownAt.clear();
    CChDjDeletion::ReadShown(m_nKind, FilterCondition(), m_shown, m_pDatabase);
    const bool ledger = ::HasLedgerModule();
    for (size_t i = 0; i < m_shown.size(); ++i) {
        const CGdDirRecord& h = m_shown[i].header;
        // Indexed by running number rather than by row, so a deletion finds the record wherever
        // its row stands. The index points into m_shown, so both are emptied and filled together.
        m_shownAt.emplace(h.GNO.str(), i);
        CStringArray texts;
        texts.Add(h.GNO);
        // Cuts the date 20240315 into 2024_03_15.
        texts.Add(h.PT.Left(4) + "_" + h.PT.Mid(4, 2) + "_" + h.PT.Mid(6, 2));
        if (m_nKind <= 3) texts.Add(h.FNO);
        texts.Add(h.OP0);
        if (ledger) {
            texts.Add(VoucherCell(h.TT, h.CER));
            if (m_nKind == 1) texts.Add(VoucherCell(h.STT, h.SCER));
        }
        for (INT_PTR n = 0; n < h.NT.GetSize(); ++n) texts.Add(h.NT[n]);
        InsertRow(texts, 0);
    }
}

// A column of -1 reads as an empty cell, so a processing without a column looks like one without a
// voucher.
CString CChDjList::CellOf(int row, int column) { return column < 0 ? CString() : GetItemText(row, column); }

CStringArray CChDjList::SelectedNumbers() {
    CStringArray numbers;
    CUIntArray rows;
    GetSelectedIndexes(rows);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) numbers.Add(GetItemText(static_cast<int>(rows[i]), 0));
    return numbers;
}

// Rows whose number is not given are deselected as well, and numbers the filters have hidden are
// passed over.
void CChDjList::SelectNumbers(const CStringArray& numbers) {
    for (int row = 0; row < GetItemCount(); ++row) {
        const CString number = GetItemText(row, 0);
        bool chosen = false;
        for (INT_PTR i = 0; i < numbers.GetSize() && !chosen; ++i) chosen = numbers[i] == number;
        SetItemState(row, chosen ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
}

// False means nothing is selected or the cells differ; true with an empty number means that none
// of the selected rows has a voucher. Callers must tell these two apart. Without a voucher column
// all cells read as empty, so any selection gives true.
bool CChDjList::SameVoucherRef(int processing, CString& month, CString& number) {
    month.Empty();
    number.Empty();
    CUIntArray rows;
    if (GetSelectedIndexes(rows) == 0) return false;
    const int column = VoucherColumn(processing);
    const CString first = CellOf(static_cast<int>(rows[0]), column);
    for (INT_PTR i = 1; i < rows.GetSize(); ++i)
        if (CellOf(static_cast<int>(rows[i]), column) != first) return false;
    if (!first.IsEmpty()) {
        // The cell 03_0012 gives month 03 and number 0012; character 2 is the underscore.
        month = first.Left(2);
        number = first.Mid(3);
    }
    return true;
}

bool CChDjList::HasDocumentRight() const {
    CString item;
    // The right's item number is the kind plus 24, so kind 1 asks for item 25 of module 7.
    item.Format("%d", m_nKind + 24);
    return HasModuleRight(7, item) != FALSE;
}

void CChDjList::AddMenuItems(CMenu* pPopup) {
    // Takes out the standard commands that have no use in a list of stored documents.
    for (UINT id : {static_cast<UINT>(ID_EDIT_CUT), static_cast<UINT>(ID_EDIT_COPY), static_cast<UINT>(ID_EDIT_PASTE),
                    static_cast<UINT>(ID_NEW), static_cast<UINT>(ID_MODIFY)})
        pPopup->RemoveMenu(id, MF_BYCOMMAND);
    if (!::HasLedgerModule()) return;
    auto add = [&](UINT flags, UINT id, const char* text) { pPopup->AppendMenu(flags, id, text); };
    // A sale gets the joint voucher command only when parameter 9 is set; otherwise its income and
    // cost are processed separately.
    if (m_nKind != 1 || GetChParam(9)) add(MF_STRING, kCmdVoucher, "记账凭证");
    if (m_nKind == 1) {
        add(MF_STRING, kCmdIncomeVoucher, "收入凭证");
        add(MF_STRING, kCmdCostVoucher, "成本凭证");
    }
    add(MF_SEPARATOR, 0, nullptr);
    if (m_nKind == 0 || m_nKind == 1 || m_nKind == 5) {
        add(MF_STRING | (m_bWithVouchers ? MF_CHECKED : 0), kCmdWithVouchers, "显示已作会计凭证的单据");
        add(MF_STRING | (m_bWithoutVouchers ? MF_CHECKED : 0), kCmdWithoutVouchers, "显示未作会计凭证的单据");
        add(MF_STRING, kCmdSameVoucher, "显示与选项有相同会计证号的单据");
        add(MF_SEPARATOR, 0, nullptr);
    }
}

BOOL CChDjList::IsCommandAllowed(UINT nID) {
    CString month, number;
    switch (nID) {
        case ID_OPEN: return GetSelectedCount() > 0;
        case ID_DELETE:
            // Either right is enough here, because whether documents or vouchers go depends on the
            // selection; DeleteSelection then asks for the one it needs.
            return GetSelectedCount() > 0 &&
                   (HasDocumentRight() || (::HasLedgerModule() && HasRight(CVoucherHeader::kMakeRight)));
        case kCmdSameVoucher: {
            if (GetSelectedCount() != 1) return FALSE;
            const int row = GetNextItem(-1, LVNI_SELECTED);
            // For kinds other than 1 the second column is -1 and reads as empty, so only their one
            // voucher cell counts.
            return !CellOf(row, VoucherColumn(0)).IsEmpty() || !CellOf(row, VoucherColumn(1)).IsEmpty();
        }
        case kCmdVoucher:
            // The joint voucher covers both columns, so they must agree: both empty to make one,
            // or both 03_0012 to open it. A sale with only one of its two vouchers is refused.
            if (m_nKind == 1 && GetChParam(9)) {
                CString incomeMonth, incomeNumber;
                return SameVoucherRef(0, month, number) && SameVoucherRef(1, incomeMonth, incomeNumber) &&
                       month == incomeMonth && number == incomeNumber;
            }
            return SameVoucherRef(0, month, number);
        case kCmdCostVoucher: return SameVoucherRef(0, month, number);
        case kCmdIncomeVoucher: return SameVoucherRef(1, month, number);
        default: return TRUE;
    }
}

CString CChDjList::GetDatabasePath() { return m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase->GetName() : CString(); }

void CChDjList::GetIcons(CUIntArray& icons) { icons.Add(m_nIcon); }

void CChDjList::OnOpen() {
    // Takes the way of the OK button, so that CanCloseOK records the selection before the dialog
    // ends.
    if (m_pDlg) m_pDlg->SendMessage(WM_COMMAND, IDOK);
}

void CChDjList::OnDelete() {
    if (IsCommandEnabled(ID_DELETE)) DeleteSelection();
}

void CChDjList::OnWithVouchers() {
    m_bWithVouchers = !m_bWithVouchers;
    // The two filters exclude each other; with both off, processed and unprocessed documents are
    // listed together.
    if (m_bWithVouchers) m_bWithoutVouchers = false;
    Refill();
}

void CChDjList::OnWithoutVouchers() {
    m_bWithoutVouchers = !m_bWithoutVouchers;
    if (m_bWithoutVouchers) m_bWithVouchers = false;
    Refill();
}

void CChDjList::OnSameVoucher() {
    const int row = GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    // The cells are read before Refill, which deletes the rows they come from.
    const CString number = GetItemText(row, 0);
    const CString cell = CellOf(row, VoucherColumn(0));
    const CString income = m_nKind == 1 ? CellOf(row, VoucherColumn(1)) : CString();
    if (m_nKind != 1 && cell.IsEmpty()) return;
    // This condition holds for one fill only. It is added to the other filters, so documents of
    // the same voucher outside the chosen month stay hidden, and it is emptied afterwards so that
    // the next Refill shows the usual rows.
    m_strOnce.Empty();
    if (!cell.IsEmpty()) m_strOnce += " And TT=" + SqlQuote(cell.Left(2)) + " And CER=" + SqlQuote(cell.Mid(3));
    if (!income.IsEmpty())
        m_strOnce += " And STT=" + SqlQuote(income.Left(2)) + " And SCER=" + SqlQuote(income.Mid(3));
    Refill();
    CStringArray again;
    again.Add(number);
    SelectNumbers(again);
    m_strOnce.Empty();
}

// Makes a voucher when the shared cell is empty, then opens the new or existing one in the ledger
// module. The month and number found on either way feed the common end of the method.
void CChDjList::Process(UINT nID) {
    if (!::HasLedgerModule()) return;
    // The joint command reads the cost column; IsCommandAllowed has already made sure that the
    // income column agrees with it.
    const int processing = nID == kCmdIncomeVoucher ? 1 : 0;
    CString month, number;
    if (!IsCommandAllowed(nID) || !SameVoucherRef(processing, month, number)) return;
    if (number.IsEmpty()) {
        const CStringArray numbers = SelectedNumbers();
        CGdDirArray batch;
        for (INT_PTR i = 0; i < numbers.GetSize(); ++i) {
            CGdDirRecord header;
            // Only the running number is filled in; the rest of the header stays empty.
            header.GNO = numbers[i];
            batch.Add(header);
        }
        int kind = m_nKind;
        // For sales the dialog is told which voucher to make through the kind: 7 for the joint
        // one, 6 for cost and 1 for income. Other kinds pass through unchanged.
        if (m_nKind == 1) kind = nID == kCmdVoucher ? 7 : nID == kCmdCostVoucher ? 6 : 1;
        CChVoucherDlg dlg(m_pDatabase, kind, batch);
        if (dlg.DoModal() != IDOK) return;
        // The voucher made is the one the dialog wrote back into the documents.
        CGdDirRecord made;
        // The first document stands for the whole batch. It is read again because the list still
        // holds the header from before the voucher was made; if it carries no number, there is
        // nothing to open.
        if (!made.Read(m_nKind, CString(numbers[0]), m_pDatabase)) return;
        month = processing == 1 ? made.STT : made.TT;
        number = processing == 1 ? made.SCER : made.CER;
        month.Trim();
        number.Trim();
        if (number.IsEmpty()) return;
        // The open pages of the documents show their voucher.
        CQxchDjDoc::FollowVoucherReferences(month, number, true);
    }
    CQxWinApp* app = GetTheApp();
    auto* ledger = app ? dynamic_cast<CFormDataType*>(app->FindDataType(kListLedgerModule)) : nullptr;
    // Ends with IDCANCEL so that the caller does not take the selection as documents to open.
    // EndDialog only marks the modal loop to stop, so the lines below still run with the list
    // intact.
    if (m_pDlg) m_pDlg->EndDialog(IDCANCEL);
    if (ledger) {
        CStringArrayEx params;
        params.Add(month + "_" + number);
        ledger->OpenDocument(kListVoucherDocType, 0, params);
    }
    auto* main = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    if (CControlBar* bar = main ? main->GetControlBar(kListTemplateBoxBar) : nullptr) main->ShowControlBar(bar, FALSE, FALSE);
}

// Decides from the voucher cells what is to go, asks once, checks the matching right, and then
// deletes document by document. Open pages and the list are brought up to date at the end, also
// when the loop was left early.
void CChDjList::DeleteSelection() {
    const bool ledger = ::HasLedgerModule();
    CString costMonth, costNumber, incomeMonth, incomeNumber;
    const bool costShared = SameVoucherRef(0, costMonth, costNumber);
    const bool incomeShared = m_nKind != 0 && SameVoucherRef(1, incomeMonth, incomeNumber);
    // A mixed selection is not shared and so counts as not empty: if just one of several documents
    // has a voucher, vouchers are deleted and the documents stay.
    const bool costEmpty = costShared && costNumber.IsEmpty();
    const bool incomeEmpty = incomeShared && incomeNumber.IsEmpty();
    bool documents = true, income = false, cost = false;
    CString object = "单据";
    if (ledger) {
        // For a sale, two empty columns delete the documents, one filled column deletes that
        // voucher, and two filled columns delete both vouchers. A sale with cost 03_0012 and no
        // income voucher thus loses only its cost voucher.
        if (m_nKind == 1) {
            if (costEmpty) {
                if (!incomeEmpty) {
                    documents = false;
                    income = true;
                    object = "销售收入凭证";
                }
            } else {
                documents = false;
                cost = true;
                if (incomeEmpty) {
                    object = "销售成本凭证";
                } else {
                    income = true;
                    object = "销售收入、成本凭证";
                }
            }
        } else if (!costEmpty) {
            documents = false;
            cost = true;
            object = "记账凭证";
        }
    }
    // Copied before anything is deleted, since the numbers drive the loop and restore the
    // selection after the refill.
    const CStringArray numbers = SelectedNumbers();
    if (numbers.IsEmpty()) return;
    if (AfxMessageBox(CChDjCore::DeletionQuestion(object), MB_YESNO) != IDYES) return;
    if (documents && !HasDocumentRight()) {
        AfxMessageBox("你无单据操作权！", MB_OK | MB_ICONERROR);
        return;
    }
    if (!documents) {
        if (!ledger) return;
        if (!HasRight(CVoucherHeader::kMakeRight)) {
            AfxMessageBox("你无凭证操作权！", MB_OK | MB_ICONERROR);
            return;
        }
    }
    CChDjDeletion deletion(m_nKind,
                           (documents ? CChDjDeletion::kDocument : 0) | (income ? CChDjDeletion::kIncomeVoucher : 0) |
                               (cost ? CChDjDeletion::kVoucher : 0),
                           m_pDatabase);
    // The try encloses the whole loop, so a database error ends the run but not the method: the
    // steps after it still report the deletions already made.
    try {
        for (INT_PTR i = 0; i < numbers.GetSize(); ++i) {
            const auto shown = m_shownAt.find(CString(numbers[i]).str());
            if (shown == m_shownAt.end()) continue;
            CString message;
            const CChDjDeletion::Outcome outcome = deletion.Delete(m_shown[shown->second], message);
            // A document already gone counts as done and raises no message.
            if (outcome == CChDjDeletion::kDeleted || outcome == CChDjDeletion::kGone) continue;
            // The right taken away meanwhile: no other document can go either.
            if (outcome == CChDjDeletion::kNoRight) {
                AfxMessageBox(message, MB_OK | MB_ICONERROR);
                break;
            }
            // The question whether to go on makes sense only while more documents follow; for the
            // last one the message is merely shown.
            if (i + 1 < numbers.GetSize()) {
                if (AfxMessageBox(message + "还继续吗？", MB_YESNO | MB_ICONQUESTION) != IDYES) break;
            } else {
                AfxMessageBox(message, MB_OK | MB_ICONERROR);
            }
        }
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    // The open pages of this workstation learn what went.
    for (const CChDjDeletion::VoucherKey& v : deletion.DeletedVouchers())
        CQxchDjDoc::FollowVoucherReferences(v.month, v.number, false);
    for (const CChDjOwnChange& change : deletion.DeletedDocuments()) CQxchDjDoc::FollowOwnChange(change);
    Refill();
    // Documents that lost only their vouchers are still listed and become selected again, so a
    // second deletion can take the documents themselves.
    SelectNumbers(numbers);
}

// ---------------- the dialog ----------------

BEGIN_MESSAGE_MAP(CChDjListDlg, CQxDlg)
    ON_CBN_CLOSEUP(IDC_CHDJ_MONTH, OnMonthChosen)
    ON_CBN_CLOSEUP(IDC_CHDJ_ISSUER, OnIssuerChosen)
    ON_BN_CLICKED(IDC_CHDJ_PARTY_PICK, OnPickParty)
END_MESSAGE_MAP()

CChDjListDlg::CChDjListDlg(int kind, const CString& title, UINT icon, const CStringArray& params,
                           CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((InstallInventoryDocumentResources(), IDD_CH_DOCUMENT_LIST), pParent),
      m_strTitle(title),
      m_pDatabase(pDatabase),
      m_nKind(kind) {
    m_list.m_pDlg = this;
    m_list.m_pDatabase = pDatabase;
    m_list.m_nKind = kind;
    m_list.m_nIcon = icon;
    // With fewer than five parameters the dialog opens without filters or a preselection.
    if (params.GetSize() >= 5) {
        // The running numbers arrive joined, six characters each: 000012000015 gives 000012 and
        // 000015. A shorter rest at the end is dropped.
        for (int i = 0; i + 6 <= params[0].GetLength(); i += 6) m_list.m_selected.Add(params[0].Mid(i, 6));
        m_list.m_strMonth = params[1];
        m_list.m_nMonth = TextToInt(params[1]);
        if (m_list.m_nMonth < 0 || m_list.m_nMonth > 12) m_list.m_nMonth = 0;
        m_list.m_strIssuer = params[2];
        m_list.m_strParty = params[3];
        // The option is 1 for documents with vouchers and 2 for those without; any other text sets
        // neither filter. Choice returns the same coding, with 0 for neither.
        m_list.m_bWithVouchers = params[4] == "1";
        m_list.m_bWithoutVouchers = params[4] == "2";
    }
}

CChDocumentChoice CChDjListDlg::Choice() const {
    CChDocumentChoice choice;
    choice.numbers = m_list.m_selected;
    choice.month = m_list.m_strMonth;
    choice.issuer = m_list.m_strIssuer;
    choice.party = m_list.m_strParty;
    choice.option = m_list.m_bWithVouchers ? 1 : m_list.m_bWithoutVouchers ? 2 : 0;
    return choice;
}

void CChDjListDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHDJ_LIST, m_list);
}

// Clears a code that finds no account, so it must run before Refill, which would otherwise filter
// by that code.
void CChDjListDlg::ShowParty() {
    CString text;
    if (!m_list.m_strParty.IsEmpty()) {
        CZwSubt account(1);
        account.KNO() = m_list.m_strParty;
        if (account.Load(m_pDatabase, kQxWhereRecord, false) == 1)
            text = m_list.m_strParty + " " + account.NA();
        else
            m_list.m_strParty.Empty();
    }
    SetDlgItemText(IDC_CHDJ_PARTY, text);
}

BOOL CChDjListDlg::OnInitDialog() {
    // The base call runs the data exchange that attaches m_list to its control, so the list can be
    // set up only after it.
    CQxDlg::OnInitDialog();
    SetWindowText(m_strTitle);
    ShowParty();
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.BuildColumns();
    m_list.Refill();
    CStringArray chosen;
    for (INT_PTR i = 0; i < m_list.m_selected.GetSize(); ++i) chosen.Add(m_list.m_selected[i]);
    // Needs the rows, so it follows Refill; preselected numbers outside the filters are not
    // marked.
    m_list.SelectNumbers(chosen);
    if (auto* issuers = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHDJ_ISSUER))) {
        issuers->SetExtendedUI(TRUE);
        // The blank entry means no issuer filter, and it stays selected when the stored code
        // matches no operator.
        issuers->AddString("");
        COperatorRecordArray operators;
        LoadOperatorList(operators, m_pDatabase, FALSE);
        int selected = 0;
        for (INT_PTR i = 0; i < operators.GetSize(); ++i) {
            const int at = issuers->AddString(operators[i].m_strNumber + "_" + operators[i].m_strName);
            if (operators[i].m_strNumber == m_list.m_strIssuer) selected = at;
        }
        issuers->SetCurSel(selected);
    }
    if (auto* months = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHDJ_MONTH))) {
        months->SetExtendedUI(TRUE);
        for (const char* text : kListMonthTexts) months->AddString(text);
        months->SetCurSel(m_list.m_nMonth);
    }
    SetDlgItemText(IDC_CHDJ_PARTY_LABEL, m_nKind == 0 ? "&F发货" : m_nKind <= 3 ? "&F收货" : "");
    // Kinds above 3 have no counterparty, so its field and button are disabled as well as hidden,
    // which keeps the keyboard from reaching them.
    if (m_nKind > 3) {
        for (UINT id : {IDC_CHDJ_PARTY, IDC_CHDJ_PARTY_PICK}) {
            if (CWnd* control = GetDlgItem(id)) {
                control->ShowWindow(SW_HIDE);
                control->EnableWindow(FALSE);
            }
        }
    }
    return TRUE;
}

BOOL CChDjListDlg::CanCloseOK() {
    // The selection is copied now because Choice reads m_selected, while the rows go with the
    // window when the dialog ends. An empty selection refuses the OK.
    const CStringArray numbers = m_list.SelectedNumbers();
    if (numbers.IsEmpty()) return FALSE;
    m_list.m_selected.RemoveAll();
    for (INT_PTR i = 0; i < numbers.GetSize(); ++i) m_list.m_selected.Add(numbers[i]);
    return TRUE;
}

void CChDjListDlg::OnMonthChosen() {
    auto* months = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHDJ_MONTH));
    if (!months) return;
    int month = months->GetCurSel();
    if (month < 0) month = 0;
    // The combo also reports closing when nothing was changed; the test spares a needless read.
    if (month == m_list.m_nMonth) return;
    m_list.m_nMonth = month;
    // Position 3 becomes 03, the two-digit text compared with PTT; position 0 removes the filter.
    m_list.m_strMonth = month == 0 ? CString() : ZeroPadded(month, 2);
    m_list.Refill();
}

void CChDjListDlg::OnIssuerChosen() {
    auto* issuers = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHDJ_ISSUER));
    if (!issuers) return;
    CString text;
    if (issuers->GetCurSel() >= 0) issuers->GetLBText(issuers->GetCurSel(), text);
    // Takes the code back out of the entry text: 001_Name gives 001. This relies on operator
    // numbers of three characters. The blank entry gives an empty code and so removes the filter.
    const CString code = text.Left(3);
    if (code == m_list.m_strIssuer) return;
    m_list.m_strIssuer = code;
    m_list.Refill();
}

void CChDjListDlg::OnPickParty() {
    CString code = m_list.m_strParty;
    // Without a current code the picker starts at the root account of kinds 0 to 2; kind 3 starts
    // with an empty code.
    if (code.IsEmpty() && m_nKind <= 2) {
        CString roots[4];
        vx::inventory::ReadRootAccounts(roots, m_pDatabase);
        code = roots[m_nKind];
    }
    CAccountDirDlg dlg(1, m_pDatabase, 3, code);
    // Leaving the picker without OK gives an empty code, which removes the counterparty filter.
    const CString chosen = dlg.DoModal() == IDOK ? dlg.m_strCode : CString();
    if (chosen == m_list.m_strParty) return;
    m_list.m_strParty = chosen;
    ShowParty();
    m_list.Refill();
}
