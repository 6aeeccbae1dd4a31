#pragma once
// The print run after its preparation, as the document/view framework runs it
// for a view and the print jobs run it for themselves: the steps are the
// virtual operations of whoever prints.
//
//  1. Run starts only with a device context in the print info's print dialog;
//     a missing one, or a document that cannot start, shows
//     "无法启动打印作业。" and ends the run (OnEndPrinting still runs once
//     OnBeginPrinting ran). With print to file chosen, the file is asked
//     first; cancelling it ends the run silently.
//  2. From the start of the document on, the main window is disabled; it is
//     enabled again on every way out.
//  3. The pages run from the from-page to the to-page, each clamped to the
//     minimum and maximum page, backwards when to < from; a to-page of 0xFFFF
//     (length unknown) runs until OnPrepareDC clears m_bContinuePrinting.
//     Each page: OnPrepareDC, m_bContinuePrinting checked (FALSE stops the
//     run, which still ends normally), m_rectDraw set to the printable page in
//     device units, StartPage, OnPrepareDC again, OnPrint, EndPage.
//  4. A failed start or end of page, or ContinuePrinting answering FALSE after
//     a page, aborts the document instead of ending it.
//  5. The device context is deleted at the end of the run.

#include "platform/base/String.h"

class CDC;
class CPrintInfo;

namespace vx::win {

class PrintLoop {
public:
    virtual ~PrintLoop() = default;

    // Prints the pages of a prepared run under the document name (at most 31 bytes kept).
    void Run(CPrintInfo& info, const CString& docName);

protected:
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) = 0;
    // Asked after every page: handles pending window messages and answers whether to go on.
    virtual BOOL ContinuePrinting();
};

// A name of at most 31 bytes for a print document, never ending in half a character.
CString PrintDocumentName(const CString& name);

}  // namespace vx::win
