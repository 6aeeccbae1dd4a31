// The cashier's pages show their amounts whole at the default widths: every
// figure column of their default layouts is as wide as its format's widest
// figure (999,999,999.99 for an amount).
#include <gtest/gtest.h>

#include <functional>

#include "cashbook/ui/QxxmDoc1.h"
#include "cashbook/ui/QxxmDoc2.h"
#include "cashbook/ui/QxxmDoc4.h"
#include "cashbook/ui/ZwXmDeshDoc.h"
#include "ledger/accounts/ui/FigureColumns.h"

namespace {

template <class Doc>
void ExpectWholeFigures(int number) {
    Doc doc;
    doc.m_bAutoDelete = FALSE;
    doc.docEntry.nNumber = number;
    CFormTemplate form;
    form.nForm = number;
    doc.DefaultColumns(form);
    int figures = 0;
    for (const CFormFormula& column : form.formulas) {
        const CString widest = WidestFigureOfColumn(column);
        if (widest.IsEmpty()) continue;
        ++figures;
        EXPECT_GE(column.nFact / 100, widest.GetLength()) << column.sFormula.GetString() << " of layout " << number;
        EXPECT_GE(column.nFact / 100, 14) << column.sFormula.GetString();  // 999,999,999.99 at least
    }
    EXPECT_GE(figures, 2) << "layout " << number;
}

TEST(CashierFigureColumns, EveryDefaultLayoutShowsItsWidestFigures) {
    for (int number : {0, 1}) {
        ExpectWholeFigures<CQxxmDoc1>(number);
        ExpectWholeFigures<CQxxmDoc2>(number);
    }
    ExpectWholeFigures<CQxxmDoc4>(0);
    ExpectWholeFigures<CZwXmDeshDoc>(0);
}

}  // namespace
