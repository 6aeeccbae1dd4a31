#pragma once
// CDataCheckTopics: the topics of the data-relation check, kept in the
// settings table SysCsTab of a year file: group Cs 9005, CsN the topic number,
// CsNa the topic, CsVal the formula (a relation that holds while its value is
// not near zero). The check dialog and its topic dialog read and write topics
// only through this class.
//
//  1. Every change runs in one transaction: a changed topic replaces its old
//     row (delete, then insert) and a paste inserts every topic of its text or
//     none. A refused change writes nothing.
//  2. A topic and a formula are at most kTextWidth bytes each, the width of
//     their columns; a longer one is refused before anything is written.
//  3. A number in use refuses a new topic and a topic moved to it; a topic
//     keeping its own number is stored over itself.
//  4. Pasted topics take the numbers after the largest one, in text order.
//  5. Texts reach SQL through SqlQuote (CSysCsTabRecord); engine errors reach
//     the caller as CDaoException after the transaction rolled back.
//  6. A deletion takes only the topic the list showed, a change replaces only
//     the topic its dialog read: inside the write's transaction the row of
//     the number is read again, and a topic another workstation changed or
//     deleted since stays (ListRowRefusal).

#include "core/util/LongArray.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

class CDaoDatabase;
class CSysCsTabRecord;

class CDataCheckTopics {
public:
    static constexpr LONG kGroup = 9005;
    static constexpr int kTextWidth = 200;
    enum Result : int { kStored = 0, kNumberInUse = -1, kTooLong = -2, kStale = -3 };

    explicit CDataCheckTopics(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}

    // Appends the topics in number order (CsN, CsNa, CsVal); their count.
    int Load(CArray<CSysCsTabRecord, const CSysCsTabRecord&>& topics) const;
    // The largest topic number, 0 without topics.
    LONG GetLargestNumber() const;
    BOOL Exists(LONG nNumber) const;
    // TRUE with the topic of the number.
    BOOL Read(LONG nNumber, CSysCsTabRecord& topic) const;

    // Stores a new topic (bNew) or the topic that had nOldNumber under
    // nNewNumber (invariants 1 to 3): kStored, kNumberInUse or kTooLong; with
    // pShown (the old topic as the dialog read it) kStale, the refusal in
    // *pRefusal when given, when it is no longer stored so (invariant 6).
    int Store(BOOL bNew, LONG nOldNumber, LONG nNewNumber, const CString& strTopic, const CString& strFormula,
              const CSysCsTabRecord* pShown = nullptr, CString* pRefusal = nullptr);
    // Deletes the topic (CsN, CsNa, CsVal) as the list showed it (invariant 6):
    // FALSE, the refusal "主题N..." in *pRefusal when given, when it was
    // changed or deleted meanwhile.
    BOOL Delete(const CSysCsTabRecord& shown, CString* pRefusal = nullptr);

    // The private clipboard text of topics: each topic, "\n", its formula, "\n".
    static CString FormatCopyText(const CStringArray& topics, const CStringArray& formulas);
    // Reads a copied text: while more than one byte remains, a topic up to the
    // next "\n" (none ends the text), then its formula up to the following
    // "\n" or the end.
    static void ParseCopyText(const CString& text, CStringArray& topics, CStringArray& formulas);
    // Inserts the topics of a copied text (invariants 1, 2, 4): kStored with
    // their numbers in `numbers`, or kTooLong and nothing inserted.
    int Paste(const CString& text, CLongArray& numbers);

private:
    static BOOL FitsColumns(const CString& strTopic, const CString& strFormula);

    CDaoDatabase* m_pDatabase;
};
