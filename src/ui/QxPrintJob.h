#pragma once
// A print job for objects that are not views: the same protocol as a view's
// printing (prepare, begin, prepare the device context and print each page,
// end), run by Print. By itself it prints the print fields of a pre-printed
// form on a paper of the job's size; the list job derives from it.
//
// All lengths handed to a job are in 0.1 mm; device coordinates are printer
// pixels from the top-left corner of the printable area.
//
//  1. Print (57608 prints directly, without the print dialog) never returns a
//     result: cancel ends silently, a device context or document that cannot
//     start shows "无法启动打印作业。".
//  2. The pages are printed by the framework's print loop (PrintLoop.h): the
//     main window disabled meanwhile, the page range clamped, OnEndPrinting
//     always run once OnBeginPrinting ran, a failed page aborting the document.
//  3. The printer, its setting and margins are the application's
//     (CQxPrinterSettings::Current()); the print dialog's choice of printer
//     becomes the application's.

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/PrintLoop.h"
#include "ui/QxPrintField.h"

class CDC;
class CDaoDatabase;
class CQxPrinterSettings;

using CQxPrintFieldArray = CArray<CQxPrintField, const CQxPrintField&>;

class CQxPrintJob : public vx::win::PrintLoop {
public:
    CQxPrintJob();
    ~CQxPrintJob() override;
    CQxPrintJob(const CQxPrintJob&) = delete;
    CQxPrintJob& operator=(const CQxPrintJob&) = delete;

    // The whole print run; 57608 (ID_FILE_PRINT_DIRECT) skips the print dialog.
    virtual void Print(UINT nCommand);
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual BOOL DoPreparePrinting(CPrintInfo* pInfo);
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // The paper row (group, 0): "width length"; without it the job keeps its size.
    void LoadPaperSize(int nGroup, CDaoDatabase* pDatabase);
    void SavePaperSize(int nGroup, CDaoDatabase* pDatabase);
    // Appends the fields of the group (CsN 1 and above) in CsN order; the array's count.
    static int LoadFields(int nGroup, CQxPrintFieldArray& fields, CDaoDatabase* pDatabase);
    // Prints one field on the device context.
    static void PrintField(CDC* pDC, const CQxPrintField& field);
    // Device units of one 0.1 mm across (or, with bVertical, down) the printable
    // area, from its resolution; 0 for a device without a size.
    static double DeviceUnitsPerTenthMm(CDC* pDC, BOOL bVertical);

    // The name the document gets: the main window's caption, at most 31 bytes.
    static CString DocumentName();

    int m_nPaperWidth = 2100;
    int m_nPaperLength = 2970;
    CQxPrintFieldArray m_Fields;

protected:
    CQxPrinterSettings& Printer() const;
};
