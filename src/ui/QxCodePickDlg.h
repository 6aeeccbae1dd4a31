#pragma once
// The base of the dialogs that browse a hierarchy of codes (101, 101-01,
// 101-01-003, levels joined by "-") one level at a time, like folders: the
// account directory and the inventory catalogue. The dialog's current code is
// the level whose children its list (CQxCodePickList) shows; at the end it
// holds the code the user picked.
//
//  1. Modes: 0 only browses (open enters a code that has sub-codes), 1 picks
//     only lowest-level codes, 2 or more pick any code.
//  2. The caller sets m_strCode before DoModal: an existing code opens its
//     level with it selected (in mode 1 a code with sub-codes opens its own
//     children with row 0 selected); an empty or unknown code opens the top
//     level with row 0 selected.
//  3. OK (and Enter on it) opens the selected row; the dialog ends only by a
//     pick (CloseWithOK), by Cancel or by a subclass.
//  4. The subclass implements the hooks against its own table; the base never
//     touches a table itself.
//  5. Delete hands each chosen row's code and shown name to CanDelete inside
//     one transaction of the list's database (CQxCodePickList invariant 3).

#include "platform/base/Array.h"
#include "platform/base/StringArray.h"
#include "ui/QxCodePickList.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CQxCodePickDlg : public CQxDlg {
public:
    CQxCodePickDlg(UINT nIDTemplate, UINT nListID, CDaoDatabase* pDatabase, int nMode, CWnd* pParentWnd = nullptr);

    // ---- hooks, in slot order ----
    // FALSE refuses the command (or says the dialog carried it out itself).
    virtual BOOL IsCommandEnabled(UINT nID);
    virtual void SetupColumns();
    // Clears and refills the list with the rows of the current code's level.
    virtual void GetRowTexts();
    virtual void AddMenuItems(CMenu* pPopup);
    virtual BOOL IsCommandAllowed(UINT nID);
    virtual void GetIcons(CUIntArray& icons);
    virtual int GetColumnFormat(int nColumn);
    virtual UINT GetClipboardFormat();
    // Ends the dialog with IDOK (the standard OK handling, without CanCloseOK).
    virtual void CloseWithOK();
    virtual BOOL CodeExists(const CString& code);
    virtual BOOL IsCodeUsed(const CString& code);
    // TRUE for a lowest-level code (it exists and has no sub-codes).
    virtual BOOL IsLeafCode(const CString& code);
    // TRUE when the code has sub-codes and may be entered as a level.
    virtual BOOL CanOpenCode(const CString& code);
    virtual CString GetParentCode(const CString& code);
    // Runs the editing dialog: in the selected code (empty when none), out the new or
    // changed code; TRUE when something was saved.
    virtual BOOL OnNewOrModify(CString& code, BOOL bNew);
    // Whether the row the list shows with the code and name may be deleted, asked
    // inside the deletion's transaction: a row another workstation changed or
    // deleted since the list was filled is refused, as is one in use; each
    // refusal is told after the transaction (ShowAfterTransaction).
    virtual BOOL CanDelete(const CString& code, const CString& shownName);
    virtual void DeleteCodes(const CString& code);
    // Not called by the base; for the subclass's own use.
    virtual int LoadCodeRecords(int nValue, CStringArray& codes);
    // Copies (cut FALSE) or moves the code with its sub-codes from the source database to
    // the new code; TRUE on success.
    virtual BOOL MoveOrCopyCodes(CDaoDatabase* pSource, const CString& oldCode, const CString& newCode, BOOL bCut);
    // When TRUE a cut code may not be pasted onto or below itself.
    virtual BOOL ChecksCutTarget();
    virtual BOOL CopyCodes(BOOL bCut);
    virtual int ReadCodes(CStringArray& codes, BOOL* pbCut);
    virtual void InitControls();
    virtual void AfterInit();

    // Goes one level back, selecting the code it came from (nothing at the top level).
    void GoBack();

    int m_nTemplateID;
    int m_nListID;
    CQxCodePickList m_list;
    CDaoDatabase* m_pDatabase;
    int m_nMode;
    CString m_strCode;
    CString m_strSeparator = "-";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
