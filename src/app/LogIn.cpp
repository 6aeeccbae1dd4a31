// The log-in of the application: which file and operator the log-in dialog
// offers, the opening of the chosen file, and what follows a successful open
// (password protection, rights, remembered settings, operation log, business
// months, version rows, module tab bar, module upgrades, scheduled backup).
//
// Three cases: a re-log-in while a year file is open (the dialog offers that
// file and operator; a cancel keeps them), a start without a file (the
// remembered file and operator, tried silently first), and a start with a
// given file (opened with messages first; a failure ends the log-in without
// the dialog). From the dialog until the chosen file is open, no year
// database is open.
//
// Documents left open at a re-log-in: their unsaved changes are offered for
// saving before the dialog, while the operator who made them is still logged
// in (a cancel there ends the log-in with nothing changed). After the log-in
// a document stays open only on the same file and only when the new operator
// may open it (the check of its own open); it then shows the new operator.
// Every other document closes.

#include <cstdio>
#include <vector>

#include "app/AdminPort.h"
#include "app/OperatorBoundPort.h"
#include "app/QxDataType.h"
#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/FileNames.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/Document.h"

namespace {

// Default size of the module tab bar and its dock bar (the left one).
constexpr int kDefaultBarWidth = 250;
constexpr int kDefaultBarHeight = 150;
constexpr UINT kLeftDockBar = 59420;
// The dock bar ids a stored dock position may keep (0xE81F).
constexpr UINT kDockBarBits = 59423;

}  // namespace

BOOL CQxWinApp::LogIn(const CString& filePath) {
    CYearFileSession& file = m_yearFile;
    // 1. The operator who worked before.
    const CString previousOperator = file.GetOperatorName() + "(" + file.GetOperatorNo() + ")";
    const CString previousNo = file.GetOperatorNo();
    const CString previousName = file.GetOperatorName();
    const CString previousPassword = StoredOperatorPassword(previousNo);
    CString path = filePath;
    CString operatorNo;
    CString rootFolder = GetDefaultDataFolder() + "/";
    int fileDialogMode = 1;
    int listStyle = 0;

    // 2. The case and what the dialog offers.
    const bool relogin = file.GetDatabase()->IsOpen();
    const CString previousPath = relogin ? file.GetFilePath() : CString();
    if (relogin && !SaveModifiedDocuments()) return FALSE;
    if (relogin) {
        path = file.GetFilePath();
        operatorNo = file.GetOperatorNo();
        rootFolder = file.m_strRootFolder;
    } else if (path.IsEmpty()) {
        if (!file.LoadLoginSettings(path, operatorNo, m_strInternalName, m_strEditionLabel, rootFolder,
                                    fileDialogMode, listStyle) ||
            !file.Open(path, operatorNo, FALSE, m_strDataExtension)) {
            path.Empty();
            operatorNo.Empty();
        }
    } else if (!file.Open(path, CString(), TRUE, m_strDataExtension)) {
        return FALSE;
    }

    // 3-5. The dialog, with no year database open.
    file.CloseDatabase();
    CString chosenPath = path, chosenOperator = operatorNo, chosenRoot = rootFolder;
    if (m_pAdminServices && m_pAdminServices->RunLogInDialog(chosenPath, chosenOperator, chosenRoot, previousNo,
                                                             previousName, previousPassword)) {
        path = chosenPath;
        operatorNo = chosenOperator;
        rootFolder = chosenRoot;
    } else if (!relogin) {
        return FALSE;
    }

    // 6. The chosen file, for real.
    if (!file.Open(path, operatorNo, TRUE, m_strDataExtension)) {
        if (relogin) ExitProgram(0);
        return FALSE;
    }
    CDaoDatabase* db = file.GetDatabase();

    // 7-8. Database password, operator passwords.
    UpgradeDatabasePassword(db);
    if (m_pAdminServices) m_pAdminServices->ProtectOperatorPasswords(db);

    // 9-10. Kept and remembered settings, rights.
    file.m_strRootFolder = rootFolder;
    file.m_nFileDialogMode = fileDialogMode;
    file.m_nListStyle = listStyle;
    file.ReadRights();
    file.SaveLoginSettings(file.GetFilePath(), file.GetOperatorNo(), m_strInternalName, m_strEditionLabel, rootFolder,
                           fileDialogMode, listStyle);

    // 11-12. Operation log, title.
    m_logTask.BeginWork(previousOperator);
    RecomposeFrameTitle();

    // 13. Business months.
    if (QueryLong(db, "Select Count(*) From SysCsTab Where CS=4 And Len(RTrim(CsVal))=8") != 13 && m_pAdminServices)
        m_pAdminServices->ResetBusinessMonths(db, file.GetYear());

    // 14. Version rows.
    WriteVersionRows(db);

    // 15. The module tab bar's place.
    CRect client;
    if (GetFrameClientRect(client)) {
        CString stored;
        if (m_paramDatabase.IsOpen()) {
            CSysCsTabRecord row;
            if (CSysCsTabRecord().Select(1201, -1, row, &m_paramDatabase) == 1) stored = row.CsVal;
        }
        CSize size;
        UINT dock = kLeftDockBar;
        ModuleBarPlacement(stored, client, size, dock);
        PlaceModuleTabBar(size, dock);
    }

    // 16-18. Modules, tab bar, scheduled backup.
    ForEachDataType([&](CQxDataType* p) {
        p->UpgradeDatabase(db);
        p->LoadPaneStyle();
        p->RefreshPane();
    });
    ShowModuleTabBar();
    CheckOpenDocuments(relogin && file.GetFilePath() == previousPath);
    file.AutoBackup();
    return TRUE;
}

