#pragma once
// CQxPrintFormat: the print format of one grid document template, stored in the
// year file's tables QXPAGESET (page values), QXFONT (the four region fonts)
// and FIELDWIDTH (column widths). This part holds the creation of those tables
// for a new year file; every column is LONG but the template keys (CHAR(20))
// and the font face (CHAR(60)); no table has an index or key. Engine errors
// reach the caller as CDaoException.

class CDaoDatabase;

class CQxPrintFormat {
public:
    // Creates QXPAGESET, then FIELDWIDTH.
    static void CreatePageTables(CDaoDatabase* pDatabase);
    // Creates QXFONT.
    static void CreateFontTable(CDaoDatabase* pDatabase);
};
