#pragma once
// CBbExchange: reports carried between units in a report data file — the
// rows of the exchange list, the export of chosen tables into an exchange
// database, and the plan and import of a received one into the year file.
// The exchange database is a year file of its own (made and written as a
// backup set by the dialog); here it is just a second open database. No Qt.
//
//  1. A row names a table by its source key ("3" a mother table, "3\5" child
//     5 of report 3) and carries its upload number: the place it takes at
//     the receiver, a report number or a report number, "\" and a child
//     number. An upload number is digits and "\" without an empty level, a
//     level beginning with 0 or a separator at either end; its report number
//     has at most nine digits and its child number fits the catalogue.
//  2. A mother goes only to a mother place, a child only to a child place
//     whose report exists at the receiver; every other row is passed over.
//  3. The plan lists (source, target) pairs in row order, then every missing
//     level above a child target as an empty child named "?" (source 0).
//  4. An import is one transaction on the year file: a failure leaves every
//     report of the receiver as it was. A target in a report that carries a
//     write password is written only when the password granted for it (asked
//     before the transaction) is the one the report holds when it is
//     written; otherwise that table is passed over.
//  5. Everything read from the exchange database is data from another firm:
//     numbers and texts reach SQL through the grid's writers (SqlQuote), and
//     a row that names nothing sound is passed over.
//  6. Nothing is passed over in silence: every row an export or import does
//     not carry (a table gone from the year file since it was listed, a
//     report beyond the grid limits, a row without a valid place, a report
//     missing from the file, a password not granted) comes back named with
//     its reason, for the dialog to say after the work. A missing level made
//     for a child is no row of the list and is named only through its child.

#include <map>
#include <vector>

#include "platform/base/String.h"
#include "report/designer/BbCatalogEntry.h"

class CDaoDatabase;

struct BbExchangeRow {
    CString uploadNo;
    CString sourceKey;
    CString name;
    BOOL valid = TRUE;  // import: the upload number names a valid place
};

struct BbExchangePair {
    CBbCatalogEntry source;
    CBbCatalogEntry target;
    CString table;  // how messages name the row ("(3\5)月报"); empty for a missing level
};

// A row an export or import did not carry, and why.
struct BbExchangeMiss {
    CString table;   // the row's source key and name, "(3\5)月报"
    CString reason;  // "已不存在"
};

// A report the import would change that carries a write password.
struct BbProtectedReport {
    int no = 0;
    CString name;
    CString password;
};

class CBbExchange {
public:
    static constexpr int kParamGroup = 9010;  // SysCsTab group of the exchange settings
    static constexpr int kUnitNameRow = 2;
    static constexpr const char* kExtension = "bbdata";

    static CString SourceKey(int no, const CString& childNo);
    // Note 1.
    static BOOL IsValidUploadNo(const CString& uploadNo);
    // Typed text as the list keeps it: blanks, line feeds, tabs and returns trimmed.
    static CString TrimUploadNo(const CString& typed);
    // Note 2, against the receiver's year file.
    static BOOL CheckTarget(const CString& sourceKey, const CString& uploadNo, CDaoDatabase* pYear);

    // The export row of a table of the year file; FALSE when the table (or
    // the mother of a child) has no catalogue row. A child shows its
    // mother's name.
    static BOOL MakeExportRow(int no, const CString& childNo, CDaoDatabase* pYear, BbExchangeRow& row);
    // Writes the rows' tables into the exchange database with the unit
    // name; upload numbers changed in the list are written back into the
    // year file's catalogue first. Returns the rows not written (note 6), in
    // list order. Engine errors reach the caller.
    static std::vector<BbExchangeMiss> Export(const std::vector<BbExchangeRow>& rows, const CString& unitName,
                                              CDaoDatabase* pYear, CDaoDatabase* pExchange);

    // The rows of a received file, each checked against the year file.
    static std::vector<BbExchangeRow> FileRows(CDaoDatabase* pExchange, CDaoDatabase* pYear);
    // The sending unit's name the file carries; empty without one.
    static CString FileUnitName(CDaoDatabase* pExchange);

    // The import plan (note 3), the catalogue the tree previews and the rows
    // passed over, in list order.
    static std::vector<BbExchangePair> BuildPlan(const std::vector<BbExchangeRow>& rows, const CString& unitName,
                                                 CDaoDatabase* pYear, CBbCatalogArray* preview = nullptr,
                                                 std::vector<BbExchangeMiss>* passed = nullptr);
    // The reports of the plan that carry a write password, once each.
    static std::vector<BbProtectedReport> ProtectedReports(const std::vector<BbExchangePair>& plan,
                                                           CDaoDatabase* pYear);
    // Note 4: the granted passwords by report number. Returns the tables
    // written, with the rows of the plan not written in *missed (note 6);
    // engine errors reach the caller after the rollback.
    static int Import(const std::vector<BbExchangePair>& plan, const std::map<int, CString>& granted,
                      CDaoDatabase* pExchange, CDaoDatabase* pYear, std::vector<BbExchangeMiss>* missed = nullptr);

    // The rows not carried, one a line: "\n    (3\5)月报：已不存在".
    static CString ListMisses(const std::vector<BbExchangeMiss>& misses);
};
