#include "docframe/ui/grid/TotalsCache.h"

#include <algorithm>

#include "docframe/ui/document/QxDoc.h"

void CTotalsCache::Reset() {
    m_pDoc = nullptr;
    m_nRevision = 0;
    m_nColumns = -1;
    m_checkpoints.clear();
    m_lines.clear();
}

void CTotalsCache::Sync(const CQxDoc& doc, int columns) {
    if (m_pDoc != &doc || m_nColumns != columns) {
        Reset();
        m_pDoc = &doc;
        m_nColumns = columns;
        m_nRevision = doc.GetBodyRevision();
        return;
    }
    const int lowest = doc.FirstRowChangedSince(m_nRevision);
    m_nRevision = doc.GetBodyRevision();
    if (lowest == CQxDoc::kNoRowChanged) return;
    // Checkpoint k covers rows below k x kCheckpointRows: it stays while all of them are below the change.
    const std::size_t keep = static_cast<std::size_t>(lowest / kCheckpointRows) + 1;
    if (m_checkpoints.size() > keep) m_checkpoints.resize(keep);
    m_lines.clear();
}

void CTotalsCache::Absorb(const CQxDoc& doc) {
    if (m_pDoc == &doc) m_nRevision = doc.GetBodyRevision();
}

void CTotalsCache::Sum(int first, int end, CDoubleArray& sums, const Accumulate& add) {
    const int columns = std::max(0, m_nColumns);
    sums.SetSize(columns);
    for (int i = 0; i < columns; ++i) sums[i] = 0.0;
    if (end <= first) return;
    if (first > 0) {
        for (int r = first; r < end; ++r) add(r, sums);
        return;
    }
    if (m_checkpoints.empty()) m_checkpoints.emplace_back(static_cast<std::size_t>(columns), 0.0);
    const std::size_t k = std::min(static_cast<std::size_t>(end / kCheckpointRows), m_checkpoints.size() - 1);
    const std::vector<double>& from = m_checkpoints[k];
    sums.SetSize(static_cast<INT_PTR>(from.size()));
    for (std::size_t i = 0; i < from.size(); ++i) sums[static_cast<INT_PTR>(i)] = from[i];
    for (int r = static_cast<int>(k) * kCheckpointRows; r < end; ++r) {
        add(r, sums);
        const int done = r + 1;
        if (done % kCheckpointRows == 0 && static_cast<std::size_t>(done / kCheckpointRows) == m_checkpoints.size())
            m_checkpoints.emplace_back(sums.begin(), sums.end());
    }
}

const CTotalsCache::Lines* CTotalsCache::FindLines(const Key& key) const {
    const auto it = m_lines.find(key);
    return it == m_lines.end() ? nullptr : &it->second;
}

void CTotalsCache::KeepLines(const Key& key, const Lines& lines) {
    if (m_lines.size() >= kMaxKeptLines) m_lines.clear();
    m_lines[key] = lines;
}
