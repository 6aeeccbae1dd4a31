#pragma once
// CQxMDBBak: the backup set of a database — one binary file that holds every
// user table of the database, each with a summary of its columns and all its
// rows, behind a header naming the data file, the product, the accounting
// year, the entity, the operator and the moment of the backup. The backup
// dialog, the scheduled backup, the template structure files and the report
// exchange files all exchange sets in exactly this layout, so the restore
// reads what Backup writes.
//
// Layout (archive encoding: int 4 bytes little-endian, double IEEE 754 binary64
// little-endian, text a length prefix — one byte below 255, 0xFF and 16 bits
// below 65534, 0xFF 0xFFFF and 32 bits beyond — then its GBK bytes):
//   H1 text  signature "/" current identification code (SYSTAB.AN)
//   H2 text  database name (the file's full path)
//   H3 int   product code
//   H4 int   year of the open year file
//   H5 text  entity name (SYSTAB.NA of the open year file)
//   H6 text  backer, "name(number)" of the logged-in operator
//   H7 text  time, "%Y年%m月%d日%H时%M分"
//   H8 int   T, the number of table records
//   T table records, each:
//   R1 text  "table(columns)": long columns, then double, then text columns,
//            each group in field order, joined by "," without blanks
//   R2 int   number of fields (L + D + X)
//   R3..R5   L, D, X
//   R6 int   N, the number of rows
//   R7       N rows: L ints, D doubles, X texts, in the order of R1
//
//  1. Fields 3 to 8 (product, year, entity, backer, time) describe the running
//     program and its open year file (CBackupSetFacts), whatever database is
//     bound; only the identification code and the tables come from the bound
//     database.
//  2. Tables are listed in the database's order, with SysTab, SysCsTab and
//     QxReportSQL moved to the front and written exactly so; system, hidden
//     and attached tables are left out. Integer and Long columns are long
//     columns, Double double columns, Text text columns; a table with a field
//     of any other type cannot be written.
//  3. Texts are written right-trimmed and without a final lone lead byte. A
//     NULL long travels as 1246576928 (0x4A4D4120), a NULL double as
//     -9.123e19, a NULL text as the empty text; a restore inserts the two
//     markers as NULL and the empty text as it is.
//  4. A set is written into a work file beside the target and renamed into
//     place only when it is whole: a failed backup leaves no partial set that
//     a restore could take for a backup (the target keeps what it held).
//  5. Reading trusts nothing in the file: every count and length is checked
//     against the bytes that remain before anything is read or allocated for
//     it, so any file ends in FALSE (after the framework's "非预期的文件格式。"
//     when it is malformed) or in the questions below.
//  6. A restore (modes 2 and 3) never executes text from the set: R1 must name
//     a table of the new file and as many distinct columns of it as the record
//     carries, and the statement is built from the file's own names; the
//     values are numbers written exactly (SqlDouble), NULL, or texts through
//     SqlQuote. A record whose R1 names anything else asks the continue
//     question once, naming the table and how many rows will be lost with it,
//     and its rows are skipped. Each table is inserted in one transaction,
//     which a continue question splits: the rows before it are committed, so
//     that no question is asked with a transaction open.
//  7. A restore rebuilds the database in a work file beside it ("<file>.vxrestore"):
//     the year tables (CBackupSetFacts::createYearTables), then the set's rows.
//     Only a whole rebuild replaces the file (DaoReplaceDatabaseFile) and the
//     bound database object is reopened on it; any failure before leaves the
//     file and the open database object as they were. Touched() tells whether
//     the file itself was replaced or closed. Where the rebuild is made and how
//     it takes the file's place are the two steps CreateRebuild and
//     ReplaceByRebuild; everything between them (reading, checking and
//     inserting the set, the integrity check) is the same whatever they do, so
//     a check of the reader can rebuild into a database in memory.
//  8. The bound database is borrowed, never owned; it is closed only for the
//     replacement of invariant 7.
//  9. Questions and messages go through the platform's message-box port
//     (vx::ShowMessageBox), so this class works without a window layer.
// 10. The engine's integrity check runs before a backup and on the rebuilt
//     file before it replaces the year file: a damaged file gives no set, and
//     a damaged rebuild replaces nothing (CheckDatabaseSound says so and how
//     to repair). The work file of invariant 7 is RestoreWorkFileOf's name; a
//     killed restore's leftover goes at the year file's next open.
// 11. No row is dropped unseen: every row that is not restored was asked
//     about (alone, or with its whole record as in invariant 6), and
//     GetLostRows() tells, table by table, how many rows the user went on
//     without, so that a caller never reports a restore with losses as whole.
// 12. A rebuild the caller refuses (CBackupSetFacts::refuseRebuild, e.g. a
//     year file without its administrator) replaces nothing: the refusal is
//     shown and the restore fails with the file as it was.

