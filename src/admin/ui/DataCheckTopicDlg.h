#pragma once
// CDataCheckTopicDlg: one topic of the data-relation check, new or changed
// (template 798): its number, topic and formula. OK stores it through
// CDataCheckTopics (a changed topic replaces its old row in one transaction)
// and closes; a number in use or texts too long for their columns keep the
// dialog open with the message, nothing written. A change replaces only the
// topic as the dialog read it: one another workstation changed or deleted
// meanwhile is left as it is, the user is told so and the dialog ends
// cancelled and stale (IsStale), so that the list reads its rows again.

#include "core/db/SysCsTabRecord.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDataCheckTopicDlg : public CQxEditDlg {
public:
    // nMode 1 new, 0 modify the topic nNumber.
    CDataCheckTopicDlg(int nMode, LONG nNumber, CWnd* pParent = nullptr);

    CQxEdit m_numberEdit;
    CQxEdit m_topicEdit;
    CQxEdit m_formulaEdit;
    CString m_strNumber;
    CString m_strTopic;
    CString m_strFormula;
    int m_nMode;
    LONG m_nNumber;  // the number opened with; after OK the number stored
    // Whether the dialog ended because its topic had changed meanwhile.
    BOOL IsStale() const { return m_bStale; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    CSysCsTabRecord m_shown;  // the topic as read when the dialog opened (modify)
    BOOL m_bStale = FALSE;
};
