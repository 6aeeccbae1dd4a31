#pragma once
// Prints a list as a ruled table: on every page the title band, the head
// lines, a grid with the caption row and the page's rows, and the foot lines,
// laid out by the list's print settings (CQxListPrintSet) read from the list's
// own database. Page numbers go into head and foot lines as %0 (this page) and
// %1 (the page count).
//
//  1. The rows per page N are computed once, from the 0.1 mm settings, when the
//     print is prepared; the page count and every page's grid use that N, so
//     no row is skipped and no empty page is added.
//  2. OnBeginPrinting turns every length into device pixels once for the whole
//     run (less the printer's left and top unprintable margins); the job must
//     not be prepared again afterwards.
//  3. The table width is shared among the columns in proportion to the list's
//     column widths; when those add up to 0 every column gets an equal share.
//  4. Not even one body row on the page: "纸张长度太小！", nothing printed.
//
// Before Print(57607) the caller sets the print key and the default title
// (CQxListCtrl::GetPrintKeyOrParent), the list, and opens m_Database on the
// list's database.

#include "platform/base/StringArray.h"
#include "platform/dao/DaoDatabase.h"
#include "ui/QxListPrintSet.h"
#include "ui/QxPrintJob.h"

class CListCtrl;

class CQxListPrintJob : public CQxPrintJob {
public:
    CQxListPrintJob();
    ~CQxListPrintJob() override;

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // Loads the settings and reads the list's columns, head and foot lines.
    void ReadColumns();
    // Appends the parts of the text between CR LF pairs (the last one even when empty).
    static void SplitLines(const CString& text, CStringArray& lines);
    // %0 becomes the page, %1 the page count; any other % is dropped.
    static CString ExpandPageNumbers(const CString& text, int nPage, int nPages);

    // The rows on one page (after preparing), and the pages.
    int GetRowsPerPage() const { return m_nRowsPerPage; }
    int GetPageCount() const { return m_nPageCount; }

    CQxListPrintSet m_Set;
    CArray<int, int> m_Widths;
    CArray<int, int> m_Aligns;
    CStringArray m_Captions;
    CStringArray m_HeadLines;
    CStringArray m_FootLines;
    CListCtrl* m_pList = nullptr;
    CDaoDatabase m_Database;

private:
    int m_nRowsPerPage = 0;
    int m_nPageCount = 1;
};
