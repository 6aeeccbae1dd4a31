#pragma once
// CStockHistory: the stock ledger rows of one warehouse and goods, read once
// and kept while the file does not change, so that issue costing and the
// stock check answer each line of a document (or each issue of a costing
// run) without reading the goods' whole history again.
//
// Design notes:
//  1. One read per warehouse and goods: the columns the costing rules need
//     (Yw, GNO, PT, F, Nu, My) of the rows whose CNO and KNO equal the codes,
//     ordered by PT, GNO and RN through index P33 (KNO, CNO, PT, GNO, RN, Yw,
//     F, Nu, My), which serves the condition and the order and holds the
//     columns read: the table's rows are never visited. The rows keep that order.
//  2. Running sums are kept beside the rows, from the first row on in row
//     order: of F*Nu and F*My over every row, over the receipts of the average
//     (opening rows, purchases, moves in, gains and losses), and of Nu and My
//     over the receipt layers (opening rows, purchases, moves in) and over the
//     issues (sales, transfers, uses, moves out). A question "up to a date,
//     without document kind/number" is a binary search for the date and the
//     sums less the rows of that document up to it.
//  3. Histories are kept per connection. One whose connection's change stamp
//     (DbConnection.h) is the one it was last found good under answers at
//     once. After any write of this process or a commit of another, a history
//     is checked before its next answer by the month marks of its goods and
//     warehouse (ChTables.h, note 6), one short read: the months whose mark
//     differs from the one read with the history are read again and put in
//     place of their rows, the others kept (months follow each other in the
//     history's order: the key is the date's first six digits). A history
//     with a row whose date does not start with six digits, or a file without
//     the marks, is read whole again after any change; a schema change drops
//     every history. So is one whose changed months hold nearly all its rows:
//     a statement of its own for a month costs about as much as reading
//     some thirty rows (kStatementRows, measured), so the months are read
//     again only while the rows the other months keep outweigh the
//     statements beyond the first (a year of 1,000 rows is read whole once
//     10 of its months changed, one of 10,000 or more once all 12 did). The marks and every row read after them
//     are read in one read transaction (DbConnection::ReadTransaction): a
//     history mended from rows of two states would count lines moved from
//     one month to another twice or not at all. In rollback-journal mode that
//     holds the file's read lock for those few statements only, and nothing
//     in between waits for the user. Histories read inside an open
//     transaction are answered but not kept, since a rollback would leave
//     the stamp as it was.
//  4. Texts compare as the file compares them: ASCII case and trailing blanks
//     ignored; a row with a null in a compared column is taken or left as the
//     statements' conditions would take or leave it.
//  5. Bounded: a few connections and a few thousand goods each; beyond that a
//     connection's histories are dropped and read again when asked.
//  6. The read takes each row's values straight from the engine's statement
//     (DbConnection::QueryEach: no row copied into a cursor and read back),
//     the six columns of note 1 only; the rows keep their texts in one buffer, and the
//     rows of each document are found through an open-addressed table of
//     their first rows, chained in row order. A read allocates a few arrays
//     and nothing per row, and what it keeps is small (about 110 bytes a row
//     in all): memory freshly taken from the system costs a page fault a page,
//     dearer than the read's own work.
//  7. For the same reason the arrays of the largest history dropped last (one
//     no caller still holds) are kept, emptied, for the next read: a history
//     read again after each write reuses the memory of the one it replaces.
//  8. Questions asked together (the lines of one document priced in one go, a
//     month's documents priced in a run) open a Batch on their connection:
//     the change stamp is read from the file at the first question of the
//     batch only, and the rest take it as long as the connection itself
//     changes nothing (DbConnection::OwnChangeStamp). A commit of another
//     workstation is thus seen by the first question of the next batch, never
//     later; one of this connection is seen at once. Without a batch every
//     question reads the stamp. Batches nest; a batch belongs to its thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/String.h"

class CDaoDatabase;

namespace vx::inventory {

class CStockHistory {
public:
    // What the rows up to a date, without one document's, add up to.
    struct Sums {
        long long count = 0;
        double quantity = 0;  // Sum(F*Nu)
        double amount = 0;    // Sum(F*My)
    };
    struct Layer {
        double quantity = 0;
        double amount = 0;
    };
    // A contiguous run of layer receipts (in row order) with their running sums.
    struct LayerView {
        const CStockHistory* history = nullptr;
        size_t end = 0;                    // receipt layers up to the date: [0, end)
        std::vector<size_t> excluded;      // indexes (into the layers) of the document's own, below end
        double issuedQuantity = 0;         // Sum(Nu) of the issues taken
        double issuedAmount = 0;           // Sum(My)
    };

    // Design note 8: while it lives, the questions on the connection share one change stamp.
    class Batch {
    public:
        explicit Batch(CDaoDatabase* pDatabase);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        const void* m_connection = nullptr;
    };

    // The history of the warehouse and goods in the file (design notes 1, 3, 8).
    static std::shared_ptr<const CStockHistory> Find(CDaoDatabase* pDatabase, const CString& warehouse,
                                                     const CString& goods);
    // Drops everything kept.
    static void Clear();
    // Test hook: called after each read of a goods' month marks, before any of its rows
    // are read (empty: none). Only tests set it.
    static void SetMarksReadHookForTest(std::function<void()> hook);
    // The rows the history's arrays have room for (design note 7).
    size_t HeldRows() const { return m_rows.capacity(); }

