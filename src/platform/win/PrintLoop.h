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
//  6. While a PrintBatch lives, the runs in its scope make one print job: the
//     first run starts the document and hands its device context to the batch
//     instead of ending it; each later run is given that device context before
//     its preparation (JoinRun), so that it neither asks for a printer or file
//     again nor starts another document, and adds its pages after those before
//     it. The batch ends the document when it dies. A run that does not print
//     gives the device context back (LeaveRun) and the pages printed so far
//     stay one document; a page that fails aborts the whole job and the later
//     runs of the batch print nothing.

#include <memory>

#include "platform/base/String.h"

class CDC;
class CPrintInfo;

namespace vx {
class PrinterDeviceContext;
}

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

// One print job over several print runs (invariant 6). Only the outermost of
// nested batches counts.
class PrintBatch {
public:
    PrintBatch();
    ~PrintBatch();
    PrintBatch(const PrintBatch&) = delete;
    PrintBatch& operator=(const PrintBatch&) = delete;

    // Before a run's preparation: the open job's device context goes into the
    // run's print dialog. FALSE when the run must not go ahead because the
    // batch's job was aborted; TRUE otherwise (also outside a batch).
    static BOOL JoinRun(CPrintInfo& info);
    // A run that ends without printing: the job's device context comes back.
    static void LeaveRun(CPrintInfo& info);
private:
    friend class PrintLoop;
    static PrintBatch* Current();
    // The job's device context after a run that printed into it.
    void Keep(std::unique_ptr<vx::PrinterDeviceContext> dc);
    // A failed page: the document is aborted and no later run joins.
    void Abort();

    bool m_active = false;
    bool m_aborted = false;
    std::unique_ptr<vx::PrinterDeviceContext> m_dc;
};

// A name of at most 31 bytes for a print document, never ending in half a character.
CString PrintDocumentName(const CString& name);

}  // namespace vx::win
