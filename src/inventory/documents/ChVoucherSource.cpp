/*
 * Loads the documents of one kind from GdDir and their lines from P3 into compact arrays, so that
 * one reading can later be compared with another. Read gives each requested number a Doc in the
 * order of the numbers, chains that document's rows through next, and packs the texts into one
 * byte buffer. Docs and rows refer to the buffer by offsets, so GetHeader and GetLine must unpack
 * the texts in the order Read packed them. Same compares documents of two sources without
 * unpacking anything.
 */
#include "inventory/documents/ChVoucherSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/SqlText.h"

namespace {

std::string_view View(const CString& text) { return text.str(); }

// A text into the buffer: its length in one byte (below 255) or 255 and four bytes, then its bytes.
void Put(std::string& buffer, std::string_view text) {
    // A length of exactly 255 takes the long form too, because that byte value is the mark: 254
    // bytes of text occupy 255 in the buffer, 255 occupy 260.
    if (text.size() < 255) {
        buffer.push_back(static_cast<char>(text.size()));
    } else {
        const uint32_t n = static_cast<uint32_t>(text.size());
        buffer.push_back('\xff');
        buffer.append(reinterpret_cast<const char*>(&n), sizeof n);
    }
    buffer.append(text);
}

// The text at p, p moved past it.
std::string_view Take(const char*& p) {
    // Without the unsigned cast, a length byte of 128 or more would turn negative where char is
    // signed.
    size_t n = static_cast<unsigned char>(*p++);
    if (n == 255) {
        uint32_t m;
        // The four length bytes can lie at any offset, so they are copied out rather than read
        // through a cast pointer.
        std::memcpy(&m, p, sizeof m);
        p += sizeof m;
        n = m;
    }
    const std::string_view text(p, n);
    p += n;
    return text;
}

// Absorbs rounding noise in doubles while a difference of one cent still counts; a NaN is near
// nothing, itself included.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

}  // namespace

// Takes the half-open range [from, to); an empty range would give "In ()", which the loop in Read
// never asks for.
CString CChVoucherSource::InList(const CStringArray& numbers, INT_PTR from, INT_PTR to) {
    CString in = " In (";
    for (INT_PTR i = from; i < to; ++i) in += (i > from ? "," : "") + SqlQuote(numbers[i]);
    return in + ")";
}

