#pragma once
// CBbExchangeDlg: carries reports between units (template 794). Mode 0
// exports chosen tables of the open year file into a report data file
// ("bbdata", a backup set of a temporary year database); mode 1 opens such
// a file and imports its tables by their upload numbers. The dialog stays
// open after each run and closes with "&X.关闭".
//
//  1. The temporary database "BbDataMDB.bbdata" lives in a private
//     temporary folder of its own: during one export, or from the choice of
//     a file to import until the next choice or the end of the dialog.
//  2. The import asks the write password of every report it would change
//     that has one before it writes anything (dialog 835); a refused report
//     is passed over. Then it writes every table in one transaction
//     (CBbExchange::Import): a failure leaves the year file as it was and
//     is shown after the rollback.
//  3. Files, unit name and last paths are kept in the parameter rows of
//     group 9010 (0 export file, 1 import file, 2 unit name).
//  4. The final message says what was done: "数据载入完毕！" and "已成功地将
//     报表卸出到文件" only when every listed table went; otherwise it names
//     each table not carried with its reason and what became of the rest. An
//     export that carries no table writes no file.

#include "platform/dao/DaoDatabase.h"
#include "report/designer/ui/BbExChangeTree.h"
#include "report/designer/ui/BbExchangeList.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CBbExchangeDlg : public CQxDlg {
public:
    enum Mode { kExport = 0, kImport = 1 };

    CBbExchangeDlg(int mode, CDaoDatabase* pYear, CWnd* pParent = nullptr);
    ~CBbExchangeDlg() override;

    int m_nMode;
    CDaoDatabase* m_pYear;
    CDaoDatabase m_exchange;
    CString m_strFile;
    CString m_strUnit;
    CBbExChangeTree m_tree;
    CBbExchangeList m_list;
    CQxEdit m_unitEdit;

    // The file chooser (button 1096).
    void OnBrowse();
    // Opens the chosen file for import (restores it into the temporary database).
    BOOL OpenFileForImport();
    // Rebuilds the import preview from the list and the unit name.
    void RebuildPreview();
    // The catalogue of the year file, in export mode.
    void FillExportTree();
    CString TempDatabasePath() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnUnitChange();
    DECLARE_MESSAGE_MAP()

private:
    void Export();
    void Import();
    BOOL MakeTempDatabase();
    void RemoveTempDatabase();
    CString ParamValue(int row);
    void StoreParam(int row, const char* name, const CString& value);
    CString m_strTempFolder;
};
