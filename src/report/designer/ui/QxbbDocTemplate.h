#pragma once
// CQxbbDocTemplate: the report module's document template (resource 304). It
// opens each report into a new frame, from the year file or from report
// files, or makes a new report; while a report window is open the main
// window's module tab bar, tool bar and status bar are hidden (the report
// frame has its own), and the last report to close brings them back.
// A report is opened (read, its passwords asked, a refusal said) before its
// frame is made: a failed open leaves no document, and no frame or menu of it
// ever shows.

#include "platform/base/String.h"
#include "platform/win/DocTemplate.h"

class CQxbbDoc;

class CQxbbDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CQxbbDocTemplate)
public:
    using CMultiDocTemplate::CMultiDocTemplate;

    // Opens (database mode with a report number of 0 or more, or file mode
    // with a path) or makes a new report; null when it failed or was refused.
    CQxbbDoc* OpenReport(LPCTSTR lpszPathName, BOOL bDatabase, int nNo, const CString& childNo, BOOL bReadOnly,
                         BOOL bMakeVisible);
    // The framework's opening of a file: a report file, read-write.
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
};
