#pragma once
// CChDjCore: the business document without its window: the document kind, the
// header being edited and the header as last loaded or saved, the checks of
// the date and the header, the grid rows turned into stock-ledger lines, the
// change test and the replacing save. The document in the window layer binds
// its head fields and grid to it and shows what it answers.
//
//  1. The grid is read by field code (column code modulo 100); a column that
//     is not shown reads as absent. Each row has three extra cells after the
//     shown ones: the composed goods name, the cost unit price and the cost
//     amount.
//  2. A problem row is a non-empty row that cannot become a line; its row
//     number is reported. Besides rows the checks refuse (bad warehouse or
//     goods, amounts against the quantity) a row whose numbers are not finite,
//     and a discount of 100 with no gross amount to derive, are problem rows:
//     no line ever carries an infinite or undefined amount.
//  3. Save is one transaction from the removal of the stored version and its
//     voucher to the new header, its lines and the re-created voucher: it is
//     stored whole or the file stays as it was. Every check that decides the
//     write (the operate right, the running number, the removal's conditions,
//     the voucher's removal and re-creation, the costed month) is made inside
//     it, and a refusal comes back as the message to show after it.
//  4. A save with no line left is refused when rows were left out as problem
//     rows: saving never deletes a document whose rows merely failed their
//     checks. A row that holds anything (a code, a text, a price) but no
//     quantity and no amount is never taken for an empty row, and a row with
//     a quantity or an amount but no warehouse (no target warehouse of a
//     move) or no goods code is never left out unseen: each is a problem
//     row, reported apart with the empty column so that the save refuses it
//     naming the row and the column. A new document without a line is
//     refused, never "saved" as nothing; a stored document emptied of every
//     row is removed by its save, which then answers kDeleted and leaves the
//     document counted as not stored. While the document has a ledger
//     voucher (the ledger present) the emptied save is refused: the voucher
//     goes first, by the document list's deletion.
//  5. A running number is six digits and not 000000; an empty or zero number
//     would make the lines look like opening rows of the stock ledger.
//  6. Before anything else of a save, every number of the grid (quantity,
//     price, discount, gross amount, amount, tax, the extra numbers and the
//     hidden cost price and amount) reads as a number ("1e15", "nan" do not:
//     no text is read as 0) and is finite and below 1e13 in magnitude, so
//     that the statements' fixed decimals store it exactly, and every text
//     fits its column in code page 936; else the save is refused naming the
//     row and the column, and nothing is written. Save itself checks the
//     lines and the header it is given the same way before its transaction.
//  7. A save never replaces or deletes what its page did not load: inside
//     the transaction a stored document's header and lines as the file holds
//     them now are compared with those the page loaded (m_loaded,
//     m_loadedLines; FirstChangedRow). When another workstation changed,
//     deleted, or deleted and stored again under the number, the save is
//     refused naming the document, and nothing is written; a document no
//     longer in the file is never answered kDeleted. A new page never
//     replaces a document stored meanwhile under its number: the number
//     taken refuses it. The refusal names another workstation only when one
//     may have made the change: when no other connection has committed to
//     the file since the page read it (the file's data version as the page's
//     read began, NoteReading), the change was this workstation's own, and
//     the refusal says so. After a save the page holds what the file holds:
//     the header read again under the save's lock, the lines as the insert
//     wrote them (InsertP3Rows hands them back), which a read would give back.
//  8. A page follows what this workstation changed elsewhere (another window
//     of the document saved, the document list deleted the document or
//     made or deleted its voucher) only while it still holds what that change
//     started from: its loaded header and lines become those the change left,
//     the header fields the user has not edited follow too, and its voucher
//     references are the file's. A page that held something else (another
//     workstation changed the document first) does not follow, and its next
//     save is refused as invariant 7 says. A page whose document the change
//     deleted keeps its rows as a document not stored.
//  9. A re-save that removed the document's voucher without making it again
//     (documents and vouchers not processed together) says so after the
//     save (RemovedVoucherNotice), and its log names the voucher.
// 10. A refusal says what happened. A stored document whose month has been
//     costed since the page read it (the costing wrote its cost prices into
//     an issue's lines; a purchase may no longer leave the month) is refused
//     naming the month's cost sheet before anything is compared, as a page
//     opened again would be read-only (CostedMonthRefusal); a header insert
//     refused in a costed month says so, and one refused for its number says
//     that alone. A page overtaken only by its voucher, made or deleted
//     since (header and lines otherwise as loaded), is told which voucher
//     and where it was made or deleted.

