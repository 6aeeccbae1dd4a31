#pragma once
// CBbSaveTableDlg: the table-number dialog (template 832 "文件保存") for a
// mother table and its child table, in five modes: 0 保存母表, 1 新增母、子表,
// 2 新增子表, 3 修改母表, 4 修改子表.
//
//  1. Modes 0 and 1 propose the next free report number; modes 1 and 2 the
//     next free child number under the given child number (its parent) and
//     the name "月" (mode 2: the greatest name among the siblings when there
//     are any). Modes 2 and 4 keep the mother fields, 0 and 3 the child fields
//     disabled.
//  2. On 确认 the fields are checked in order, each refusal an error box with
//     the focus on its field and the dialog open; modes 3 and 4 then rename
//     the catalogue entry (CBbCatalogEntry::Rename, one transaction) and close
//     only when it succeeds. Modes 0, 1 and 2 hand their entries back.

#include "report/designer/BbCatalogEntry.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CBbSaveTableDlg : public CQxDlg {
public:
    enum Mode { kSaveMother = 0, kNewMotherAndChild = 1, kNewChild = 2, kModifyMother = 3, kModifyChild = 4 };

    // Without a database the open year file's is used.
    CBbSaveTableDlg(int mode, int motherNo, const CString& childNo, CWnd* pParent = nullptr,
                    CDaoDatabase* pDatabase = nullptr);

    // The results: the mother entry (number, name, upload number) and the
    // child entry (mother number, child number, name, upload number).
    CBbCatalogEntry m_mother;
    CBbCatalogEntry m_child;

    CQxEdit m_edits[6];  // 1045 .. 1050
    CString m_texts[6];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    BOOL Refuse(const CString& message, int index);

    int m_nMode;
    int m_nMotherNo;
    CString m_strChildNo;
    CDaoDatabase* m_pDatabase;
};