void CChVoucherSource::Read(int kind, const CStringArray& numbers, CDaoDatabase* pDatabase) {
    const INT_PTR count = numbers.GetSize();
    m_docs.assign(static_cast<size_t>(count), Doc());
    m_rows.clear();
    m_text.clear();
    // A batch in strictly rising order (the list's own) finds a number where the last one
    // ended or by halving its chunk; any other through a table of first places (invariant 4).
    bool rising = true;
    // Equal neighbours also end the rising case, since halving could not tell which of two
    // duplicates comes first.
    for (INT_PTR i = 1; i < count && rising; ++i) rising = View(numbers[i - 1]) < View(numbers[i]);
    std::unordered_map<std::string_view, INT_PTR> firstAt;
    // emplace keeps the first place of a repeated number: with A, B, A the rows go to place 0, and
    // place 2 stays not found and without lines. The keys are views into numbers, which must not
    // change during the call.
    if (!rising)
        for (INT_PTR i = 0; i < count; ++i) firstAt.emplace(View(numbers[i]), i);
    // The place of the number within [from, to), -1 when it has none there.
    auto find = [&](std::string_view number, INT_PTR from, INT_PTR to, INT_PTR hint) -> INT_PTR {
        if (!rising) {
            const auto it = firstAt.find(number);
            return it == firstAt.end() || it->second < from || it->second >= to ? -1 : it->second;
        }
        if (hint >= from && hint < to && View(numbers[hint]) == number) return hint;
        INT_PTR lo = from, hi = to;
        while (lo < hi) {
            const INT_PTR mid = lo + (hi - lo) / 2;
            if (View(numbers[mid]) < number)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < to && View(numbers[lo]) == number ? lo : -1;
    };

    CString kindText;
    kindText.Format("%d", kind);
    const CString kindWhere = " Where Yw=" + SqlQuote(kindText) + " And GNo";
    CString number, text;
    for (INT_PTR from = 0; from < count; from += kChunk) {
        const INT_PTR to = std::min(count, from + kChunk);
        const CString in = InList(numbers, from, to);
        // Columns are read by position from each row as it lies (no bound fields).
        CDaoRecordset heads(pDatabase);
        // The column order is the contract with GetHeader: GNo is packed first, then columns 1 to
        // 6. No order is requested, so the hint may miss and find then falls back to halving.
        heads.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select GNo,PTT,TT,Cer,STT,SCer,FNo From GdDir" + kindWhere + in,
                   dbForwardOnly);
        INT_PTR hint = from;
        for (; !heads.IsEOF(); heads.MoveNext()) {
            heads.ReadText(0, number);
            const INT_PTR d = find(View(number), from, to, hint);
            // Drops a row whose number equals no requested one byte for byte, and any further row
            // of a document already read.
            if (d < 0 || m_docs[static_cast<size_t>(d)].found) continue;
            hint = d + 1;
            Doc& doc = m_docs[static_cast<size_t>(d)];
            doc.found = true;
            doc.text = static_cast<uint32_t>(m_text.size());
            Put(m_text, View(number));
            for (int i = 1; i < 7; ++i) {
                heads.ReadText(i, text);
                Put(m_text, View(text));
            }
            // A document's texts lie in one unbroken stretch, which lets Same compare them as a
            // single block.
            doc.textEnd = static_cast<uint32_t>(m_text.size());
        }
        heads.Close();
        CDaoRecordset rows(pDatabase);
        rows.Open(AFX_DAO_USE_DEFAULT_TYPE,
                  "Select F,My,Mys,Tax,GNo,CNo,KNo,MRY,FNO From P3" + kindWhere + in + " Order By GNo,RN",
                  dbForwardOnly);
        INT_PTR d = -1;
        bool started = false;
        CString current;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            rows.ReadText(4, number);
            // The started flag is needed because current begins empty, so a first row with an
            // empty number would otherwise pass as already looked up.
            if (!started || number != current) {
                started = true;
                current = number;
                d = find(View(current), from, to, d < 0 ? from : d + 1);
            }
            if (d < 0) continue;
            Row row;
            row.F = rows.ReadLong(0);
            row.next = kNoLine;
            row.MY = rows.ReadDouble(1);
            row.MYS = rows.ReadDouble(2);
            row.TAX = rows.ReadDouble(3);
            row.text = static_cast<uint32_t>(m_text.size());
            for (int i = 5; i < 9; ++i) {
                rows.ReadText(i, text);
                Put(m_text, View(text));
            }
            row.textEnd = static_cast<uint32_t>(m_text.size());
            const uint32_t at = static_cast<uint32_t>(m_rows.size());
            m_rows.push_back(row);
            Doc& doc = m_docs[static_cast<size_t>(d)];
            // Appends the row to its document's chain, keeping the query's order even if rows of
            // two documents alternate. With lines stored at 4 and 7, first is 4, row 4 points to 7
            // and last is 7.
            if (doc.last == kNoLine)
                doc.first = at;
            else
                m_rows[doc.last].next = at;
            doc.last = at;
            ++doc.lines;
        }
        rows.Close();
    }
}

void CChVoucherSource::GetHeader(size_t d, Header& header) const {
    const Doc& doc = m_docs[d];
    CString* fields[] = {&header.GNO, &header.PTT, &header.TT, &header.CER, &header.STT, &header.SCER, &header.FNO};
    // The fields are emptied because the caller may pass a header still filled from another
    // document.
    if (!doc.found) {
        for (CString* field : fields) field->Empty();
        return;
    }
    const char* p = m_text.data() + doc.text;
    for (CString* field : fields) field->str().assign(Take(p));
}

void CChVoucherSource::GetLine(uint32_t line, Line& out) const {
    const Row& row = m_rows[line];
    out.F = row.F;
    out.MY = row.MY;
    out.MYS = row.MYS;
    out.TAX = row.TAX;
    const char* p = m_text.data() + row.text;
    for (CString* field : {&out.CNO, &out.KNO, &out.MRY, &out.FNO}) field->str().assign(Take(p));
}

bool CChVoucherSource::Same(size_t d, const CChVoucherSource& other, size_t e) const {
    const Doc& a = m_docs[d];
    const Doc& b = other.m_docs[e];
    // The length prefixes keep field borders apart in the byte comparison: "ab","c" never equals
    // "a","bc". Equal line counts also ensure that j stays valid as long as i does in the loop
    // below.
    if (a.found != b.found || a.lines != b.lines || Texts(a.text, a.textEnd) != other.Texts(b.text, b.textEnd))
        return false;
    // Lines are compared by position in the chain, so the same lines in another order count as a
    // change.
    for (uint32_t i = a.first, j = b.first; i != kNoLine; i = m_rows[i].next, j = other.m_rows[j].next) {
        const Row& x = m_rows[i];
        const Row& y = other.m_rows[j];
        if (x.F != y.F || !Near(x.MY, y.MY) || !Near(x.MYS, y.MYS) || !Near(x.TAX, y.TAX) ||
            Texts(x.text, x.textEnd) != other.Texts(y.text, y.textEnd))
            return false;
    }
    return true;
}
