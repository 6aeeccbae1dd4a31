#pragma once
// CTotalsCache: what the fourth grid layer keeps of its total rows between
// drawing passes, so that a paint, a page down, an edit or a printed page
// does not add up the whole body again.
//
// Design notes:
//  1. Each row's values are taken once, by one AccumulateRow on sums of 0.0,
//     and kept for the summed columns (the columns the view names; what a
//     row adds elsewhere is not kept). A total is the exact sum of the kept
//     values, each read as a whole number of millionths (the decimals of a
//     total line): amounts are decimal texts, and adding them as whole
//     numbers makes a total independent of the order of adding, so a total
//     updated by differences equals the total added up afresh, always.
//  2. The sums of every kBlockRows rows are kept beside the rows: the sum of
//     rows [0, end) adds the blocks below end and at most kBlockRows - 1 kept
//     rows; a range [first, end) is the difference of two such sums.
//  3. The cache follows the document's change record (CQxDoc design note 8):
//     a change of one row takes that row's values again and moves its block
//     by the difference; a change of the rows from r on drops the rows from r
//     on, which are taken again when a sum reaches them. A different
//     document, column count or set of summed columns drops everything.
//  4. An AccumulateRow of a module view must depend only on its row and add
//     into the sums it is given.
//  5. Total lines are kept per key (the two row ranges and the number of
//     lines computed), at most kMaxKeptLines of them; any change drops them.

#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "core/util/StringArrayEx.h"
#include "platform/base/Array.h"

class CQxDoc;

using CDoubleArray = CArray<double, double>;

class CTotalsCache {
public:
    static constexpr int kBlockRows = 1024;
    static constexpr std::size_t kMaxKeptLines = 256;
    // A total in millionths (note 1).
    using Micros = __int128;

    // Half-open row ranges of the two total lines and the number of lines computed.
    struct Key {
        int first0 = 0, end0 = 0, first1 = 0, end1 = 0, lines = 1;
        bool operator<(const Key& o) const {
            return std::tie(first0, end0, first1, end1, lines) < std::tie(o.first0, o.end0, o.first1, o.end1, o.lines);
        }
    };
    // The texts of the two total lines, as drawn by DrawTotalValues.
    struct Lines {
        CStringArrayEx texts[2];
    };
    using Accumulate = std::function<void(int row, CDoubleArray& sums)>;

    // Brings the cache in line with the document's body and the view's
    // columns: `columns` shown columns, of which `summed` are summed (note 3).
    void Sync(const CQxDoc& doc, int columns, const std::vector<int>& summed);
    // Takes the document's changes since the last Sync as already seen: the
    // caller changed nothing that the cache holds (a row it added and removed again).
    void Absorb(const CQxDoc& doc);
    void Reset();

    // The totals of rows [first, end) as the texts of a total line: one text
    // per shown column, a plain number with up to six decimals (empty for 0)
    // in a summed column, empty in the others. Rows not kept yet are taken
    // through `add` (note 1).
    void Sum(int first, int end, CStringArray& texts, const Accumulate& add);

    const Lines* FindLines(const Key& key) const;
    void KeepLines(const Key& key, const Lines& lines);

    // Rows whose values are kept now (for tests of what a change keeps).
    int GetKeptRowCount() const { return m_nKept; }

    // A value in millionths, rounded half away from zero, read from the
    // shortest decimal text of the double (note 1); 0 for a value that is not finite.
    static Micros ToMicros(double value);
    // Millionths as a plain number text: up to six decimals without trailing
    // zeros, no separators, empty for 0.
    static CString MicrosText(Micros value);

private:
    // Takes the values of rows from the kept ones up to `end`.
    void Extend(int end, const Accumulate& add);
    // Keeps the values of the first `rows` rows only.
    void Truncate(int rows);
    // Takes the values of a kept row again and moves its block by the difference.
    void Retake(int row, const Accumulate& add);
    // The values one row adds to the summed columns.
    void TakeRow(int row, const Accumulate& add, double* out);
    // The sums of rows [0, end) of the kept rows, per summed column.
    void Prefix(int end, std::vector<Micros>& sums) const;

    const CQxDoc* m_pDoc = nullptr;
    int m_nRevision = 0;
    int m_nColumns = -1;
    std::vector<int> m_summed;      // the summed columns, as display ordinals
    int m_nKept = 0;                // rows whose values are kept
    std::vector<double> m_values;   // m_nKept x m_summed.size(), row by row
    std::vector<Micros> m_blocks;   // per block of kBlockRows kept rows, per summed column
    std::vector<int> m_pending;     // kept rows changed alone, to take again
    CDoubleArray m_scratch;
    std::map<Key, Lines> m_lines;
};
