#pragma once
// CTemplateLineListCtrl: the lines of one entry template, one row each
// (number, summary, account, 借/贷, both formulas), in the entry template
// dialog (control 1014).
//
//  1. The rows are the lines of m_lines, in line-number order, of the template
//     m_strTemplate (none: no rows); Reload reads them again from the file.
//  2. Commands: new needs exactly one selected template and the edit right;
//     open and modify exactly one selected template, exactly one selected line
//     and the edit right; delete the edit right and a selection; paste the
//     edit right, a template shown and format 525 on the clipboard; the others
//     follow the base list. Every operation checks its rule itself, whichever
//     way it was reached. The context menu does not offer cut.
//  3. Copy puts "复制", this file's path, then the template number and the
//     selected line numbers on the clipboard (format 525). Paste copies those
//     lines into the template shown under their own numbers (a number it has
//     is skipped), from this or another year file, in one transaction.
//  4. Delete takes the selected lines in one transaction, each only while it is
//     stored as its row shows it (DeleteShownTemplateLine); a line changed or
//     deleted since the rows were read is left and named after the
//     transaction, and the rows are read again.

#include "ledger/vouchers/EntryTemplateLine.h"
#include "platform/base/String.h"
#include "ledger/vouchers/ui/TemplateListBase.h"

class CTemplateLineListCtrl : public CTemplateListBase {
public:
    CTemplateLineListCtrl() : CTemplateListBase(0) {}

    static constexpr UINT kClipboardFormat = 525;

    // Reads the lines of m_strTemplate again and shows them.
    void Reload();
    // The row of the line number (the first when it is missing), made visible, selected and focused.
    void SelectLine(const CString& line);

    int GetSelectedTexts(CStringArray& texts) override;
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;

    CString m_strTemplate;
    CEntryTemplateLine m_current;
    CEntryTemplateLineArray m_lines;

private:
    // Exactly one template is selected in the dialog's template list.
    BOOL OneTemplateSelected();
};