namespace {

// The open documents of every template, gathered first: closing one changes the lists.
std::vector<CDocument*> OpenDocuments(const CQxWinApp& app) {
    std::vector<CDocument*> documents;
    for (int i = 0; i < app.GetDocTemplateCount(); ++i)
        for (CDocument* doc : app.GetDocTemplateAt(i)->GetDocuments()) documents.push_back(doc);
    return documents;
}

}  // namespace

BOOL CQxWinApp::SaveModifiedDocuments() {
    for (CDocument* doc : OpenDocuments(*this))
        if (!doc->SaveModified()) return FALSE;
    return TRUE;
}

void CQxWinApp::CheckOpenDocuments(BOOL bSameFile) {
    for (CDocument* doc : OpenDocuments(*this)) {
        auto* bound = dynamic_cast<IOperatorBoundDocument*>(doc);
        if (bSameFile && (!bound || bound->MayOperatorOpen())) {
            if (bound) bound->OnOperatorChanged();
            continue;
        }
        doc->OnCloseDocument();
    }
}

CString CQxWinApp::StoredOperatorPassword(const CString& operatorNo) {
    CDaoDatabase* db = m_yearFile.GetDatabase();
    if (operatorNo.IsEmpty() || !db->IsOpen()) return CString();
    try {
        return QueryText(db, "SELECT RTrim(Psd) FROM Opr Where RTrim(OPNO)=" + SqlQuote(operatorNo));
    } catch (CDaoException&) {
        return CString();
    }
}

void CQxWinApp::WriteVersionRows(CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    CSysCsTabRecord table(pDatabase);
    CSysCsTabRecord row;
    table.Delete(9133, 1);
    row.Set(9133, 1, "0", FormatString("%-4d%d", GetDataVersion(), GetBuildNumber()));
    table.Insert(row, pDatabase, 0);
    const CString product = m_strProductName + "（" + m_strFullVersion + "版）";
    CSysCsTabRecord stored;
    if (table.Select(9133, 2, stored) != 1 || stored.CsVal.CompareNoCase(product) != 0) {
        table.Delete(9133, 2);
        row.Set(9133, 2, CString(), product);
        table.Insert(row, pDatabase, 0);
    }
    transaction.Commit();
}

void CQxWinApp::ModuleBarPlacement(const CString& stored, const CRect& client, CSize& size, UINT& nDockBarId) {
    int width = kDefaultBarWidth;
    int height = kDefaultBarHeight;
    int dock = static_cast<int>(kLeftDockBar);
    if (!stored.IsEmpty()) std::sscanf(stored, "%d%d%d", &width, &height, &dock);
    const int w = client.Width();
    const int h = client.Height();
    const bool inside = width >= w / 6 && width < 5 * w / 6 && height >= h / 6 && height < 5 * h / 6;
    if (!inside) {
        width = kDefaultBarWidth;
        height = kDefaultBarHeight;
    }
    size = CSize(width, height);
    nDockBarId = static_cast<UINT>(dock) & kDockBarBits;
}
