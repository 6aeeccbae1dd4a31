/*
 * Lets the user narrow the operation log down to one task. The constructor seeds the filter inside
 * the task list, OnInitDialog attaches the controls and builds the columns, and FillControls then
 * loads the boxes and runs the first query. After that a close-up handler asks TakeChoice whether
 * the text really changed, writes it into the filter and refreshes the list. The query lives in
 * m_list.m_filter rather than in the dialog, so boxes, list and the caller's read-back stay
 * together only while changes go through that filter.
 */
#include "docframe/ui/log/LogQueryDlg.h"

#include <utility>

#include "app/QxDataType.h"
#include "app/QxWinApp.h"
#include "core/util/LongArray.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/LogViewResources.h"
#include "ui/ListOperations.h"

namespace {

// Years offered around the current one.
constexpr int kYearsBefore = 20;
constexpr int kYearsAfter = 9;

// Adds the texts after an empty entry.
void FillWithEmptyFirst(CComboBox& combo, const CStringArray& texts) {
    // The empty entry lets the user withdraw an earlier choice.
    combo.ResetContent();
    combo.AddString("");
    for (const CString& text : texts) combo.AddString(text);
}

// Selects the entry that begins with the text and gives back what the box
// then shows: the entry, or empty when it has none (invariant 5).
CString SelectShown(CComboBox& combo, const CString& text) {
    // The search starts at the top and matches the beginning of an entry without regard to case:
    // "12" finds "12 ..." but also "1203 ..." if that comes first. Without a match the result is
    // negative and the returned text stays empty.
    const int at = combo.SelectString(-1, text);
    CString shown;
    if (at >= 0) combo.GetLBText(at, shown);
    return shown;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLogQueryDlg, CQxDlg)
    ON_CBN_CLOSEUP(vxres::IDC_LOG_YEAR, OnYearCloseUp)
    ON_CBN_CLOSEUP(vxres::IDC_LOG_MONTH, OnMonthCloseUp)
    ON_CBN_CLOSEUP(vxres::IDC_LOG_DAY, OnDayCloseUp)
    ON_CBN_CLOSEUP(vxres::IDC_LOG_MACHINE, OnMachineCloseUp)
    ON_CBN_CLOSEUP(vxres::IDC_LOG_OPERATOR, OnOperatorCloseUp)
    ON_CBN_CLOSEUP(vxres::IDC_LOG_OPERATION, OnOperationCloseUp)
    ON_CBN_CLOSEUP(vxres::IDC_LOG_MODULE, OnModuleCloseUp)
END_MESSAGE_MAP()

CLogQueryDlg::CLogQueryDlg(const COperationLog& task, const CString& date, const CString& machine, const CString& op,
                           const CString& operation, CWnd* pParent)
    : CQxDlg((vxres::InstallLogViewResources(), vxres::IDD_LOG_QUERY), pParent), m_list(this) {
    // The comma expression in the initializer above installs the resources before the base class
    // receives the template id.
    m_list.m_task = task;
    CLogTaskFilter& filter = m_list.m_filter;
    filter.m_strDate = date;
    filter.m_strMachine = machine;
    filter.m_strOperator = op;
    filter.m_strOperation = operation;
    // No matching tasks are known yet; the first refresh asks for them because the entry-filter
    // flag is set.
    filter.SetMatchingTasks(CString());
    // The module is the operation code without its last two digits: code 1203 gives "12".
    // FillControls later replaces this bare number by the full entry of the box.
    filter.m_strModule = FormatString("%d", filter.GetOperationCode() / 100);
    m_list.m_bEntryFilter = 1;
    CQxWinApp* app = GetTheApp();
    m_list.m_pLogDatabase = app ? &app->m_logDatabase : nullptr;
}

void CLogQueryDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_LOG_YEAR, m_yearCombo);
    DDX_Control(pDX, vxres::IDC_LOG_MONTH, m_monthCombo);
    DDX_Control(pDX, vxres::IDC_LOG_DAY, m_dayCombo);
    DDX_Control(pDX, vxres::IDC_LOG_MACHINE, m_machineCombo);
    DDX_Control(pDX, vxres::IDC_LOG_OPERATOR, m_operatorCombo);
    DDX_Control(pDX, vxres::IDC_LOG_OPERATION, m_operationCombo);
    DDX_Control(pDX, vxres::IDC_LOG_MODULE, m_moduleCombo);
    DDX_Control(pDX, vxres::IDC_LOG_TASKS, m_list);
}

