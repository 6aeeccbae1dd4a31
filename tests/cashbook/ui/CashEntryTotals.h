#pragma once
// What the tests of the two cashier entry pages share: the figures of the
// page's total line under the debit and the credit column.

#include <string>

#include "cashbook/ui/CashEntryDoc.h"
#include "cashbook/ui/CashEntryView.h"

namespace cashtest {

// The total line's debit and credit figures as "debit|credit".
inline std::string DebitAndCreditTotals(const CCashEntryDoc& doc, CCashEntryView& view) {
    CStringArray texts;
    view.GetTotalLineTexts(texts);
    return std::string(texts[doc.FindColumnOfField(CCashEntryDoc::kDebit)].GetString()) + "|" +
           texts[doc.FindColumnOfField(CCashEntryDoc::kCredit)].GetString();
}

}  // namespace cashtest