#include "core/util/LongArray.h"
#include "core/util/StringArrayEx.h"
#include "inventory/documents/GdDirRecord.h"
#include "inventory/documents/P3Record.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "platform/base/Array.h"
#include "platform/base/StringArray.h"

#include <cstdint>
#include <vector>

class CDaoDatabase;

// A change this workstation made to a stored document outside a page of it
// (invariant 8): the document as the change found it under its lock (header
// and CP3Digest of its lines) and as it left it.
struct CChDjOwnChange {
    int kind = 0;
    CGdDirRecord before;
    std::uint64_t beforeLines = 0;
    bool stored = true;  // the document is still stored afterwards
    CGdDirRecord after;
    const CP3Array* afterLines = nullptr;  // null: the lines stayed as they were
};

// The rows of a document grid as the lines are read from it (invariant 1).
struct CChDjGrid {
    static constexpr int kCodes = 100;
    const CArray<CStringArrayEx, const CStringArrayEx&>* rows = nullptr;
    int column[kCodes];  // display column of each field code, -1 when not shown
    int nColCount = 0;   // the extra cells start here
    CStringArray captions;  // each display column's caption, for messages

    CChDjGrid() {
        for (int& c : column) c = -1;
    }
    int RowCount() const { return rows ? static_cast<int>(rows->GetSize()) : 0; }
    bool Has(int code) const { return code >= 0 && code < kCodes && column[code] >= 0; }
    // The cell of the field code, empty when the column is absent.
    CString Cell(int row, int code) const;
    // Extra cell 0..2.
    CString Extra(int row, int index) const;
    // The caption of the field code's column as shown, for messages.
    CString Caption(int code) const;
    // Whether a shown cell of the row holds a text, or a number other than 0.
    bool HoldsAnything(int row) const;
};

class CChDjCore {
public:
    // The outcome of Save.
    enum SaveResult { kSaved, kDeleted, kRefused };

    CChDjCore() = default;
    void Bind(int kind, CDaoDatabase* pDatabase) {
        m_nKind = kind;
        m_pDatabase = pDatabase;
    }
    int Kind() const { return m_nKind; }
    CDaoDatabase* Database() const { return m_pDatabase; }

    // 1..12 the business month of a yyyymmdd date, 0 before the year, 13 after it.
    static int GetBusinessMonth(const CString& date, CDaoDatabase* pDatabase);
    // The date's refusal, empty when it is acceptable; normalises PT and sets PTT.
    CString CheckDocumentDate();
    // The header's refusal (date, running number, counterparty), empty when acceptable.
    CString ValidateHeader();
    // The operate right of the kind: "0724" for purchases up to "0729".
    CString OperateRight() const;
    // The default summary: from the counterparty text for kinds 0..3, empty for the others.
    CString DefaultSummary(const CString& counterparty) const;

    // A cell a row needs and leaves empty: the row and the field code (the
    // quantity, the warehouse, a move's target warehouse, the goods code).
    struct EmptyCell {
        int row;
        int code;
    };
    using EmptyCells = std::vector<EmptyCell>;
    // The lines of the grid; the number of problem rows, their row numbers in
    // problemRows when given, and among them in emptyCells the rows that hold
    // something but leave a cell they need empty (invariant 4).
    // defaultWarehouse serves when the warehouse column is hidden.
    int CollectLines(const CChDjGrid& grid, const CString& counterparty, const CString& defaultWarehouse,
                     CP3Array& lines, CLongArray* problemRows = nullptr, EmptyCells* emptyCells = nullptr) const;
    // The refusal of the empty cells, column by column in the order met:
    // "第1、3行“数量”栏为空，第2行“存货代码”栏为空，不能存盘！".
    static CString EmptyCellRefusal(const CChDjGrid& grid, const EmptyCells& cells);
    // The question asked before documents are deleted, naming what goes ("单据", "单据000003").
    static CString DeletionQuestion(const CString& object);
    // The document as messages name it: "单据000003".
    static CString DocumentName(const CString& number);
    // Whether the header carries a ledger voucher (accounting or cost voucher, a sale's income voucher).
    static bool HasVoucher(const CGdDirRecord& header);
    // The refusal of an emptied save while the document has its voucher (invariant 4).
    static CString VoucherFirstRefusal(const CGdDirRecord& header);
    // Invariant 10: "3月的出库成本计算表已生成，不能再操作该月的单据，本单没有存盘！" ("删除" when deleting).
    static CString CostedMonthRefusal(const CString& month, bool deleting);

