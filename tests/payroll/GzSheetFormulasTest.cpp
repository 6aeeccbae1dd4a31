// Pay sheet formula items computed over rows in memory: references to the
// row's items and the sheet's totals, ranges, labels, month, year and
// department, and the messages that stop the computation.
#include <vector>

#include "payroll/GzSheetFormulas.h"
#include "payroll/PayrollFixture.h"

namespace {

using payrolltest::Messages;
using payrolltest::PayrollFixture;

// Rows of texts; the department stands after the shown columns.
class Rows : public CGzSheetFormulas::Cells {
public:
    int RowCount() const override { return static_cast<int>(cells.size()); }
    CString Get(int row, int column) const override { return cells[row][column]; }
    void Set(int row, int column, const CString& text) override { cells[row][column] = text; }
    CString Department(int row) const override { return cells[row].back(); }
    std::vector<std::vector<CString>> cells;
};

class GzSheetFormulasTest : public PayrollFixture {
protected:
    // Items "01".."0n" with their formulas ("" for an entered item); "t" marks a text item.
    void Items(std::vector<std::pair<const char*, const char*>> list) {
        items.RemoveAll();
        columns.clear();
        int n = 0;
        for (auto [formula, kind] : list) {
            CGzColRecord r;
            r.FMT = "1";
            r.KNO.Format("%02d", ++n);
            r.FLA = formula;
            r.bStr = CString(kind) == "t";
            items.Add(r);
            columns.push_back({n, !r.bStr, 2});
        }
    }
    bool Compute() { return CGzSheetFormulas(&db, "05", 2024).Compute(items, columns, rows); }
    std::vector<CString> Column(int c) {
        std::vector<CString> out;
        for (const auto& row : rows.cells) out.push_back(row[c]);
        return out;
    }

    CGzColRecordArray items;
    std::vector<CGzSheetFormulas::Column> columns;
    Rows rows;
};

TEST_F(GzSheetFormulasTest, ItemsOfTheRowAndRangesGiveTheSameSums) {
    for (const char* formula : {"#c1+#c2", "#c01:#c02", "#c1:2", "#c1+#c02 /* both */ // total"}) {
        Items({{"", ""}, {"", ""}, {formula, ""}});
        rows.cells = {{"1.5", "2", "x", "01"}, {"", "", "9", "01"}, {"1000", "0.125", "", "02"}};
        ASSERT_TRUE(Compute()) << formula;
        EXPECT_EQ(Column(2), (std::vector<CString>{"3.5", "", "1000.13"})) << formula;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(GzSheetFormulasTest, LabelsOrderTheFormulasAndTotalsAreTakenBefore) {
    Items({{"", ""}, {"", ""}, {"1:#c1+#c2", ""}, {"2:#c3*2", ""}, {"#s1:#s3", ""}, {"#c1*10", ""}});
    // Item 04 (label 2) comes after 03 (label 1); 05 and 06 (no label) first.
    items[3].FLA = "2:#c3*2";
    items[0].FLA = "";
    rows.cells = {{"1", "2", "100", "", "", "", "01"}, {"3", "4", "200", "", "", "", "01"}};
    ASSERT_TRUE(Compute());
    EXPECT_EQ(Column(2), (std::vector<CString>{"3", "7"}));
    EXPECT_EQ(Column(3), (std::vector<CString>{"6", "14"}));
    EXPECT_EQ(Column(4), (std::vector<CString>{"310", "310"}));
    EXPECT_EQ(Column(5), (std::vector<CString>{"10", "30"}));
}

TEST_F(GzSheetFormulasTest, MonthYearDepartmentAndTextItems) {
    Items({{"", "t"}, {"iif(#dw=\"01\",#c3*2,0)", ""}, {"", ""}, {"#c1+\"-\"+#y+#n", "t"}, {"#c4", "t"},
           {"#c7+1", ""}});
    // The last item is 08: items 06 and 07 are not defined and read as empty numbers.
    items[5].KNO = "08";
    columns[5].field = 8;
    rows.cells = {{"甲", "", "5", "", "", "", "01"}, {"乙", "", "5", "", "", "", "02"}};
    ASSERT_TRUE(Compute());
    EXPECT_EQ(Column(1), (std::vector<CString>{"10", ""}));
    EXPECT_EQ(Column(3), (std::vector<CString>{"甲-052024", "乙-052024"}));
    EXPECT_EQ(Column(4), (std::vector<CString>{"甲-052024", "乙-052024"}));
    EXPECT_EQ(Column(5), (std::vector<CString>{"1", "1"}));
}

TEST_F(GzSheetFormulasTest, MessagesStopTheComputation) {
    // An item without a shown column: nothing changes.
    Items({{"", ""}, {"#c1*2", ""}});
    columns.pop_back();
    rows.cells = {{"1", "x", "01"}};
    EXPECT_FALSE(Compute());
    EXPECT_EQ(Messages().back(), CString("当前工资表的栏不完整，不能生成计算栏！"));
    EXPECT_EQ(Column(1), std::vector<CString>{"x"});

    // A formula that cannot be read: nothing changes.
    Items({{"#c1*2", ""}, {"\"open // note", ""}});
    rows.cells = {{"1", "x", "01"}};
    EXPECT_FALSE(Compute());
    EXPECT_EQ(Messages().back(), CString("栏公式：“\"open // note”出错！"));
    EXPECT_EQ(Column(0), std::vector<CString>{"1"});

    // An unknown function stops at the first row; the rows after it stay.
    Items({{"", ""}, {"#c1*2", ""}, {"nosuch(#c1)", ""}});
    rows.cells = {{"1", "a", "b", "01"}, {"2", "c", "d", "01"}};
    EXPECT_FALSE(Compute());
    EXPECT_GE(Messages().back().Find("函数名出错！"), 0) << Messages().back();
    EXPECT_EQ(Column(1), (std::vector<CString>{"2", "c"}));
    EXPECT_EQ(Column(2), (std::vector<CString>{"b", "d"}));
}

}  // namespace
