#pragma once
// CTotalsCache: what the fourth grid layer keeps of its total rows between
// drawing passes, so that a paint, a page down or a printed page does not add
// up the whole body again.
//
// Design notes:
//  1. Sums are made exactly as a pass over the rows would make them: starting
//     from 0.0, one AccumulateRow per row, in row order. A range that starts
//     at row 0 (the screen's totals, the running totals of a printout) resumes
//     from the sums kept after every kCheckpointRows rows; any other range (a
//     printed page's own sum) is added up from its first row.
//  2. The cache follows the document's change record (CQxDoc design note 8):
//     Sync drops the checkpoints that lie after the lowest changed row and
//     every kept total line; a different document or column count drops all.
//  3. The checkpoints hold nothing but the sums, so an AccumulateRow of a
//     module view must depend only on its row and the sums it is given.
//  4. Total lines are kept per key (the two row ranges and the number of
//     lines computed), at most kMaxKeptLines of them.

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
    static constexpr int kCheckpointRows = 1024;
    static constexpr std::size_t kMaxKeptLines = 256;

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

    // Brings the cache in line with the document's body (note 2).
    void Sync(const CQxDoc& doc, int columns);
    // Takes the document's changes since the last Sync as already seen: the
    // caller changed nothing that the cache holds (a row it added and removed again).
    void Absorb(const CQxDoc& doc);
    void Reset();

    // The sums of rows [first, end) (note 1); sums get `columns` values.
    void Sum(int first, int end, CDoubleArray& sums, const Accumulate& add);

    const Lines* FindLines(const Key& key) const;
    void KeepLines(const Key& key, const Lines& lines);

    // Checkpoints held now (for tests of what a change keeps).
    int GetCheckpointCount() const { return static_cast<int>(m_checkpoints.size()); }

private:
    const CQxDoc* m_pDoc = nullptr;
    int m_nRevision = 0;
    int m_nColumns = -1;
    // m_checkpoints[k]: the sums after rows [0, k x kCheckpointRows); [0] is all zeros.
    std::vector<std::vector<double>> m_checkpoints;
    std::map<Key, Lines> m_lines;
};
