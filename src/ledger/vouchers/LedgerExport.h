#pragma once
// CLedgerExport: the general ledger's part of the standard interface export:
// the description of its files for GSSM.TXT, and the files themselves.
//
//  1. ExportData writes DZZB.txt, KJKM.txt, the XM<n>.txt files, JZPZ.txt
//     and KMYE.txt in that order into the folder; a file that cannot be
//     created shows its message and the export goes on with the next one.
//  2. The description and the item files name only the item groups that
//     some item account (OP 'a') uses; without any there is neither an item
//     section nor an XM file.

#include "platform/base/String.h"

class CDaoDatabase;

class CLedgerExport {
public:
    // What the header file DZZB.txt tells of the year file besides its books.
    struct Owner {
        CString entityName;
        CString versionText;
        int year = 0;
    };

    static CString GetExportFormat(CDaoDatabase* pDatabase);
    static void ExportData(const CString& folder, const Owner& owner, CDaoDatabase* pDatabase);
    static void ExportHeaderFile(const CString& folder, const Owner& owner, CDaoDatabase* pDatabase);
};