BOOL CLogQueryDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    // With the extended interface the arrow keys do not step through a closed box, which matters
    // because the handlers react to a list closing and not to a selection changing.
    for (CComboBox* combo : {&m_yearCombo, &m_monthCombo, &m_dayCombo, &m_machineCombo, &m_operatorCombo,
                             &m_operationCombo, &m_moduleCombo})
        combo->SetExtendedUI(TRUE);
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CUIntArray widths;
    CStringArray captions;
    for (const auto& [caption, width] : {std::pair<const char*, UINT>{"任务号", 50}, {"开始时间", 170},
                                         {"机器名", 160}, {"用户名", 150}}) {
        captions.Add(caption);
        widths.Add(width);
    }
    // Refresh adds its row texts in this same order, and CanCloseOK reads the task number from
    // column 0, so the number must stay first.
    m_list.InsertColumns(widths, captions);
    try {
        FillControls();
    } catch (const CDaoException& e) {
        // Ending the dialog here makes DoModal return IDCANCEL, so the caller leaves its stored
        // query alone.
        AfxMessageBox(e.GetDescription(), MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

// Order matters: year and month must be selected before the days are filled, and the module
// settled before its operations, because the later fills read the filter.
void CLogQueryDlg::FillControls() {
    CLogTaskFilter& filter = m_list.m_filter;
    const int year = CLogTaskFilter::LeadingNumber(CQxWinApp::FormatNow("%Y"));
    m_yearCombo.ResetContent();
    // In 2024 this offers 2004 to 2033.
    for (int y = year - kYearsBefore; y <= year + kYearsAfter; ++y) m_yearCombo.AddString(FormatString("%d", y));
    m_monthCombo.ResetContent();
    for (int m = 1; m <= 12; ++m) m_monthCombo.AddString(FormatString("%02d", m));
    m_yearCombo.SelectString(-1, filter.GetYear());
    m_monthCombo.SelectString(-1, filter.GetMonth());
    FillDays();

    CDaoDatabase* log = m_list.m_pLogDatabase;
    // Without an open log the operator and machine boxes hold just the empty entry, so a
    // remembered operator or machine is dropped from the filter too.
    const bool haveLog = log && log->IsOpen();
    CStringArray texts;
    if (haveLog) COperationLog::ReadOperators(texts, log);
    FillWithEmptyFirst(m_operatorCombo, texts);
    filter.m_strOperator = SelectShown(m_operatorCombo, filter.m_strOperator);
    texts.RemoveAll();
    if (haveLog) COperationLog::ReadComputerNames(texts, log);
    FillWithEmptyFirst(m_machineCombo, texts);
    filter.m_strMachine = SelectShown(m_machineCombo, filter.m_strMachine);

    m_moduleCombo.ResetContent();
    // Module 0 is added before the program's own modules, so the box has an entry to fall back on
    // even without an application object.
    m_moduleCombo.AddString("0 公共事务");
    if (CQxWinApp* app = GetTheApp()) {
        for (int i = 0; i < app->GetDataTypeCount(); ++i) {
            const CQxDataType* module = app->GetDataTypeAt(i);
            m_moduleCombo.AddString(FormatString("%d %s", module->m_nModule, module->m_strTabLabel.GetString()));
        }
    }
    // A module the program does not have: the system's own, shown as such.
    filter.m_strModule = SelectShown(m_moduleCombo, filter.m_strModule);
    if (filter.m_strModule.IsEmpty()) {
        m_moduleCombo.SetCurSel(0);
        // The filter takes the full text of the entry, so that TakeChoice later finds it equal to
        // what the box shows.
        m_moduleCombo.GetLBText(0, filter.m_strModule);
    }
    FillOperations();

    // The list asks with what the boxes show.
    m_list.Refresh(TRUE);
    // The number is formatted as Refresh formats column 0, so the task chosen last time can be
    // found by its text.
    m_list.FindRow(FormatString("%d", static_cast<int>(m_list.m_task.nTask)), FALSE);
}

// Rebuilds the days for the filter's year and month. With day 31 remembered and April chosen, the
// box gets 01 to 30 and the 31 is dropped from the filter before the selection is made.
void CLogQueryDlg::FillDays() {
    CLogTaskFilter& filter = m_list.m_filter;
    m_dayCombo.ResetContent();
    m_dayCombo.AddString("");
    const CString lastDay = filter.LastDayOfMonth();
    const int days = CLogTaskFilter::LeadingNumber(lastDay);
    for (int d = 1; d <= days; ++d) m_dayCombo.AddString(FormatString("%02d", d));
    filter.DropDayAfter(lastDay);
    m_dayCombo.SelectString(-1, filter.GetDay());
}

// Lists the operations of the filter's module under their full codes: operation 3 of module 12
// appears as "1203" and its name. A module that is not found leaves only the empty entry.
void CLogQueryDlg::FillOperations() {
    CLogTaskFilter& filter = m_list.m_filter;
    m_operationCombo.ResetContent();
    const int module = filter.GetModule();
    CLongArray numbers;
    CStringArray names;
    if (CQxWinApp* app = GetTheApp()) {
        if (module == 0) {
            app->GetLogOperations(numbers, names);
        } else if (CQxDataType* p = app->FindDataType(module)) {
            p->GetLogOperations(numbers, names);
        }
    }
    m_operationCombo.AddString("");
    // Numbers and names are parallel arrays; the loop stops at the shorter one.
    for (INT_PTR i = 0; i < numbers.GetSize() && i < names.GetSize(); ++i)
        m_operationCombo.AddString(FormatString("%lld %s", static_cast<long long>(module) * 100 + numbers[i],
                                                names[i].GetString()));
    // This comes before the selection because matching by the beginning could otherwise keep a
    // wrong choice: "11" also begins "1103 ...".
    filter.DropOperationOfOtherModule();
    filter.m_strOperation = SelectShown(m_operationCombo, filter.m_strOperation);
}

// The comparison is exact, which is why the fill methods store the shown entry in the filter
// instead of the shorter text they searched with.
BOOL CLogQueryDlg::TakeChoice(CComboBox& combo, const CString& current, CString& chosen) {
    GotoDlgCtrl(&m_list);
    const int selected = combo.GetCurSel();
    if (selected < 0) return FALSE;
    combo.GetLBText(selected, chosen);
    return chosen != current;
}

void CLogQueryDlg::OnYearCloseUp() {
    CString chosen;
    if (!TakeChoice(m_yearCombo, m_list.m_filter.GetYear(), chosen)) return;
    m_list.m_filter.SetYear(chosen);
    // The days come before the refresh, so the list is never asked for a day that the chosen month
    // lacks.
    FillDays();
    m_list.Refresh();
}

void CLogQueryDlg::OnMonthCloseUp() {
    CString chosen;
    if (!TakeChoice(m_monthCombo, m_list.m_filter.GetMonth(), chosen)) return;
    m_list.m_filter.SetMonth(chosen);
    FillDays();
    m_list.Refresh();
}

void CLogQueryDlg::OnDayCloseUp() {
    CString chosen;
    if (!TakeChoice(m_dayCombo, m_list.m_filter.GetDay(), chosen)) return;
    m_list.m_filter.SetDay(chosen);
    m_list.Refresh();
}

void CLogQueryDlg::OnMachineCloseUp() {
    CString chosen;
    if (!TakeChoice(m_machineCombo, m_list.m_filter.m_strMachine, chosen)) return;
    m_list.m_filter.m_strMachine = chosen;
    // A machine restricts the tasks, not their entries, so the matching tasks already known are
    // used again.
    m_list.Refresh();
}

void CLogQueryDlg::OnOperatorCloseUp() {
    CString chosen;
    if (!TakeChoice(m_operatorCombo, m_list.m_filter.m_strOperator, chosen)) return;
    m_list.m_filter.m_strOperator = chosen;
    m_list.Refresh(TRUE);
}

void CLogQueryDlg::OnOperationCloseUp() {
    CString chosen;
    if (!TakeChoice(m_operationCombo, m_list.m_filter.m_strOperation, chosen)) return;
    m_list.m_filter.m_strOperation = chosen;
    m_list.Refresh(TRUE);
}

void CLogQueryDlg::OnModuleCloseUp() {
    CString chosen;
    if (!TakeChoice(m_moduleCombo, m_list.m_filter.m_strModule, chosen)) return;
    m_list.m_filter.m_strModule = chosen;
    // Refilling first removes an operation of the previous module, which would otherwise be
    // combined with the new module in the query.
    FillOperations();
    m_list.Refresh(TRUE);
}

BOOL CLogQueryDlg::CanCloseOK() {
    GotoDlgCtrl(&m_list);
    if (m_list.GetSelectedCount() != 1) return FALSE;
    // Only the number is replaced; the other members of m_task may still describe the earlier
    // task. CQxLogDoc::RunQuery therefore reads the task again by this number.
    m_list.m_task.nTask = TextToInt(m_list.GetItemText(GetFirstSelectedItem(&m_list), 0));
    return TRUE;
}
