/*
 * Keeps per-row column values and block sums in step with a document and turns row ranges into
 * total texts. Sync comes first: it fixes the document and columns, cuts off rows from the first
 * wholesale change and queues single changed rows. Sum then works off that queue, takes rows not
 * yet kept through the caller's callback and subtracts two prefix sums. Finished lines are stored
 * separately through FindLines and KeepLines, and Sync drops them when the body has changed.
 */
#include "docframe/ui/grid/TotalsCache.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "docframe/ui/document/QxDoc.h"

namespace {

constexpr long long kMicrosPerUnit = 1000000;
// Below this magnitude a double is fine enough that the product with a
// million rounds to the millionths of its shortest decimal text.
constexpr double kDirectMicrosLimit = 1e9;
// Magnitudes beyond this are held at it (no amount comes near).
constexpr double kMicrosHeldLimit = 1e24;

}  // namespace

CTotalsCache::Micros CTotalsCache::ToMicros(double value) {
    if (!std::isfinite(value) || value == 0) return 0;
    const double magnitude = std::fabs(value);
    if (magnitude < kDirectMicrosLimit) return static_cast<Micros>(std::llround(value * 1e6));
    // The shortest text that reads back as the value, read as a decimal.
    char buf[64];
    // Holding the magnitude at 1e24 bounds the digits, so the text fits the buffer and the
    // millionths, about 1e30, fit the 128-bit integer.
    const auto written = std::to_chars(buf, buf + sizeof buf, std::min(magnitude, kMicrosHeldLimit),
                                       std::chars_format::fixed);
    Micros units = 0;
    int decimals = -1;  // -1 before the point
    bool roundUp = false;
    for (const char* p = buf; p < written.ptr; ++p) {
        if (*p == '.') {
            decimals = 0;
            continue;
        }
        if (decimals >= 6) {
            // The seventh decimal alone decides the rounding and later ones are skipped:
            // 1234567890.1234567 becomes 1234567890123457 millionths.
            if (decimals == 6) roundUp = *p >= '5';
            ++decimals;
            continue;
        }
        units = units * 10 + (*p - '0');
        if (decimals >= 0) ++decimals;
    }
    // Pads a short fraction to six places: 1500000000.25 has two decimals, so four zeros follow. A
    // text without a point gets all six.
    for (int d = std::max(decimals, 0); d < 6; ++d) units *= 10;
    if (roundUp) ++units;
    return value < 0 ? -units : units;
}

CString CTotalsCache::MicrosText(Micros value) {
    if (value == 0) return CString();
    const bool negative = value < 0;
    Micros magnitude = negative ? -value : value;
    char digits[48];
    int n = 0;
    // At least seven digits are produced, so a zero stands before the point: 50000 gives "0.05",
    // and -1500000 gives "-1.5".
    for (; magnitude > 0 || n < 7; magnitude /= 10) digits[n++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    // digits[0..5] are the decimals, lowest first.
    int lowest = 0;
    while (lowest < 6 && digits[lowest] == '0') ++lowest;
    std::string text;
    if (negative) text += '-';
    for (int i = n - 1; i >= 6; --i) text += digits[i];
    if (lowest < 6) {
        text += '.';
        for (int i = 5; i >= lowest; --i) text += digits[i];
    }
    return CString(text);
}

void CTotalsCache::Reset() {
    // A null document matches no later Sync, which therefore starts afresh.
    m_pDoc = nullptr;
    m_nRevision = 0;
    m_nColumns = -1;
    m_summed.clear();
    m_nKept = 0;
    m_values.clear();
    m_blocks.clear();
    m_pending.clear();
    m_lines.clear();
}

void CTotalsCache::Sync(const CQxDoc& doc, int columns, const std::vector<int>& summed) {
    if (m_pDoc != &doc || m_nColumns != columns || m_summed != summed) {
        Reset();
        m_pDoc = &doc;
        m_nColumns = columns;
        m_summed = summed;
        m_nRevision = doc.GetBodyRevision();
        return;
    }
    std::vector<int> changed;
    const int from = doc.ChangesSince(m_nRevision, changed);
    m_nRevision = doc.GetBodyRevision();
    if (from == CQxDoc::kNoRowChanged && changed.empty()) return;
    m_lines.clear();
    // Cutting comes before queueing because it lowers m_nKept. With 3000 rows kept, a cut at 2000
    // and single changes in 5 and 2500, only 5 is queued; Extend takes 2500 anew.
    if (from < m_nKept) Truncate(from);
    for (const int row : changed)
        if (row < m_nKept) m_pending.push_back(row);
}

void CTotalsCache::Absorb(const CQxDoc& doc) {
    // Only the revision moves on; kept values, queued rows and lines stay. Another document is
    // ignored.
    if (m_pDoc == &doc) m_nRevision = doc.GetBodyRevision();
}

void CTotalsCache::TakeRow(int row, const Accumulate& add, double* out) {
    const int columns = std::max(0, m_nColumns);
    m_scratch.SetSize(columns);
    // The scratch sums are shared between calls, so they are zeroed or the previous row's amounts
    // would leak into this one.
    for (int i = 0; i < columns; ++i) m_scratch[i] = 0.0;
    add(row, m_scratch);
    for (std::size_t k = 0; k < m_summed.size(); ++k) {
        const int c = m_summed[k];
        out[k] = c >= 0 && c < m_scratch.GetSize() ? m_scratch[c] : 0.0;
    }
}

void CTotalsCache::Extend(int end, const Accumulate& add) {
    const std::size_t width = m_summed.size();
    if (end <= m_nKept) return;
    m_values.resize(static_cast<std::size_t>(end) * width);
    // Existing blocks keep their sums and new ones start at 0, so a partly filled last block
    // simply goes on growing.
    m_blocks.resize(static_cast<std::size_t>((end + kBlockRows - 1) / kBlockRows) * width, 0);
    for (int r = m_nKept; r < end; ++r) {
        double* values = m_values.data() + static_cast<std::size_t>(r) * width;
        TakeRow(r, add, values);
        Micros* block = m_blocks.data() + static_cast<std::size_t>(r / kBlockRows) * width;
        for (std::size_t k = 0; k < width; ++k) block[k] += ToMicros(values[k]);
    }
    m_nKept = end;
}

void CTotalsCache::Truncate(int rows) {
    const std::size_t width = m_summed.size();
    rows = std::clamp(rows, 0, m_nKept);
    m_nKept = rows;
    m_values.resize(static_cast<std::size_t>(rows) * width);
    const int blocks = (rows + kBlockRows - 1) / kBlockRows;
    m_blocks.resize(static_cast<std::size_t>(blocks) * width);
    // Cutting to 1500 rows leaves two blocks, and the second is added up again from rows 1024 to
    // 1499. A multiple of kBlockRows needs no such repair.
    if (rows % kBlockRows != 0) {
        // The last block keeps only its rows below `rows`.
        Micros* block = m_blocks.data() + static_cast<std::size_t>(blocks - 1) * width;
        std::fill(block, block + width, 0);
        for (int r = (blocks - 1) * kBlockRows; r < rows; ++r)
            for (std::size_t k = 0; k < width; ++k) block[k] += ToMicros(m_values[static_cast<std::size_t>(r) * width + k]);
    }
    // Queued rows beyond the cut must go, since Retake would index past the shortened values.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), [rows](int r) { return r >= rows; }),
                    m_pending.end());
}