#include <vector>

#include "admin/backup/BackupSetFacts.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

class CArchive;
class CDaoDatabase;

class CQxMDBBak {
public:
    // Read modes of Restore.
    enum ReadMode { kSignatureOnly = 0, kHeaderOnly = 1, kRestore = 2, kRestoreAnySource = 3 };
    // The values a NULL long and a NULL double travel as (invariant 3).
    static constexpr int kNullLong = 1246576928;
    static constexpr double kNullDouble = -9.123e19;

    // Binds the database and records the header fields (invariant 1).
    CQxMDBBak(CDaoDatabase* pDatabase, const CBackupSetFacts& facts);
    virtual ~CQxMDBBak();
    CQxMDBBak(const CQxMDBBak&) = delete;
    CQxMDBBak& operator=(const CQxMDBBak&) = delete;

    // Writes the set of the bound database into a new file at the path; FALSE
    // after a message when the file cannot be made or writing fails.
    BOOL Backup(const CString& path);
    // Reads the set at the path in the read mode: 0 signature only, 1 the
    // header (same product and year), 2 a complete restore with every check
    // and question, 3 a complete restore without the product, year and table
    // count checks. A file of length 0 passes every mode untouched.
    BOOL Restore(const CString& path, int nMode);
    // TRUE once a restore closed or replaced the bound database's file.
    BOOL Touched() const { return m_bTouched; }
    // TRUE when the user kept the file at the identification-code question.
    BOOL CodeDeclined() const { return m_bCodeDeclined; }
    // The rows of a table record that the last restore did not bring back (invariant 11).
    struct LostRows {
        CString table;  // as the record names it
        int rows = 0;
    };
    const std::vector<LostRows>& GetLostRows() const { return m_lostRows; }
    CString GetEntityName() const { return m_strEntityName; }

    // Steps of Backup.
    // The tables to write (invariant 2).
    void ListTables(CStringArray& tables);
    // The header and every listed table; FALSE at the first table that fails.
    BOOL WriteSet(CArchive& ar);
    // One table record; FALSE (after its message) when the table cannot be written,
    // FALSE without a message when it does not exist.
    BOOL WriteTable(CArchive& ar, const CString& table);
    // Steps of Restore.
    BOOL ReadSet(int nMode, CArchive& ar);
    // One table record into the new database (invariant 6); FALSE when the user
    // stops at a failing record or row.
    BOOL RestoreTable(CArchive& ar, CDaoDatabase* pTarget);

    // The nine signature bytes of every set.
    static CString Signature();

    // Fields, in the order of the data model.
    CString m_strSignature;
    CString m_strReadIdentifier;
    CString m_strDatabaseName;
    int m_nProductCode = 0;
    int m_nYear = 0;
    CString m_strEntityName;
    CString m_strBacker;
    CString m_strTime;
    CString m_strCurrentCode;
    CString m_strSetCode;
    CDaoDatabase* m_pDatabase;

protected:
    // The first step of a rebuild (invariant 7): opens `rebuilt` on a new, empty database,
    // the work file `work` beside the bound file; FALSE when it cannot be made.
    virtual BOOL CreateRebuild(CDaoDatabase& rebuilt, const CString& work);
    // The last step: the whole, sound rebuild (still open) takes the bound file's place, and
    // the bound database is reopened on it; FALSE after a message when that fails.
    virtual BOOL ReplaceByRebuild(CDaoDatabase& rebuilt, const CString& work);

private:
    // Rebuilds the bound database from the table records that follow (invariant 7).
    BOOL RebuildDatabase(CArchive& ar, int nTables);
    // Counts rows of the table as lost (invariant 11).
    void NoteLost(const CString& table, int rows);

    CBackupSetFacts m_facts;
    BOOL m_bTouched = FALSE;
    BOOL m_bCodeDeclined = FALSE;
    std::vector<LostRows> m_lostRows;
};