    // Invariant 6: the refusal naming the first cell of the grid that cannot
    // be stored (a number not finite or too large to be stored exactly, a
    // text in a number column that reads as no number, a text wider than its
    // column or with bytes outside code page 936), empty when there is none.
    static CString FindUnstorableCell(const CChDjGrid& grid);
    // The same for lines given to Save (a move's row gives two lines) and for
    // the header's texts, named by m_headerItemNames.
    static CString FindUnstorableLine(int kind, const CP3Array& lines);
    CString FindUnstorableHeader(const CGdDirRecord& header) const;
    static constexpr int kLineTextWidth = 50;  // P3 MRY, mc0..mc4 and GDDIR NT0..NT9

    // Whether the collected lines (with their problem count) differ from what is stored.
    bool DiffersFromStored(const CP3Array& lines, int problems);

    // The stored document of the number with its lines, as a page loads it:
    // current and loaded header, loaded lines, stored. False without one.
    bool Load(const CString& number);
    // Invariant 7: called before a page reads the stored document it loads.
    void NoteReading();

    // The replacing save (invariant 3) of the collected lines; the message of a
    // refusal; removedVoucher gets the voucher the save removed and re-created.
    // Without lines a stored document is deleted and a new one refused
    // (invariant 4); a page another workstation overtook is refused (invariant 7).
    SaveResult Save(const CP3Array& lines, CString& message, CVoucherHeader* removedVoucher = nullptr);
    // The message of a refused removal of the stored version.
    static CString RemovalMessage(int kind);
    // Invariant 9: "单据000003存盘时已删除其03月0001号记账凭证，请在“存货单据目录”中重新生成凭证！".
    static CString RemovedVoucherNotice(const CString& number, const CVoucherHeader& voucher);
    // The log's note of such a save: "操作 000003，删除03月0001号凭证".
    static CString RemovedVoucherLogNote(const CString& number, const CVoucherHeader& voucher);

    // Invariant 8. A change that replaced or deleted the document: true when the page followed it.
    bool FollowOwnChange(const CChDjOwnChange& change);
    // Invariant 8 for voucher (month, number), made for the document (its empty
    // references now name it) or deleted (the references to it blanked): the
    // file is read; true when the page followed.
    bool FollowVoucherReferences(const CString& month, const CString& number, bool made);
    // The header as the voucher store leaves it once the voucher is deleted: every reference to it blank.
    static void BlankVoucherReferences(CGdDirRecord& header, const CString& month, const CString& number);
    // Whether the file holds the page's loaded lines under its loaded number (read one at a time).
    bool StoredLinesAreLoaded() const;

    // "第3、5行" for rows 2 and 4.
    static CString RowNames(const CLongArray& rows);

    CGdDirRecord m_current;  // the header being edited
    CGdDirRecord m_loaded;   // as last loaded, started or saved
    CP3Array m_loadedLines;  // the stored lines as last loaded or saved
    bool m_bStored = false;  // loaded from or saved to the file
    std::vector<CString> m_headerItemNames;  // the header's extra items as the document names them

private:
    // Invariant 7, read under the save's lock: the refusal when the file no
    // longer holds what the page loaded, empty when it does (invariant 10 for a
    // voucher made or deleted).
    CString StaleRefusal(bool deleting) const;
    // Invariant 10: what a header that differs from the loaded one only in its
    // voucher references says happened, as "单据000003在本单读出之后已由<who>生成记账凭证（03月0001号）";
    // empty when something else differs.
    CString VoucherChange(const CGdDirRecord& stored, const CString& who) const;
    // The header fields the user left as loaded take those of `after`; the voucher references always.
    void MergeHeader(const CGdDirRecord& after);

    int m_nKind = 0;
    CDaoDatabase* m_pDatabase = nullptr;
    CP3Array m_storedLines;  // the lines a save's insert hands back, until its commit
    // Invariant 7: the connection and the file's data version when the page's read began (-1: none).
    unsigned long long m_readConnection = 0;
    long long m_readVersion = -1;
};