void CTotalsCache::Retake(int row, const Accumulate& add) {
    const std::size_t width = m_summed.size();
    std::vector<double> now(width);
    TakeRow(row, add, now.data());
    double* kept = m_values.data() + static_cast<std::size_t>(row) * width;
    Micros* block = m_blocks.data() + static_cast<std::size_t>(row / kBlockRows) * width;
    for (std::size_t k = 0; k < width; ++k) {
        // The old value must be read before it is overwritten, as the block moves by the
        // difference.
        block[k] += ToMicros(now[k]) - ToMicros(kept[k]);
        kept[k] = now[k];
    }
}

void CTotalsCache::Prefix(int end, std::vector<Micros>& sums) const {
    const std::size_t width = m_summed.size();
    sums.assign(width, 0);
    end = std::clamp(end, 0, m_nKept);
    // When end equals m_nKept, the last block holds no rows beyond it and counts whole even if
    // partly filled. With 1500 rows kept, end 1500 adds two blocks; end 1400 adds one block and
    // rows 1024 to 1399.
    const int whole = end == m_nKept ? (end + kBlockRows - 1) / kBlockRows : end / kBlockRows;
    for (int b = 0; b < whole; ++b)
        for (std::size_t k = 0; k < width; ++k) sums[k] += m_blocks[static_cast<std::size_t>(b) * width + k];
    for (int r = whole * kBlockRows; r < end; ++r)
        for (std::size_t k = 0; k < width; ++k) sums[k] += ToMicros(m_values[static_cast<std::size_t>(r) * width + k]);
}

void CTotalsCache::Sum(int first, int end, CStringArray& texts, const Accumulate& add) {
    const int columns = std::max(0, m_nColumns);
    texts.RemoveAll();
    texts.SetSize(columns);
    if (end <= first) return;
    // Several Syncs may queue the same row before a Sum; removing duplicates calls the callback
    // once for it.
    std::sort(m_pending.begin(), m_pending.end());
    m_pending.erase(std::unique(m_pending.begin(), m_pending.end()), m_pending.end());
    for (const int row : m_pending) Retake(row, add);
    m_pending.clear();
    // Rows are kept without gaps from 0, so rows below first are taken too if they are missing.
    Extend(end, add);
    std::vector<Micros> sums, below;
    Prefix(end, sums);
    if (first > 0) {
        Prefix(first, below);
        for (std::size_t k = 0; k < sums.size(); ++k) sums[k] -= below[k];
    }
    for (std::size_t k = 0; k < m_summed.size(); ++k)
        if (m_summed[k] >= 0 && m_summed[k] < columns) texts[m_summed[k]] = MicrosText(sums[k]);
}

// The pointer refers into the map, so it must not be used after a Sync, Reset or KeepLines that
// clears the lines.
const CTotalsCache::Lines* CTotalsCache::FindLines(const Key& key) const {
    const auto it = m_lines.find(key);
    return it == m_lines.end() ? nullptr : &it->second;
}

void CTotalsCache::KeepLines(const Key& key, const Lines& lines) {
    // A full store is emptied whole before the new entry goes in, even when the key is already
    // there.
    if (m_lines.size() >= kMaxKeptLines) m_lines.clear();
    m_lines[key] = lines;
}
