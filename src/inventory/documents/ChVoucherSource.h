#pragma once
// CChVoucherSource: the documents of a voucher batch as the voucher build
// reads them, kept compact: of each document the header's number, business
// month, accounting and income vouchers (month and number) and counterparty,
// and of each line its direction, amount, sales amount, tax, warehouse,
// goods, summary and counterparty. These are all the columns a voucher line
// is made of and all the build decides by; the write-back reads the batch
// again under the write lock and compares the two readings document by
// document (Same).
//
//  1. The batch is read in a few statements whatever its size: the numbers
//     in chunks of kChunk, one statement for the headers and one for the
//     lines of a chunk, forward only.
//  2. The texts are right-trimmed as a bound text field reads them, and kept
//     in one buffer (a length, then the bytes); numbers as read. A document
//     costs some 40 bytes and each line some 60, whatever the width of the
//     records (a header or line record with every column is over 1 KB).
//  3. A document's lines keep the order of their line numbers, whatever the
//     order in which the rows arrive.
//  4. A number given twice is read once, at its first place; the later
//     place stays not found.
//  5. Two readings of a document are the same when both found it or neither
//     did, their header texts are equal, they have as many lines, and line by
//     line the direction and texts are equal and each amount differs by less
//     than 1e-6 (the equality of two line records).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

class CDaoDatabase;

class CChVoucherSource {
public:
    // The batch is read and written in statements of this many documents.
    static constexpr INT_PTR kChunk = 500;
    static constexpr uint32_t kNoLine = UINT32_MAX;

    struct Header {
        CString GNO, PTT, TT, CER, STT, SCER, FNO;
    };
    struct Line {
        int F = 0;
        double MY = 0, MYS = 0, TAX = 0;
        CString CNO, KNO, MRY, FNO;
    };

    // The documents of the kind with the numbers, in the numbers' order (invariants 1, 4);
    // what was read before is dropped.
    void Read(int kind, const CStringArray& numbers, CDaoDatabase* pDatabase);

    size_t Size() const { return m_docs.size(); }
    bool Found(size_t d) const { return m_docs[d].found; }
    void GetHeader(size_t d, Header& header) const;
    long LineCount(size_t d) const { return static_cast<long>(m_docs[d].lines); }
    // The first line of document d, the line after `line`; kNoLine after the last.
    uint32_t FirstLine(size_t d) const { return m_docs[d].first; }
    uint32_t NextLine(uint32_t line) const { return m_rows[line].next; }
    void GetLine(uint32_t line, Line& out) const;

    // Invariant 5: document d here against document e of the other reading.
    bool Same(size_t d, const CChVoucherSource& other, size_t e) const;

    // " In ('n1','n2',...)" of numbers[from, to), each through SqlQuote.
    static CString InList(const CStringArray& numbers, INT_PTR from, INT_PTR to);

private:
    struct Doc {
        uint32_t text = 0, textEnd = 0;  // the header's texts in m_text
        uint32_t first = kNoLine, last = kNoLine;
        uint32_t lines = 0;
        bool found = false;
    };
    struct Row {
        int F;
        uint32_t next;
        double MY, MYS, TAX;
        uint32_t text, textEnd;
    };
    std::string_view Texts(uint32_t from, uint32_t to) const { return {m_text.data() + from, to - from}; }

    std::vector<Doc> m_docs;
    std::vector<Row> m_rows;
    std::string m_text;
};