    // Every row up to date, without the rows of document kind/number (number empty: none left out).
    Sums OnHand(const CString& date, int kind, const CString& number) const;
    // The receipts of the average up to date, without the document's.
    Sums AverageReceipts(const CString& date, int kind, const CString& number) const;
    // The receipt layers and the issues up to date, without the document's.
    LayerView Layers(const CString& date, int kind, const CString& number) const;
    // Layer i (0-based, in row order) and the running sums of layers [0, i).
    const Layer& LayerAt(size_t i) const { return m_layers[i]; }
    const Layer& LayerSumBefore(size_t i) const { return m_layerSums[i]; }
    // The smallest i in [from, to) whose running quantity LayerSumBefore(i)
    // is at least value, and the largest at most value; to when there is none.
    size_t FirstSumAtLeast(size_t from, size_t to, double value) const;
    size_t LastSumAtMost(size_t from, size_t to, double value) const;

private:
    struct Row {
        // Its Yw, GNO and PT folded (trailing blanks cut, ASCII upper case), one
        // after another in m_texts from `text` on (design note 6).
        unsigned text = 0;
        unsigned short ywLength = 0, gnoLength = 0, ptLength = 0;
        bool ywNull = false, gnoNull = false;
        bool averageReceipt = false, layerReceipt = false, issue = false;
        int f = 0;
        double nu = 0, my = 0;
    };
    std::string_view Yw(const Row& r) const { return {m_texts.data() + r.text, r.ywLength}; }
    std::string_view Gno(const Row& r) const { return {m_texts.data() + r.text + r.ywLength, r.gnoLength}; }
    std::string_view Pt(const Row& r) const {
        return {m_texts.data() + r.text + r.ywLength + r.gnoLength, r.ptLength};
    }
    // Design note 3: a month's mark.
    struct MonthMark {
        std::string month;
        long long mark = 0;
        bool operator==(const MonthMark& o) const { return month == o.month && mark == o.mark; }
    };
    static std::vector<MonthMark> ReadMarks(CDaoDatabase* pDatabase, const CString& warehouse, const CString& goods);
    // Reads the history into h, emptied first (its arrays keep their room); `marks`, when
    // given, are the goods' marks read in the same state (the file keeps them).
    static void Read(CDaoDatabase* pDatabase, const CString& warehouse, const CString& goods, CStockHistory& h,
                     const std::vector<MonthMark>* marks = nullptr);
    // Makes h (emptied first) from `from`, the months whose marks differ from `marks` read
    // again; false, h left unmarked, when a changed mark is that of the other dates or
    // the whole history reads for less (design note 3).
    static bool Patch(CDaoDatabase* pDatabase, const CString& warehouse, const CString& goods,
                      const CStockHistory& from, const std::vector<MonthMark>& marks, CStockHistory& h);
    // The rows of the month (six digits) in the history kept by month.
    size_t RowsOfMonth(const std::string& month) const;
    // Appends the rows the costing's columns of the statement give, in its order.
    void ReadRows(CDaoDatabase* pDatabase, const CString& sql);
    // Appends a copy of row r of `from`.
    void CopyRow(const CStockHistory& from, const Row& r);
    // The running sums, the index of the documents and the search trees, from the rows.
    void Derive();
    void Empty();
    // Design note 6: the index of the documents' rows, and the slot of a document (folded texts).
    void IndexDocuments();
    size_t DocumentSlot(std::string_view yw, std::string_view gno) const;
    size_t RowsUpTo(const CString& date) const;
    // Whether the row is left out by "(Yw<>kind Or GNO<>number)".
    bool LeftOut(const Row& row, std::string_view kind, std::string_view number) const;
    // The rows below end that the document's exclusion leaves out, in order.
    std::vector<size_t> DocumentRows(size_t end, int kind, const CString& number) const;
    void BuildSearchTrees();

    std::vector<Row> m_rows;
    // Design note 3: the marks read before the rows; whether the file keeps them, and
    // whether every row's date starts with six digits (the months then follow each other).
    std::vector<MonthMark> m_marks;
    bool m_marked = false;
    bool m_byMonth = true;
    std::string m_texts;  // the rows' folded texts
    std::vector<Sums> m_all;        // running sums before row i, size rows+1
    std::vector<Sums> m_average;    // same, average receipts only
    std::vector<Layer> m_layers;    // the layer receipts in row order
    std::vector<size_t> m_layerRow; // the row of each layer
    std::vector<Layer> m_layerSums; // running sums before layer i, size layers+1
    std::vector<Layer> m_issueSums; // running sums of the issues before row i, size rows+1
    std::vector<size_t> m_layersBefore;  // layers before row i, size rows+1
    // Design note 6: slots (a power of two) hold 1 + the first row of a document, 0 when
    // free; m_nextOfDocument[i] is 1 + the next row of row i's document, 0 after its last.
    std::vector<unsigned> m_documentSlots;
    std::vector<unsigned> m_nextOfDocument;
    std::vector<size_t> m_nullRows;  // rows with a null Yw or GNO
    size_t m_size = 1;               // leaves of the search trees
    std::vector<double> m_max, m_min;  // over the running layer quantities
};

}  // namespace vx::inventory
