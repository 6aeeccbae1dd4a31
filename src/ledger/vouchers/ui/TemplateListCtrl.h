#pragma once
// CTemplateListCtrl: the entry templates of the year file, one row each
// (number, name, fetch flag), in the entry template dialog (control 1013).
//
//  1. The rows are the records of m_records, in number order; Reload reads
//     them again from the file.
//  2. Commands: new needs the edit right; open one selected row and the edit
//     right or choose mode; modify the edit right and one selected row; delete
//     the edit right and a selection; copy a selection; paste the edit right
//     and format 524 on the clipboard; cut never. Every operation checks its
//     rule itself, whichever way it was reached.
//  3. Open chooses the row in choose mode (the dialog's OK) and modifies it
//     otherwise. New runs the header editor again after every template it
//     added, until it is cancelled, each new template selected in turn.
//  4. Delete takes each selected template with its lines, in one transaction,
//     and only while it is stored as the row shows it (DeleteShownTemplate):
//     a template changed or deleted since the rows were read is left and named
//     after the transaction; the rows are read again. One log entry names the
//     templates deleted, when there are any. Paste copies the templates, with their lines, from another year
//     file in one transaction (a number the file has is skipped); a paste
//     from this file is refused.

#include "ledger/vouchers/EntryTemplate.h"
#include "ledger/vouchers/ui/TemplateListBase.h"

class CTemplateListCtrl : public CTemplateListBase {
public:
    CTemplateListCtrl() : CTemplateListBase(1) {}

    static constexpr UINT kClipboardFormat = 524;

    // Reads the templates again and shows them.
    void Reload();
    // The row of the number (the first when it is missing), made visible, selected and focused.
    void SelectNumber(const CString& number);
    // The selected template when exactly one is selected; nullptr otherwise.
    const CEntryTemplate* GetSingleSelected();

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;

    BOOL m_bChoose = FALSE;
    CEntryTemplate m_current;
    CEntryTemplateArray m_records;
};
