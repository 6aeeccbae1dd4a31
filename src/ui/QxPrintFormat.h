#pragma once
// The page set-up of one grid document template: paper, margins, line spacing,
// orientation, the fonts and colours of the four regions (0 title, 1 head,
// 2 body, 3 tail), frame and grid line colours and the column widths. Kept in
// the year file's tables QXPAGESET (one row), QXFONT (four rows) and FIELDWIDTH
// (one row per column) under the document type (nFlag) and the template key
// (sFieldMode, "0" for the default template). Lengths are in 0.1 mm.
//
//  1. The stored page row holds the paper in portrait form; with PageCopies 0
//     (landscape) width and length are exchanged on load and back on save, so
//     that in memory they are in printing orientation.
//  2. A format never saved takes the module's defaults (LoadDefaults asks the
//     application through the default-format source, DefaultPrintFormatPort.h)
//     and no column widths. A module gives its defaults as every format is
//     held in memory, in printing orientation: loaded unsaved, or written by
//     WriteDefaultPrintFormats and loaded, a default comes out the same.
//  3. Save replaces the format's rows in one transaction, key and face through
//     SqlQuote; engine errors reach the caller with nothing changed.
//  4. operator!= compares the nineteen values, the widths and all four fonts;
//     the key is not compared.

#include "platform/base/Array.h"
#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;

class CQxPrintFormat {
public:
    CQxPrintFormat();
    CQxPrintFormat(const CQxPrintFormat& other);
    CQxPrintFormat& operator=(const CQxPrintFormat& other);
    virtual ~CQxPrintFormat();

    bool operator!=(const CQxPrintFormat& other) const;
    bool operator==(const CQxPrintFormat& other) const { return !(*this != other); }

    // Replaces the widths; the count, or 0 (nothing changed) when it is below 1.
    template <class... Widths>
    int SetFieldWidths(int nCount, Widths... widths) {
        const int values[] = {0, static_cast<int>(widths)...};
        return SetFieldWidthArray(nCount, values + 1, static_cast<int>(sizeof...(widths)));
    }
    int SetFieldWidthArray(int nCount, const int* widths, int nGiven);

    // Every value at its default, then the module's defaults for the document type and key.
    void LoadDefaults(int nFlag, const CString& key);
    void Load(CDaoDatabase* pDatabase, int nFlag, const CString& key);
    void Save(CDaoDatabase* pDatabase, int nFlag, const CString& key) const;
    void LoadFieldWidths(CDaoDatabase* pDatabase, int nFlag, const CString& key);

    static void CreateFontTable(CDaoDatabase* pDatabase);
    static void CreatePageTables(CDaoDatabase* pDatabase);

    int AllPage = 1;
    int SelectPage = 0;
    int MaxPage = 5;
    int FromPage = 1;
    int ToPage = 1;
    int PageRow = 25;
    int PageWidth = 2100;
    int PageLength = 2970;
    int PageLeft = 200;
    int PageTop = 200;
    int PageRight = 200;
    int PageBottom = 200;
    int PageCopies = 1;
    COLORREF TopicColor = 0;
    COLORREF HeadColor = 0;
    COLORREF TextColor = 0;
    COLORREF TailColor = 0;
    COLORREF OutBox = 0;
    COLORREF FormLine = 0;
    LOGFONT m_Font[4];
    CString m_strFieldMode;
    CArray<int, int> m_Widths;

private:
    void ResetValues();
    // The nineteen page values in their order.
    void GetValues(long values[19]) const;
    void SetValues(const long values[19]);
};
