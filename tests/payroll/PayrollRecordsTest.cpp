// The payroll records: guarded inserts, renumbering and deletes with their
// cascades over values and stored layouts, the employee rules, the code
// length and the month copy.
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/template/FormTemplate.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzValRecord.h"
#include "payroll/PayrollFixture.h"
#include "payroll/PayrollSql.h"
#include "payroll/PayrollTables.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/TwoWorkstations.h"

namespace {

using payrolltest::Messages;
using payrolltest::PayrollFixture;

// Used in two roles: as the row to store, and as the row a list showed, which Modify and Delete
// take to find and compare the stored one. In the second role the name has to match what is
// stored, or the call is refused.
CGzFmtRecord Format(const char* code, const char* name) {
    CGzFmtRecord r;
    r.KNO = code;
    r.NA = name;
    return r;
}

// The defaults describe a numeric item that is copied from month to month and has no formula. They
// matter when the record stands for the row as shown: an item stored as text or with a formula
// needs those arguments repeated, because a difference counts as a change by someone else.
CGzColRecord Item(const char* format, const char* number, const char* name, int text = 0, const char* copy = "1",
                  const char* formula = "") {
    CGzColRecord r;
    r.FMT = format;
    r.KNO = number;
    r.NA = name;
    r.bStr = text;
    r.COPY = copy;
    r.FLA = formula;
    return r;
}

CGzDwRecord Dept(const char* code, const char* name) {
    CGzDwRecord r;
    r.KNO = code;
    r.NA = name;
    return r;
}

// The arguments run month, code, department, format, name. The empty default for the bank account
// matches rows stored with BANK='', so such a row can be named as shown without it.
CGzMenRecord Man(const char* month, const char* code, const char* dept, const char* fmt, const char* name,
                 const char* bank = "") {
    CGzMenRecord r;
    r.TT = month;
    r.KNO = code;
    r.DW = dept;
    r.Fmt = fmt;
    r.NA = name;
    r.BANK = bank;
    return r;
}

// Adds stored layouts to the payroll fixture. Layout writes them, and Columns and Rows read them
// back from the database, so a test can compare a layout before and after a change to a format or
// an item.
class PayrollRecordsTest : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        MakePayroll();
    }
    // A stored layout of the type and format: one column per listed code, and
    // a row in each of the other layout and print tables.
    void Layout(int type, int form, std::initializer_list<int> codes) {
        CFormTemplate t;
        t.SetKeys(&db, type, form);
        t.sFna = "工资表";
        for (int code : codes) {
            CFormFormula f;
            // The text carries the code, as in c197/NUMBER/RIGHT/0/0/ for 197, so a column that
            // kept its stored caption can be told from one that was given an item's name.
            f.Set(code, 1010, 0, 2, FormatString("c%d/NUMBER/RIGHT/0/0/", code));
            t.formulas.Add(f);
        }
        t.Store();
        // These three tables hold the format as text, so type 145 and form 2 become 145,'2'.
        // QxFormTopWord above takes the form as a plain number and cannot share the string.
        const std::string keys = std::to_string(type) + ",'" + std::to_string(form) + "'";
        Exec("Insert Into QxFormTopWord(nFlag,nForm,nCol1,nRow1,nCol2,nRow2,sWords) Values(" + std::to_string(type) +
             "," + std::to_string(form) + ",1,1,1,1,'w')");
        Exec("Insert Into FIELDWIDTH(NFLAG,SFIELDMODE,NFIELD,NWIDTH) Values(" + keys + ",1,10)");
        Exec("Insert Into QXFONT(nFlag,sFieldMode,nOrd,lfHeight) Values(" + keys + ",2,-12)");
        Exec("Insert Into QXPAGESET(nFlag,sFieldMode,PageWidth) Values(" + keys + ",2100)");
    }
    // The layout's column codes in order.
    std::vector<int> Columns(int type, int form) {
        // A fresh template is loaded from the database, so the codes are those stored and not what
        // some earlier object still holds in memory.
        CFormTemplate t;
        t.SetKeys(&db, type, form);
        t.LoadFormulas();
        std::vector<int> codes;
        for (INT_PTR i = 0; i < t.formulas.GetSize(); ++i) codes.push_back(t.formulas[i].nType);
        return codes;
    }
    // Works for tables with a numeric nForm. FIELDWIDTH, QXFONT and QXPAGESET are keyed by
    // SFIELDMODE and are counted directly in the tests.
    long Rows(const char* table, int form) {
        return Count(FormatString("Select Count(*) From %s Where nForm=%d", table, form).GetString());
    }
};

TEST_F(PayrollRecordsTest, ATakenKeyIsRefusedAndLeavesOneRow) {
    ASSERT_TRUE(Format("1", "管理").Insert(&db));
    // The second name differs, so reading the name back shows that the refused insert did not
    // overwrite the first row.
    EXPECT_FALSE(Format("1", "生产").Insert(&db));
    EXPECT_EQ(Count("Select Count(*) From GzFmt"), 1);
    EXPECT_EQ(Text("Select Trim(Na) From GzFmt"), CString("管理"));

    CGzDwRecord dept;
    dept.KNO = "01";
    dept.NA = "办公室";
    ASSERT_TRUE(dept.Insert(&db));
    // The same record is refused a second time, and a format or item with a taken number is
    // refused under a different name: the key alone decides.
    EXPECT_FALSE(dept.Insert(&db));
    ASSERT_TRUE(Item("1", "01", "基本").Insert(&db));
    EXPECT_FALSE(Item("1", "01", "奖金").Insert(&db));
    // The list is compared as a whole, so it also proves that the successful inserts above
    // reported nothing.
    EXPECT_EQ(Messages(), (std::vector<CString>{"格式号重复!", "部门号重复!", "工资项目号重复!"}));
    // One department, 01, is stored; the next code is 02 and keeps its leading zero.
    EXPECT_EQ(CGzDwRecord::NextCode(&db), CString("02"));
    CStringArray texts;
    EXPECT_EQ(CGzFmtRecord::ComboTexts(&db, texts), 1);
    EXPECT_EQ(texts[0], CString("1 管理"));
    // The array still holds the format's text from the call before. Finding the department at
    // index 0 shows that ComboTexts does not append to what it is given. The format's text has a
    // blank after the code, the department's has none.
    EXPECT_EQ(CGzDwRecord::ComboTexts(&db, texts), 1);
    EXPECT_EQ(texts[0], CString("01办公室"));
    CGzDwRecord read;
    EXPECT_TRUE(read.Load(&db, "01"));
    EXPECT_EQ(read, dept);
    EXPECT_FALSE(read.Load(&db, "02"));
}

// Names and formulas are stored as typed; a formula too long for its column
// is the engine's refusal, not a taken number.
TEST_F(PayrollRecordsTest, TextsAreStoredAsTypedAndAnOverlongFormulaIsNoDuplicate) {
    // Both kinds of quote occur in the name and the formula. They would end a literal early if the
    // values were pasted into a statement unescaped.
    ASSERT_TRUE(Item("1", "01", "O'Hara", 0, "1", "iif(#dw=\"01\",'x',1)").Insert(&db));
    CGzColRecord read;
    ASSERT_TRUE(read.Load(&db, "1", "01"));
    EXPECT_EQ(read.NA, CString("O'Hara"));
    EXPECT_EQ(read.FLA, CString("iif(#dw=\"01\",'x',1)"));

    Messages().clear();
    // Number 02 is free, so the length of 241 characters is the only ground for refusal. The
    // message must therefore differ from the one for a taken number, and the count below must stay
    // at one.
    EXPECT_FALSE(Item("1", "02", "奖金", 0, "1", std::string(241, '1').c_str()).Insert(&db));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0], CString("工资项目号重复!"));
    EXPECT_EQ(Count("Select Count(*) From GzCol"), 1);
}

TEST_F(PayrollRecordsTest, ARenumberedFormatTakesItsDataAndLayoutsButNotItsPageSettings) {
    ASSERT_TRUE(Format("2", "生产").Insert(&db));
    ASSERT_TRUE(Item("2", "01", "基本").Insert(&db));
    Employee("03", "0001", "01", "2");
    Value("03", "0001", "01", "2", "01", 100);
    // Each payroll document type gets a layout for format 2 with three columns. The row counts
    // expected after the renumbering follow from this.
    for (int type : vx::payroll::kPayrollDocTypes) Layout(type, 2, {197, 198, 101});

    // The new record is the object and the old one the argument. The old code finds the format's
    // items, employees, values and layouts, which then take the new code.
    ASSERT_TRUE(Format("3", "生产").Modify(&db, Format("2", "生产")));
    EXPECT_EQ(Count("Select Count(*) From GzCol Where FMT='3'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where FMT='3'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where FMT='3'"), 1);
    for (const char* table : {"QxFormList", "QxFormFormula", "QxFormTopWord", "QxFormHeadNote"})
        EXPECT_EQ(Rows(table, 2), 0) << table;
    // Thirteen document types give thirteen list rows, and with three columns each 13 x 3 = 39
    // formula rows. Reaching the full numbers under form 3 shows that nothing was dropped on the
    // way.
    EXPECT_EQ(Rows("QxFormList", 3), 13);
    EXPECT_EQ(Rows("QxFormFormula", 3), 39);
    EXPECT_EQ(Count("Select Count(*) From FIELDWIDTH Where SFIELDMODE='3'"), 13);
    EXPECT_EQ(Count("Select Count(*) From QXFONT Where SFIELDMODE='3'"), 13);
    // The exception to the cascade: column widths and fonts have moved to '3', while the page
    // settings are still found under the old code.
    EXPECT_EQ(Count("Select Count(*) From QXPAGESET Where SFIELDMODE='2'"), 13);

    ASSERT_TRUE(Format("4", "其他").Insert(&db));
    // Code 4 is taken by another format, so the change is refused. The item still found under
    // format 3 shows that the cascade did not run ahead of the refusal.
    EXPECT_FALSE(Format("4", "生产").Modify(&db, Format("3", "生产")));
    EXPECT_EQ(Messages().back(), CString("格式号重复,修改失败!"));
    EXPECT_EQ(Count("Select Count(*) From GzCol Where FMT='3'"), 1);
}

TEST_F(PayrollRecordsTest, DeletingAFormatRenumbersTheHigherLayouts) {
    for (const char* code : {"1", "2", "3", "4"}) ASSERT_TRUE(Format(code, "f").Insert(&db));
    // Each layout has one column whose code tells where it came from: 191 for form 1 up to 194 for
    // form 4. After a renumbering the code shows which layout now stands under a number.
    for (int form = 1; form <= 4; ++form) Layout(145, form, {190 + form});
    ASSERT_TRUE(CGzFmtRecord::Delete(&db, Format("3", "f")));
    EXPECT_EQ(Count("Select Count(*) From GzFmt"), 3);
    // Form 3 now holds 194, the column of the former form 4, and form 4 is empty: the layout moved
    // down by one and was not copied.
    EXPECT_EQ(Columns(145, 3), std::vector<int>{194});
    EXPECT_EQ(Rows("QxFormList", 4), 0);

    ASSERT_TRUE(Item("1", "01", "基本").Insert(&db));
    Employee("03", "0001", "01", "2");
    // The two formats are refused on different grounds. Format 1 has an item but no employee,
    // format 2 has an employee but no item, so each message can come from one check only.
    EXPECT_FALSE(CGzFmtRecord::Delete(&db, Format("1", "f")));
    EXPECT_FALSE(CGzFmtRecord::Delete(&db, Format("2", "f")));
    EXPECT_EQ(Messages(), (std::vector<CString>{"此格式已定义工资项目!", "此格式已被部门的工资表采用!"}));
    EXPECT_EQ(Count("Select Count(*) From GzFmt"), 3);
    // Inserting item 01 gave this layout the column 101, which is 100 plus the item number, placed
    // before 191. The refused deletion has left the layout alone.
    EXPECT_EQ(Columns(145, 1), (std::vector<int>{101, 191}));
}

// A new item's column carries its name in the stored header blocks: blocks
// after it move right, a block spanning its place widens over it.
TEST_F(PayrollRecordsTest, ANewItemsColumnGetsItsCaption) {
    ASSERT_TRUE(Format("1", "管理").Insert(&db));
    // Writes the header blocks as one string of first column, first row, last column, last row and
    // text. A block 2,1,3,1 covers columns 2 and 3 in row 1, so one comparison checks both
    // positions and captions.
    auto blocks = [&](int type) {
        CFormTemplate t;
        t.SetKeys(&db, type, 1);
        t.LoadTopWords();
        std::string text;
        for (INT_PTR i = 0; i < t.topWords.GetSize(); ++i) {
            const CFormTopWord& w = t.topWords[i];
            text += FormatString("%d,%d,%d,%d,%s;", w.nCol1, w.nRow1, w.nCol2, w.nRow2, w.sWords.GetString()).GetString();
        }
        return text;
    };
    for (int type : {145, 170}) {
        Layout(type, 1, {197, 101, 105, 198});
        // Removes the placeholder block that Layout stored, so that only the blocks below count.
        // Those occupy two header rows, which is why nTopNum is set to 2.
        Exec("Delete From QxFormTopWord Where nFlag=" + std::to_string(type));
        Exec("Update QxFormList Set nTopNum=2");
        // One heading spans columns 2 and 3 in row 1, above the captions of items 01 and 05 in row
        // 2. The columns at either side have a caption over both rows.
        for (const char* w : {"1,1,1,2,'代码'", "2,1,3,1,'应发'", "2,2,2,2,'基本'", "3,2,3,2,'津贴'", "4,1,4,2,'姓名'"})
            Exec("Insert Into QxFormTopWord(nFlag,nForm,nCol1,nRow1,nCol2,nRow2,sWords) Values(" +
                 std::to_string(type) + ",1," + w + ")");
    }
    // Item 03 becomes column 103 between 101 and 105, in third place. The heading over 2 to 3
    // widens to 2 to 4, the caption at 3 moves to 4 and the one at 4 to 5. The new caption takes
    // row 2 only, since row 1 is covered by the heading.
    ASSERT_TRUE(Item("1", "03", "奖金").Insert(&db));
    // No column of a higher item follows for 107, so it goes to the end as column 6. There is no
    // heading above it there, and its caption covers both rows, 6,1,6,2.
    ASSERT_TRUE(Item("1", "07", "加班").Insert(&db));
    for (int type : {145, 170}) {
        EXPECT_EQ(Columns(type, 1), (std::vector<int>{197, 101, 103, 105, 198, 107})) << type;
        EXPECT_EQ(blocks(type), "1,1,1,2,代码;2,1,4,1,应发;2,2,2,2,基本;3,2,3,2,奖金;4,2,4,2,津贴;5,1,5,2,姓名;"
                                "6,1,6,2,加班;")
            << type;
    }
}

TEST_F(PayrollRecordsTest, ItemsFollowInStoredLayoutsOfTheirFormat) {
    ASSERT_TRUE(Format("1", "管理").Insert(&db));
    // The column with code 3 lies between those of items 01 and 05. It shows where a new item goes
    // when something else separates its neighbours: 102 comes directly after 101, not directly
    // before 105.
    Layout(145, 1, {197, 101, 3, 105, 198});
    // This layout belongs to format 2 and must stay unchanged when format 1 gains an item. Type
    // 147 has no layout at all, and the insert must not start one.
    Layout(146, 2, {197});
    ASSERT_TRUE(Item("1", "02", "奖金").Insert(&db));
    EXPECT_EQ(Columns(145, 1), (std::vector<int>{197, 101, 102, 3, 105, 198}));
    EXPECT_EQ(Columns(146, 2), std::vector<int>{197});
    EXPECT_EQ(Count("Select Count(*) From QxFormFormula Where nFlag=147"), 0);
    // A text item: its column is stored as MDBSTRING and aligned left, and it goes to the end
    // because its number is above those of the other items in the layout.
    ASSERT_TRUE(Item("1", "06", "备注", 1).Insert(&db));
    EXPECT_EQ(Text("Select Trim(sFormula) From QxFormFormula Where nFlag=145 And nType=106"),
              CString("备注/MDBSTRING/LEFT/0/0/"));
    EXPECT_EQ(Columns(145, 1).back(), 106);

    // Renumbered: its values and both of its columns follow, with the new caption and kind.
    Value("03", "0001", "01", "1", "02", 50, "x");
    // The item changes its number and turns from numeric to text in one step. The value follows to
    // 04, its figure 50 is set to 0 and its text x is kept.
    ASSERT_TRUE(Item("1", "04", "津贴", 1).Modify(&db, Item("1", "02", "奖金")));
    EXPECT_EQ(Count("Select Count(*) From GzVal Where COL='04' And My=0 And Sy='x'"), 1);
    EXPECT_EQ(Text("Select Trim(sFormula) From QxFormFormula Where nFlag=145 And nType=104"),
              CString("津贴/MDBSTRING/LEFT/0/0/"));
    // Back to numeric under the same number. Now the text is cleared, and the figure stays 0:
    // switching the kind does not bring back what the earlier switch removed.
    ASSERT_TRUE(Item("1", "04", "津贴", 0).Modify(&db, Item("1", "04", "津贴", 1)));
    EXPECT_EQ(Count("Select Count(*) From GzVal Where COL='04' And My=0 And Sy=''"), 1);

    // An item with values stays; one without loses its columns everywhere.
    EXPECT_FALSE(CGzColRecord::Delete(&db, Item("1", "04", "津贴")));
    EXPECT_EQ(Messages().back(), CString("此工资项目已有工资数据!"));
    // The layout has had column 101 from the start, but no item 01 was stored. Delete needs a
    // stored row that matches the one shown, so the item is inserted first.
    ASSERT_TRUE(Item("1", "01", "基本").Insert(&db));
    ASSERT_TRUE(CGzColRecord::Delete(&db, Item("1", "01", "基本")));
    // Column 101 is gone, and 104 stands where 102 stood: a renumbered item keeps its place in the
    // layout and is not sorted in again.
    EXPECT_EQ(Columns(145, 1), (std::vector<int>{197, 104, 3, 105, 198, 106}));
    // Number 06 is taken by the text item, so item 04 cannot move there.
    EXPECT_FALSE(Item("1", "06", "备注").Modify(&db, Item("1", "04", "津贴")));
    EXPECT_EQ(Messages().back(), CString("工资项目号重复,修改失败!"));
}

TEST_F(PayrollRecordsTest, DepartmentsCarryTheirCodeAndKeepTheirEmployees) {
    CGzDwRecord dept;
    dept.KNO = "01";
    dept.NA = "办公室";
    ASSERT_TRUE(dept.Insert(&db));
    Employee("03", "0001", "01", "1");
    Value("03", "0001", "01", "1", "01", 10);
    // Modify needs the row as it was, to find it under its old code, so a copy is taken before KNO
    // changes.
    const CGzDwRecord before = dept;
    dept.KNO = "05";
    ASSERT_TRUE(dept.Modify(&db, before));
    EXPECT_EQ(Count("Select Count(*) From GzMen Where DW='05'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where DW='05'"), 1);
    // The department is named by its new code 05. The refusal shows that the employee moved with
    // it, since this check looks for employees of the code being deleted.
    EXPECT_FALSE(CGzDwRecord::Delete(&db, dept));
    EXPECT_EQ(Messages().back(), CString("此部门已有员工表!"));
    EXPECT_EQ(Count("Select Count(*) From GzDw"), 1);
}

// Formats 1 and 2 and departments 01 and 02 exist before each test here. Inserting an employee is
// refused when the format or the department is not stored, so tests that want a refusal use
// others, such as format 9 or department 09.
class EmployeeTest : public PayrollRecordsTest {
protected:
    void SetUp() override {
        PayrollRecordsTest::SetUp();
        Exec("Insert Into GzFmt(KNO,Na) Values('1','管理')");
        Exec("Insert Into GzFmt(KNO,Na) Values('2','生产')");
        Exec("Insert Into gzDw(KNO,NA) Values('01','办公室')");
        Exec("Insert Into gzDw(KNO,NA) Values('02','车间')");
    }
};

TEST_F(EmployeeTest, ACodeBelongsToOnePersonForTheYear) {
    ASSERT_TRUE(Man("03", "0012", "01", "1", "张三").Insert(&db));
    // Another name under the same code is refused even in a different month, and the message gives
    // the holder's month and name. Within the same month the wording changes, and the same name is
    // refused too, as the row exists already.
    EXPECT_FALSE(Man("05", "0012", "01", "1", "李四").Insert(&db));
    EXPECT_EQ(Messages().back(), CString("03月份张三已使用该代码,修改失败!"));
    EXPECT_FALSE(Man("03", "0012", "01", "1", "张三").Insert(&db));
    EXPECT_EQ(Messages().back(), CString("本月份张三已使用该代码,修改失败!"));
    // The refusal names the one who holds the code, not the newcomer (whose name sorts after).
    EXPECT_FALSE(Man("03", "0012", "01", "1", "赵六").Insert(&db));
    EXPECT_EQ(Messages().back(), CString("本月份张三已使用该代码,修改失败!"));
    // Code 0013 is free, so this refusal and the next one can only come from the missing format
    // and the missing department.
    EXPECT_FALSE(Man("05", "0013", "01", "9", "王五").Insert(&db));
    EXPECT_EQ(Messages().back(), CString("无此工资表格式!"));
    EXPECT_FALSE(Man("05", "0013", "09", "1", "王五").Insert(&db));
    EXPECT_EQ(Messages().back(), CString("无此部门!"));
    EXPECT_EQ(Count("Select Count(*) From GzMen"), 1);
    // The same person may use the code again in another month, also in another department: code
    // and name are what has to agree between the months.
    ASSERT_TRUE(Man("05", "0012", "02", "1", "张三").Insert(&db));
    ASSERT_TRUE(Man("05", "0014", "01", "2", "赵六").Insert(&db));
    // The key is month, department and format in one string: 05, 01 and 2, the place of employee
    // 0014. Employee 0012 of the same month would give 05021, so the lower department comes first.
    EXPECT_EQ(CGzMenRecord::LatestMonthKey(&db), CString("05012"));
}

TEST_F(EmployeeTest, ChangingCodeAndDepartmentMovesTheMonthsValues) {
    ASSERT_TRUE(Man("03", "0012", "01", "1", "张三", "6222").Insert(&db));
    ASSERT_TRUE(Man("04", "0012", "01", "1", "张三", "6222").Insert(&db));
    Value("03", "0012", "01", "1", "01", 100);
    Value("04", "0012", "01", "1", "01", 200);
    // One change touches fields of different reach. Code and name apply to the person in each
    // stored month, so both rows are found under 0020. Department and bank account apply to March
    // only, so one row has the new account and April's value stays in department 01 while taking
    // the new code.
    ASSERT_TRUE(
        Man("03", "0020", "02", "1", "张三丰", "6333").Modify(&db, Man("03", "0012", "01", "1", "张三", "6222")));
    EXPECT_EQ(Count("Select Count(*) From GzMen Where KNO='0020' And NA='张三丰'"), 2);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where BANK='6333'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='0020' And TT='03' And DW='02'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='0020' And TT='04' And DW='01'"), 1);

    // A format change is refused while the month has values.
    EXPECT_FALSE(
        Man("03", "0020", "02", "2", "张三丰", "6333").Modify(&db, Man("03", "0020", "02", "1", "张三丰", "6333")));
    EXPECT_EQ(Messages().back(), CString("已有本月工资数据,不能修改工资表格式,修改失败!"));
    // The row named as the old one, 0099, is not stored. This gets a message of its own, different
    // from that for a taken code.
    EXPECT_FALSE(Man("03", "0020", "02", "1", "x").Modify(&db, Man("03", "0099", "02", "1", "x")));
    EXPECT_EQ(Messages().back(), CString("被修改对象已不存在,修改失败!"));
}

// The name and the bank account change with the code or not at all.
TEST_F(EmployeeTest, ARefusedCodeChangeLeavesNameAndBankAsTheyWere) {
    ASSERT_TRUE(Man("03", "0012", "01", "1", "张三", "6222").Insert(&db));
    ASSERT_TRUE(Man("03", "0013", "01", "1", "李四", "6333").Insert(&db));
    // The change asks for a taken code, a new name and a new account together. Since name and
    // account reach the row separately from the code, the refusal must come before any of them is
    // written, or be undone with them.
    EXPECT_FALSE(
        Man("03", "0013", "01", "1", "张三二", "7777").Modify(&db, Man("03", "0012", "01", "1", "张三", "6222")));
    EXPECT_EQ(Messages().back(), CString("03月份已有人使用此代码,修改失败!"));
    CGzMenRecord r;
    ASSERT_TRUE(r.Load(&db, "03", "0012"));
    EXPECT_EQ(r.NA, CString("张三"));
    EXPECT_EQ(r.BANK, CString("6222"));

    // The same check with another ground: the code stays, but format 9 does not exist. Name and
    // account must again be found unchanged.
    EXPECT_FALSE(
        Man("03", "0012", "01", "9", "张三二", "7777").Modify(&db, Man("03", "0012", "01", "1", "张三", "6222")));
    EXPECT_EQ(Messages().back(), CString("无此工资表格式,修改失败!"));
    ASSERT_TRUE(r.Load(&db, "03", "0012"));
    EXPECT_EQ(r.NA, CString("张三"));
    EXPECT_EQ(r.BANK, CString("6222"));
}

// A text the employee's column cannot hold is refused naming the employee and
// the field as the dialog shows it, never the engine's field name.
TEST_F(EmployeeTest, AnEmployeesTextThatDoesNotFitNamesTheEmployeeAndField) {
    ASSERT_TRUE(Man("03", "0012", "01", "1", "张三", "6222").Insert(&db));
    // Each case breaks one limit. The first name has eleven characters, 22 bytes against 20. The
    // second ends in a lead byte without its second half. The account has 26 digits and six
    // blanks, 32 bytes against 30.
    const struct {
        const char* name;
        const char* bank;
        const char* refusal;
    } cases[] = {
        {"张三一二三四五六七八九", "6222", "员工0012的“姓名”栏文字长于20个字节（一个汉字占2个字节），不能存盘！"},
        {"张\xD5", "6222", "员工0012的“姓名”栏文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
        {"张三", "6222 0000 1111 2222 3333 4444 55", "员工0012的“银行账号”栏文字长于30个字节（一个汉字占2个字节），不能存盘！"},
    };
    // Each text is tried in a change of March's row and in an insert for April. Both must give the
    // same message, so the check does not depend on the way the text comes in.
    for (const auto& c : cases) {
        EXPECT_FALSE(
            Man("03", "0012", "01", "1", c.name, c.bank).Modify(&db, Man("03", "0012", "01", "1", "张三", "6222")));
        EXPECT_EQ(Messages().back(), CString(c.refusal));
        EXPECT_FALSE(Man("04", "0012", "01", "1", c.name, c.bank).Insert(&db));
        EXPECT_EQ(Messages().back(), CString(c.refusal));
    }
    CGzMenRecord r;
    ASSERT_TRUE(r.Load(&db, "03", "0012"));
    EXPECT_EQ(r.NA, CString("张三"));
    EXPECT_EQ(r.BANK, CString("6222"));
    // Only March's row is there: none of the three inserts for April stored anything.
    EXPECT_EQ(Count("Select Count(*) From GzMen"), 1);
}

// A deletion or a change acts only on the row as a list showed it: a row
// another workstation changed, deleted, or deleted and added again under its
// key since is left as that workstation left it, and named.
TEST_F(EmployeeTest, AStaleRowIsNeitherDeletedNorWrittenOver) {
    // The test data for one table. SQL text plays the other workstation and bypasses the record
    // classes, while the two callbacks act for this one and pass the row as it was first shown,
    // whatever has happened to it since.
    struct Kind {
        const char* label;
        std::string table, key;           // the shown row's table and condition
        std::string insert;               // stores the shown row
        std::string changed, readded;     // another workstation's change; another row under the key
        std::string state;                // the columns that tell the rows under the key apart
        std::function<bool()> remove, modify;
    };
    // In each kind the change and the re-added row alter at least one column listed in the state,
    // so the state tells them from the row as shown. The department's modify also asks for a new
    // code; the other three keep their key.
    const Kind kinds[] = {
        {"部门03", "gzDw", "KNO='03'", "Insert Into gzDw(KNO,NA) Values('03','仓库')",
         "Update gzDw Set NA='库房' Where KNO='03'", "Insert Into gzDw(KNO,NA) Values('03','库房')", "NA",
         [&] { return CGzDwRecord::Delete(&db, Dept("03", "仓库")); },
         [&] { return Dept("04", "仓库").Modify(&db, Dept("03", "仓库")); }},
        {"工资格式3", "GzFmt", "KNO='3'", "Insert Into GzFmt(KNO,NA) Values('3','临时')",
         "Update GzFmt Set NA='计件' Where KNO='3'", "Insert Into GzFmt(KNO,NA) Values('3','计件')", "NA",
         [&] { return CGzFmtRecord::Delete(&db, Format("3", "临时")); },
         [&] { return Format("3", "临时工").Modify(&db, Format("3", "临时")); }},
        {"工资项目05", "gzCol", "FMT='1' And KNO='05'",
         "Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','05','奖金','1','0','')",
         "Update gzCol Set FLA='[01]*2' Where FMT='1' And KNO='05'",
         "Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','05','扣款','1','0','')", "NA+FLA+COPY",
         [&] { return CGzColRecord::Delete(&db, Item("1", "05", "奖金")); },
         [&] { return Item("1", "05", "奖金", 0, "0").Modify(&db, Item("1", "05", "奖金")); }},
        {"员工0012", "GzMen", "TT='03' And KNO='0012'",
         "Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','0012','01','1','张三','')",
         "Update GzMen Set DW='02' Where TT='03' And KNO='0012'",
         "Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','0012','01','1','李四','')", "NA+DW+BANK",
         [&] { return CGzMenRecord::Delete(&db, Man("03", "0012", "01", "1", "张三")); },
         [&] {
             return Man("03", "0012", "01", "1", "张三", "6222").Modify(&db, Man("03", "0012", "01", "1", "张三"));
         }},
    };
    // Plain enumerators, so the failure context prints them as 0, 1 and 2.
    enum Change { kChanged, kDeleted, kReadded };
    for (const Kind& k : kinds) {
        for (Change change : {kChanged, kDeleted, kReadded}) {
            // Three changes times two actions make six rounds for each kind. Every round starts by
            // deleting and storing the shown row again, so what the round before left behind does
            // not matter.
            for (bool deleting : {true, false}) {
                const std::string where = " From " + k.table + " Where " + k.key;
                Exec("Delete" + where);
                Exec(k.insert);
                if (change == kChanged) Exec(k.changed);
                // A re-added row goes through both steps, the delete here and the insert below. A
                // deleted one stops after this step, and a changed one skips both.
                if (change != kChanged) Exec("Delete" + where);
                if (change == kReadded) Exec(k.readded);
                // Gives '-' when the row is gone, so the same comparison before and after the call
                // also covers the deleted case. At most one row matches the key, so Max simply
                // returns its columns.
                const std::string state = "Select iif(Count(*)>0,Max(" + k.state + "),'-')" + where;
                const CString before = Text(state);
                const std::string context = std::string(k.label) + " " + std::to_string(change) + " " +
                                            (deleting ? "delete" : "modify");
                Messages().clear();
                EXPECT_FALSE(deleting ? k.remove() : k.modify()) << context;
                // A row that was deleted and added again is reported as changed, not as deleted:
                // there is a row under the key, but it is not the one shown.
                CString expected = ListRowRefusal(k.label, change == kDeleted ? EListRowChange::kDeleted
                                                                                : EListRowChange::kChanged,
                                                  deleting ? "删除" : "保存");
                // The employee editor keeps its own text for a row that is gone.
                if (k.table == "GzMen" && change == kDeleted && !deleting)
                    expected = "被修改对象已不存在,修改失败!";
                // Messages was cleared just before the call, so exactly one refusal must have been
                // given and nothing else.
                EXPECT_EQ(Messages(), std::vector<CString>{expected}) << context;
                // Left as the other workstation left it.
                EXPECT_EQ(Text(state), before) << context;
            }
        }
        // The row as shown goes, and is written over, as before.
        Exec("Delete From " + k.table + " Where " + k.key);
        // The counter-check: with the row still as shown, both actions must succeed. Otherwise
        // code that refuses everything would pass the rounds above. The row is stored again in
        // between because the modify has changed it.
        Exec(k.insert);
        EXPECT_TRUE(k.modify()) << k.label;
        Exec("Delete From " + k.table + " Where " + k.key);
        Exec(k.insert);
        EXPECT_TRUE(k.remove()) << k.label;
        EXPECT_EQ(Count("Select Count(*) From " + k.table + " Where " + k.key), 0) << k.label;
    }
}

TEST_F(EmployeeTest, AnEmployeeWithValuesInTheMonthStays) {
    ASSERT_TRUE(Man("03", "0012", "01", "1", "张三").Insert(&db));
    Value("03", "0012", "01", "1", "01", 100);
    EXPECT_FALSE(CGzMenRecord::Delete(&db, Man("03", "0012", "01", "1", "张三")));
    EXPECT_EQ(Messages().back(), CString("此此职工本月已有工资数据!"));
    // With the month's values gone the same deletion goes through, so the values were the only
    // obstacle. The key of the latest month is then empty, as no employee is left in any month.
    CGzMenRecord::DeleteEmployeeValues(&db, "03", "0012", "1");
    EXPECT_TRUE(CGzMenRecord::Delete(&db, Man("03", "0012", "01", "1", "张三")));
    EXPECT_EQ(CGzMenRecord::LatestMonthKey(&db), CString());
}

TEST_F(EmployeeTest, TheCodeLengthRewritesEveryCodeOrNone) {
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9120,1,'员工代码长度','4')");
    Employee("03", "0012", "01", "1");
    Employee("04", "1234", "01", "1", "李四");
    Value("03", "0012", "01", "1", "01", 100);
    // Codes are padded with zeros on the left: 0012 becomes 000012 and 1234 becomes 001234, in the
    // employees and in their values. The setting is updated in place, so one row with Cs 9120
    // remains.
    ASSERT_TRUE(CGzMenRecord::SetEmployeeCodeLength(&db, 6));
    EXPECT_EQ(Count("Select Count(*) From GzMen Where KNO='000012'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='000012'"), 1);
    EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), 6);
    EXPECT_EQ(Count("Select Count(*) From SysCsTab Where Cs=9120"), 1);

    // 001234 still has four digits after its leading zeros, so three cannot hold it. The message
    // gives the least possible length, 4, and neither the codes nor the setting change.
    EXPECT_FALSE(CGzMenRecord::SetEmployeeCodeLength(&db, 3));
    EXPECT_EQ(Messages().back(), CString("员工代码不能少于4位！"));
    EXPECT_EQ(Count("Select Count(*) From GzMen Where KNO='001234'"), 1);
    EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), 6);

    ASSERT_TRUE(CGzMenRecord::SetEmployeeCodeLength(&db, 4));
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='0012'"), 1);
    // The codes are 0012 and 1234 again, and the next one is the highest plus one, 1235, not the
    // first gap.
    EXPECT_EQ(CGzMenRecord::NextCode(&db, 4), CString("1235"));
}

// A code length is changed in the codes and the setting together: an engine
// error half-way leaves all of it as it was.
TEST_F(EmployeeTest, AFailedCodeLengthChangeLeavesEveryCode) {
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9120,1,'员工代码长度','4')");
    Employee("03", "0012", "01", "1");
    Exec("Drop Table GzVal");  // the second statement fails
    // An engine error leaves as an exception, whereas a length that is refused by rule returns
    // false with a message. The employees' codes were rewritten before the failure, so finding
    // 0012 again shows the rollback.
    EXPECT_ANY_THROW(CGzMenRecord::SetEmployeeCodeLength(&db, 6));
    EXPECT_EQ(Count("Select Count(*) From GzMen Where KNO='0012'"), 1);
    EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), 4);
}

TEST_F(EmployeeTest, AMonthCopyLeavesOutItemsWithoutTheCopyFlag) {
    // Item 05 has COPY '0' and item 06 has COPY '1'. Of the four values stored for March, only the
    // one under item 05 must be left out, so three arrive: 20, 30 and 40.
    Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','05','奖金','0','0','')");
    Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','06','基本','1','0','')");
    Employee("03", "0012", "01", "1");
    Employee("03", "0013", "02", "1", "李四");
    Value("03", "0012", "01", "1", "05", 10);
    Value("03", "0012", "01", "1", "06", 20);
    Value("03", "0013", "02", "1", "06", 30);
    // Item 07 has no row in gzCol. Its value is copied all the same: a value is held back by a
    // definition that says so, not by the lack of one.
    Value("03", "0013", "02", "1", "07", 40);  // an item the format no longer has
    int copied = 0;
    // An empty text means that no employee was refused; the number copied comes back through the
    // last argument. Source and target are the same database here, so only the months differ.
    EXPECT_EQ(CGzMenRecord::CopyEmployees("03", "04", &db, &db, copied), CString());
    EXPECT_EQ(copied, 2);
    // Employees and values are copied by separate calls. CopyMonth, used below, does both and
    // replaces what the target month held.
    CopyMonthData("03", "04", &db, &db);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='04'"), 2);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04'"), 3);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And COL='05'"), 0);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And COL='07' And DW='02' And FMT='1'"), 1);

    // Copying into a month replaces it.
    Employee("05", "0099", "01", "1", "王五");
    Value("05", "0099", "01", "1", "06", 5);
    // The result is the number of employees copied. Employee 0099 and his value existed in month
    // 05 only, so finding him nowhere shows that the month was emptied first.
    EXPECT_EQ(CopyMonth(&db, "03", "05", vx::payroll::kCopyMonthRight), 2);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='05'"), 2);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='05'"), 3);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where KNO='0099'"), 0);
}

// A failed month copy leaves the target month as it was.
TEST_F(EmployeeTest, AFailedMonthCopyKeepsTheTargetMonth) {
    Employee("03", "0012", "01", "1");
    Employee("04", "0099", "01", "1", "王五");
    Value("04", "0099", "01", "1", "06", 5);
    Exec("Drop Table GzFmt");  // the employees' copy then fails
    // April held 0099 and his value before the copy. Both are still there after the exception, so
    // the emptying of the target month is undone along with the rest.
    EXPECT_ANY_THROW(CopyMonth(&db, "03", "04", vx::payroll::kCopyMonthRight));
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='04' And KNO='0099'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04'"), 1);

    // An employee the checks refuse (his format is gone) ends the copy, which
    // names him and leaves the target month as it was: no month of values
    // without its employees.
    Exec("Create Table GzFmt(KNO Char(1),NA Char(20))");
    // Only format 1 is put back. Employee 0012 could be copied, but 0013 uses format 2, and one
    // refused employee is enough to end the whole copy.
    Exec("Insert Into GzFmt(KNO,Na) Values('1','管理')");
    Employee("03", "0013", "02", "2", "李四");
    Value("03", "0012", "01", "1", "06", 7);
    Value("03", "0013", "02", "2", "06", 8);
    // A refusal gives -1, which cannot be confused with a count of copied employees. The message
    // names the employee and adds the reason an insert would give.
    EXPECT_EQ(CopyMonth(&db, "03", "04", vx::payroll::kCopyMonthRight), -1);
    EXPECT_EQ(Messages().back(), CString("员工0013 李四不能复制：无此工资表格式!"));
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='04'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='04' And KNO='0099'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04'"), 1);

    Exec("Delete From PWR Where PWR='0607'");
    // Employee 0013 would still be refused for his format, so the message about the right shows
    // that the right is looked at before the employees.
    EXPECT_EQ(CopyMonth(&db, "03", "04", vx::payroll::kCopyMonthRight), -1);
    EXPECT_EQ(Messages().back(), CString("您无此项操作权限！"));
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='04' And KNO='0099'"), 1);
}

}  // namespace

namespace {

// The set-up writes read the operator's right in the year file as they write.
TEST_F(EmployeeTest, WritesWithoutTheOperatorsRightChangeNothing) {
    // Stored while the right is still there, because the change and the deletion below need an
    // existing row to be refused on.
    ASSERT_TRUE(Man("03", "0012", "01", "1", "张三").Insert(&db));
    Exec("Delete From PWR");
    EXPECT_FALSE(Format("3", "其他").Insert(&db));
    EXPECT_FALSE(CGzFmtRecord::Delete(&db, Format("2", "生产")));
    EXPECT_FALSE(Item("1", "01", "基本").Insert(&db));
    EXPECT_FALSE(CGzDwRecord::Delete(&db, Dept("02", "车间")));
    EXPECT_FALSE(Man("03", "0013", "01", "1", "李四").Insert(&db));
    EXPECT_FALSE(Man("03", "0012", "01", "1", "张三丰").Modify(&db, Man("03", "0012", "01", "1", "张三")));
    EXPECT_FALSE(CGzMenRecord::Delete(&db, Man("03", "0012", "01", "1", "张三")));
    EXPECT_FALSE(CGzMenRecord::SetEmployeeCodeLength(&db, 6));
    // One message for each of the eight calls, and the same for all of them. Every call is valid
    // apart from the right, so no other check can have caused the refusal.
    EXPECT_EQ(Messages(), std::vector<CString>(8, "您无此项操作权限！"));
    // Two formats from the set-up and no item: the sum would show an added format or item, and
    // also a deleted format.
    EXPECT_EQ(Count("Select Count(*) From GzFmt") + Count("Select Count(*) From gzCol"), 2);
    EXPECT_EQ(Count("Select Count(*) From gzDw"), 2);
    EXPECT_EQ(Text("Select RTrim(NA) From GzMen"), CString("张三"));
    EXPECT_EQ(Count("Select Count(*) From GzMen"), 1);
    EXPECT_EQ(Count("Select Count(*) From SysCsTab"), 0);
}

// The pay sheet's save checks right 0604 in its transaction and refuses a
// figure or a text it cannot store before it, naming the employee and the item.
TEST_F(EmployeeTest, ThePaySheetSaveChecksTheRightAndTheNumbers) {
    ASSERT_TRUE(Item("1", "06", "基本").Insert(&db));
    Employee("03", "0012", "01", "1", "张三");
    Value("03", "0012", "01", "1", "06", 100);
    CGzValRecordArray values;
    CGzValRecord v;
    v.KNO = "0012";
    v.DW = "01";
    v.COL = 6;
    // Differs from the stored 100, so the figure in the table tells whether a save took place. COL
    // is a number, 6, while the list of items on the page holds the text 06.
    v.My = 2500.5;
    values.Add(v);
    CStringArray departments, items;
    departments.Add("01");
    items.Add("06");
    // LoadSheet records here what the page found in the database. SaveSheet takes it back to
    // recognise the page's employees and to notice rows that have changed since.
    CGzSheetRows loaded;
    CGzValRecord::LoadSheet(&db, "03", departments, "1", loaded);
    // True only if the expected figure is stored and GzVal holds no other row, so it catches a
    // lost value, a changed one and an extra one alike.
    auto stored = [&](double my) {
        return Count("Select Count(*) From GzVal Where TT='03' And KNO='0012' And COL='06' And My=" +
                     std::to_string(my)) == 1 &&
               Count("Select Count(*) From GzVal") == 1;
    };

    // No rights row for the operator: nothing written.
    EXPECT_FALSE(CGzValRecord::SaveSheet(&db, "03", "1", departments, items, values, loaded));
    EXPECT_EQ(Messages().back(), CString("您无此项操作权限！"));
    EXPECT_TRUE(stored(100));

    // From here on the right is present, and a refusal has to come from the data.
    Exec("Insert Into PWR(OPNO,PWR) Values('001','0604')");
    // Every figure the stores refuse (IsStorableFigure), and texts the column cannot hold.
    const struct {
        double my;
        const char* sy;
        const char* refusal;
    } wrongs[] = {
        {std::nan(""), "", "员工0012 张三的“基本”栏数值无效（NaN），不能存盘！"},
        {HUGE_VAL, "", "员工0012 张三的“基本”栏数值无效（+inf），不能存盘！"},
        {-HUGE_VAL, "", "员工0012 张三的“基本”栏数值无效（-inf），不能存盘！"},
        {1e15, "", "员工0012 张三的“基本”栏数值无效（1e+15，绝对值须小于1e15），不能存盘！"},
        {-1e308, "", "员工0012 张三的“基本”栏数值无效（-1e+308，绝对值须小于1e15），不能存盘！"},
        {0, "一二三四五六七八九十一二三四五六七八九十A",
         "员工0012 张三的“基本”栏文字长于40个字节（一个汉字占2个字节），不能存盘！"},
        {0, "备注\xB0", "员工0012 张三的“基本”栏文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
        {0, "\x81\x20", "员工0012 张三的“基本”栏文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
    };
    for (const auto& w : wrongs) {
        // Each case starts from the valid sheet and changes its only value, so the refusal belongs
        // to that value. The stored 100 must survive each time.
        CGzValRecordArray wrong = values;
        wrong[0].My = w.my;
        wrong[0].Sy = w.sy;
        EXPECT_FALSE(CGzValRecord::SaveSheet(&db, "03", "1", departments, items, wrong, loaded));
        EXPECT_EQ(Messages().back(), CString(w.refusal));
        EXPECT_TRUE(stored(100));
    }
    // A value of no employee the page loaded, or of one under another department.
    const struct {
        const char* code;
        const char* dept;
        const char* refusal;
    } strangers[] = {
        {"", "", "工资表中有一行没有员工代码，不能存盘！"},
        {"0013", "01", "员工0013不是本工资表部门01的员工，其工资不能存盘！"},
        {"0012", "02", "员工0012不是本工资表部门02的员工，其工资不能存盘！"},
    };
    for (const auto& w : strangers) {
        CGzValRecordArray wrong = values;
        wrong[0].KNO = w.code;
        wrong[0].DW = w.dept;
        EXPECT_FALSE(CGzValRecord::SaveSheet(&db, "03", "1", departments, items, wrong, loaded));
        EXPECT_EQ(Messages().back(), CString(w.refusal));
        EXPECT_TRUE(stored(100));
    }
    // Forty bytes and trailing blanks fit.
    CGzValRecordArray widest = values;
    // Twenty characters make exactly 40 bytes, and the two blanks after them are not counted
    // against the limit.
    widest[0].Sy = "一二三四五六七八九十一二三四五六七八九十  ";
    EXPECT_TRUE(CGzValRecord::SaveSheet(&db, "03", "1", departments, items, widest, loaded));
    // Saved with the same loaded rows although the save above has just changed the table. A
    // successful save therefore brings them up to date, and the page need not load again.
    EXPECT_TRUE(CGzValRecord::SaveSheet(&db, "03", "1", departments, items, values, loaded));
    EXPECT_TRUE(stored(2500.5));

    // Values without an employee code, stored by an earlier release: the month's
    // of the format go with its next save, whatever their department and item.
    Value("03", "", "", "1", "06", -5000);
    Value("03", "", "02", "1", "07", 1);
    Value("03", "", "", "2", "06", -5000);
    Value("04", "", "", "1", "06", -5000);
    EXPECT_TRUE(CGzValRecord::SaveSheet(&db, "03", "1", departments, items, values, loaded));
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='' And TT='03' And FMT='1'"), 0);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO=''"), 2);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='03' And KNO='0012' And My=2500.5"), 1);
}

// A pay sheet of April, department 01, saving items 01 to 09 (item 10 not on
// the page), loaded on one connection; another workstation then writes on a
// second connection before the page is saved. A save that would delete what
// the other wrote is refused, naming the department and month, and loses
// nothing of it; a write beside the page's rows lets the page save.
TEST_F(EmployeeTest, AStalePaySheetSaveIsRefusedAndLosesNothingOfTheOtherSave) {
    Exec("Insert Into PWR(OPNO,PWR) Values('001','0604')");
    CStringArray departments, items;
    departments.Add("01");
    for (int n = 1; n <= 10; ++n) {
        const CString number = FormatString("%02d", n);
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','" + std::string(number) + "','项" +
             std::string(number) + "','1','0','')");
        // Ten items are defined but nine are on the page. Item 10 serves below to show that the
        // save touches only its own items.
        if (n < 10) items.Add(number);
    }
    // March's figures are 101 to 110, above everything stored for April, so My>100 later picks out
    // the rows a month copy brought in.
    Employee("03", "0012", "01", "1");
    Employee("03", "0014", "01", "1", "王五");
    for (const char* code : {"0012", "0014"})
        for (int n = 1; n <= 10; ++n) Value("03", code, "01", "1", FormatString("%02d", n).GetString(), 100 + n);
    // April as the page finds it: 0012 and 0015 in department 01, 0016 in 02.
    auto april = [&] {
        Exec("Delete From GzMen Where TT='04'");
        Exec("Delete From GzVal Where TT='04'");
        Employee("04", "0012", "01", "1");
        Employee("04", "0015", "01", "1", "赵六");
        Employee("04", "0016", "02", "1", "钱七");
        for (int n = 1; n <= 10; ++n) {
            Value("04", "0012", "01", "1", FormatString("%02d", n).GetString(), 1);
            Value("04", "0015", "01", "1", FormatString("%02d", n).GetString(), 2);
        }
        Value("04", "0016", "02", "1", "01", 3);
    };
    // What the page holds: 9 in every saved item of its two employees.
    CGzValRecordArray page;
    for (const char* code : {"0012", "0015"})
        for (int n = 1; n <= 9; ++n) {
            CGzValRecord v;
            v.KNO = code;
            v.DW = "01";
            v.COL = n;
            v.My = 9;
            page.Add(v);
        }
    // A workspace of its own makes this a separate session on the same file, so its transactions
    // are independent of the page's connection.
    CDaoWorkspace otherSession;
    CDaoDatabase other(&otherSession);
    other.Open(path.c_str());
    CStringArray otherDepartments;
    otherDepartments.Add("01");
    const CString refusal = "部门01 办公室在04月的工资在本页读出之后已被修改（其他工作站存盘或复制月份），"
                            "本页没有存盘，请重新打开工资表！";
    // The first three cases change rows the page would replace and must be refused. The other four
    // write beside them, or store the same content again, and must let the page save. Each check
    // then looks for what the other workstation wrote.
    const struct {
        const char* what;
        std::function<void()> otherWrites;
        bool refused;
        std::function<void()> check;
    } cases[] = {
        {"adds an employee and enters his pay",
         [&] {
             ASSERT_TRUE(Man("04", "0013", "01", "1", "李四").Insert(&other));
             CGzSheetRows seen;
             CGzValRecord::LoadSheet(&other, "04", otherDepartments, "1", seen);
             CGzValRecordArray his;
             for (int n = 1; n <= 10; ++n) {
                 CGzValRecord v;
                 v.KNO = "0013";
                 v.DW = "01";
                 v.COL = n;
                 v.My = 50;
                 his.Add(v);
             }
             CStringArray all(items);
             // The other workstation saves item 10 as well, so ten of his values have to survive
             // although the page covers nine items.
             all.Add("10");
             ASSERT_TRUE(CGzValRecord::SaveSheet(&other, "04", "1", otherDepartments, all, his, seen));
         },
         true,
         [&] {
             EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And KNO='0013' And My=50"), 10);
             EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And My=9"), 0);
         }},
        {"copies March into April",
         [&] { ASSERT_EQ(CopyMonth(&other, "03", "04", vx::payroll::kCopyMonthRight), 2); },
         true,
         [&] {
             // Two employees with ten items give 20 rows, and the total is also 20: nothing of the
             // old April is left and nothing of the page was added.
             EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And My>100"), 20);
             EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04'"), 20);
             EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And KNO='0015'"), 0);
         }},
        {"changes a value of the page's items",
         [&] { other.Execute("Update GzVal Set My=7 Where TT='04' And KNO='0015' And COL='09'"); },
         true,
         [&] { EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And KNO='0015' And COL='09' And My=7"), 1); }},
        {"stores the page's values again in another order",
         [&] {
             other.Execute("Delete From GzVal Where TT='04' And DW='01'");
             // Employees and items are written in reverse order with the figures april stored: the
             // last digit of the code picks 1 for 0012 and 2 for 0015. The page compares what the
             // rows say, not the order they come in, so this is no change.
             for (const char* code : {"0015", "0012"})
                 for (int n = 10; n >= 1; --n)
                     other.Execute(CString("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('04','") + code +
                                   "','01','1','" + FormatString("%02d", n) + "'," + (code[3] == '2' ? "1" : "2") +
                                   ",'')");
         },
         false,
         [&] { EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And DW='01' And My=9"), 18); }},
        {"stores a value without an employee (an earlier release)",
         [&] { other.Execute("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('04','','','1','01',-5000,'')"); },
         false,
         [&] { EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And KNO=''"), 0); }},
        {"changes another department's value",
         [&] { other.Execute("Update GzVal Set My=8 Where TT='04' And KNO='0016'"); },
         false,
         [&] { EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And KNO='0016' And My=8"), 1); }},
        {"changes a value of an item the page does not save",
         [&] { other.Execute("Update GzVal Set My=6 Where TT='04' And KNO='0012' And COL='10'"); },
         false,
         [&] {
             // The value under item 10 belongs to an employee on the page but not to a saved item.
             // It must neither cause a refusal nor be deleted by the save, which still stores its
             // 18 values.
             EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And KNO='0012' And COL='10' And My=6"), 1);
             EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And DW='01' And My=9"), 18);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        april();
        CGzSheetRows loaded;
        // The order matters: the page loads first, the other workstation writes next, and the save
        // comes last with what was loaded before that write.
        CGzValRecord::LoadSheet(&db, "04", departments, "1", loaded);
        c.otherWrites();
        // Cleared after the other workstation's writes, so that only what the page's save reports
        // is counted.
        Messages().clear();
        EXPECT_EQ(CGzValRecord::SaveSheet(&db, "04", "1", departments, items, page, loaded), !c.refused);
        if (c.refused) {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0], refusal);
        } else {
            EXPECT_TRUE(Messages().empty());
        }
        c.check();
    }

    // Loaded again, the page saves; the next save starts from what it stored.
    april();
    CGzSheetRows loaded;
    CGzValRecord::LoadSheet(&db, "04", departments, "1", loaded);
    // Item 01 of employee 0012 is on the page, so the next save is refused. Loading again takes
    // the 5 into the loaded rows, and the same page then saves over it knowingly.
    other.Execute("Update GzVal Set My=5 Where TT='04' And KNO='0012' And COL='01'");
    EXPECT_FALSE(CGzValRecord::SaveSheet(&db, "04", "1", departments, items, page, loaded));
    CGzValRecord::LoadSheet(&db, "04", departments, "1", loaded);
    ASSERT_TRUE(CGzValRecord::SaveSheet(&db, "04", "1", departments, items, page, loaded));
    page[0].My = 4;
    // No load comes between the two saves: the first has updated the loaded rows, so the page does
    // not take its own values for someone else's. One of the 18 values is now 4, which leaves 17.
    ASSERT_TRUE(CGzValRecord::SaveSheet(&db, "04", "1", departments, items, page, loaded));
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And KNO='0012' And COL='01' And My=4"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='04' And DW='01' And My=9"), 17);
    other.Close();
}

}  // namespace

namespace {

// The readers the payroll documents use, over one small month.
TEST_F(EmployeeTest, ReadersOfEmployeesValuesAndItems) {
    // Item 01 is defined in both formats under different names, and item 03 in format 2 only. The
    // yearly reading below depends on which definition is taken for an employee of format 1.
    Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','01','基本','1','0','#c2*2')");
    Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('2','01','基本2','1','0','')");
    Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('2','03','备注','1','1','')");
    Employee("03", "0012", "01", "1");
    Employee("03", "0013", "02", "1", "李四");
    Employee("04", "0012", "01", "1");
    // Only April's row gets an account, so the account shows later which month's row a reader
    // returned.
    Exec("Update GzMen Set BANK='6222' Where TT='04'");
    Value("03", "0012", "01", "1", "01", 100);
    Value("03", "0013", "02", "1", "01", 50);
    Value("04", "0012", "01", "1", "01", 120);
    Value("04", "0012", "01", "1", "03", 0, "好");

    CGzMenRecordArray staff;
    CStringArray departments;
    departments.Add("02");
    departments.Add("05");
    // Department 05 has no employees and adds nothing; department 02 gives the one employee. The
    // list may name departments without staff.
    EXPECT_EQ(CGzMenRecord::LoadForDepartments(&db, "03", departments, "1", staff), 1);
    EXPECT_EQ(staff[0].KNO, CString("0013"));
    EXPECT_EQ(staff[0].NA, CString("李四"));
    EXPECT_EQ(staff[0].TT, CString("03"));
    staff.RemoveAll();
    // Employee 0012 has a row in March and one in April, but no month is passed. One row comes
    // back, that of the latest month, with the account set above.
    EXPECT_EQ(CGzMenRecord::LoadDepartmentEmployees(&db, "01", staff), 1);
    EXPECT_EQ(staff[0].TT, CString("04"));
    EXPECT_EQ(staff[0].BANK, CString("6222"));
    CStringArray months;
    EXPECT_EQ(CGzMenRecord::LoadMonths(&db, months), 2);
    EXPECT_EQ(months[1], CString("04"));

    CGzValRecordArray values;
    EXPECT_EQ(CGzValRecord::LoadMonth(&db, "03", "01", "1", values), 1);
    EXPECT_EQ(values[0].KNO, CString("0012"));
    EXPECT_EQ(values[0].COL, 1);
    EXPECT_DOUBLE_EQ(values[0].My, 100);
    values.RemoveAll();
    // One row for each pair of department and item: 01 with 100 and 02 with 50, ordered by
    // department.
    EXPECT_EQ(CGzValRecord::SumByDepartmentAndItem(&db, "03", "1", values), 2);
    EXPECT_EQ(values[1].DW, CString("02"));
    EXPECT_EQ(values[1].COL, 1);
    EXPECT_DOUBLE_EQ(values[1].My, 50);
    // An empty department stands for all of them, so both employees of March are counted.
    EXPECT_EQ(CGzValRecord::CountEmployees(&db, "03", CString(), "1"), 2);

    CGzColRecordArray items;
    CStringArray grid;
    CGzValRecord::LoadEmployeeYear(&db, "0012", items, grid);
    ASSERT_EQ(items.GetSize(), 2);
    // The definition from format 1, the employee's own, is used for item 01. Item 03 is listed
    // because he has a value under it in April, and it gets its text kind from format 2, the only
    // one that defines it.
    EXPECT_EQ(items[0].NA, CString("基本"));
    EXPECT_EQ(items[0].FLA, CString("#c2*2"));
    EXPECT_EQ(items[1].bStr, 1);
    // Twelve months times two items. A cell lies at (month - 1) x 2 + item position, so March's
    // first item is at 2 x 2 = 4 and April's text at 3 x 2 + 1 = 7. Months without values, such as
    // January, hold empty texts.
    ASSERT_EQ(grid.GetSize(), 24);
    EXPECT_EQ(TextToDouble(grid[2 * 2]), 100);
    EXPECT_EQ(TextToDouble(grid[3 * 2]), 120);
    EXPECT_EQ(grid[3 * 2 + 1], CString("好"));
    EXPECT_EQ(grid[0], CString());
}

}  // namespace

namespace {

// Two workstations on one year file, each having read the department list,
// released together: one deletes department 03 as its list shows it, the
// other renames it. Never both: a reported rename is never deleted
// afterwards, and a reported deletion leaves no department 03.
TEST_F(EmployeeTest, AStaleDepartmentListNeverDeletesARenameReportedElsewhere) {
    constexpr int kRounds = 40;
    int deletions = 0, renames = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A new file for each round, so the result of one race cannot influence the next.
        const std::string file = dir.file("dept" + std::to_string(round) + ".zpf");
        {
            CDaoDatabase d;
            d.Create(file.c_str());
            payrolltest::MakeSystemTables(d);
            CPayrollTables::UpgradeDatabase(&d);
            d.Execute("Insert Into gzDw(KNO,NA) Values('03','仓库')");
            d.Close();
        }
        // Each side keeps its own list. Both are read before the release, so whoever comes second
        // acts on a row that is out of date.
        CGzDwRecordArray seenByA, seenByB;
        vxtest::Workstation deleting{[&](CDaoDatabase& d) { CGzDwRecord::LoadList(&d, seenByA); },
                                     [&](CDaoDatabase& d) { return CGzDwRecord::Delete(&d, seenByA[0]); }};
        vxtest::Workstation renaming{[&](CDaoDatabase& d) { CGzDwRecord::LoadList(&d, seenByB); },
                                     [&](CDaoDatabase& d) { return Dept("03", "库房").Modify(&d, seenByB[0]); }};
        // The lead changes with the round, so that each side gets the chance to come first. A code
        // of 0 means that the side reported success.
        const std::array<int, 2> codes =
            vxtest::RunTwoWorkstations(file, round, deleting, renaming, vxtest::RaceLeadOfRound(round));
        CDaoDatabase d;
        d.Open(file.c_str());
        // Gives '-' when the department is gone, so that a deletion can be told from a rename by
        // one text.
        const CString left = QueryText(&d, "Select iif(Count(*)>0,Max(RTrim(NA)),'-') From gzDw Where KNO='03'");
        d.Close();
        deletions += codes[0] == 0;
        renames += codes[1] == 0;
        // Both sides start from the same shown row. Whichever acts second finds it changed or gone
        // and has to refuse, so two successes would mean that one of them ignored the other.
        EXPECT_FALSE(codes[0] == 0 && codes[1] == 0) << "round " << round << ": both reported success";
        if (codes[1] == 0) {
            EXPECT_EQ(left, CString("库房")) << "round " << round << ": a reported rename was lost";
        }
        if (codes[0] == 0) {
            EXPECT_EQ(left, CString("-")) << "round " << round;
        }
    }
    // Each side must have succeeded at least once over the forty rounds; otherwise only one order
    // of events would have been tried.
    EXPECT_GT(deletions, 0);
    EXPECT_GT(renames, 0);
}

// Two workstations, round after round, each leading some rounds and the rest
// released together: one saves a pay sheet of April it loaded before the
// release; the other adds an employee to the department and saves his pay
// from a sheet it loads then.
// A save that reported success is never lost.
TEST_F(EmployeeTest, AStalePaySheetSavedBesideAnotherWorkstationsLosesNothingReported) {
    constexpr int kRounds = 40;
    int lost = 0, pageSaves = 0, otherSaves = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string file = dir.file("race" + std::to_string(round) + ".zpf");
        {
            CDaoDatabase d;
            d.Create(file.c_str());
            payrolltest::MakeSystemTables(d);
            CPayrollTables::UpgradeDatabase(&d);
            // Saving a pay sheet needs this right. Without it both sides would be refused and the
            // race would show nothing.
            d.Execute("Insert Into PWR(OPNO,PWR) Values('001','0604')");
            d.Execute("Insert Into GzFmt(KNO,Na) Values('1','管理')");
            d.Execute("Insert Into gzDw(KNO,NA) Values('01','办公室')");
            for (const char* item : {"01", "02", "03"})
                d.Execute(CString("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','") + item +
                          "','项','1','0','')");
            d.Execute("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('04','0012','01','1','张三','')");
            // The employee starts with three values of 1. The page writes 9 and the newcomer's
            // sheet 50, so the figures left in the file show whose save they came from.
            for (const char* item : {"01", "02", "03"})
                d.Execute(CString("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('04','0012','01','1','") + item +
                          "',1,'')");
            d.Close();
        }
        CStringArray departments, items;
        departments.Add("01");
        for (const char* item : {"01", "02", "03"}) items.Add(item);
        // Three values of the employee for the department's sheet.
        auto pay = [](CGzValRecordArray& page, const char* code, double my) {
            for (int n = 1; n <= 3; ++n) {
                CGzValRecord v;
                v.KNO = code;
                v.DW = "01";
                v.COL = n;
                v.My = my;
                page.Add(v);
            }
        };
        // Filled before the release and used after it, so the page may save from rows that are
        // already stale. That is the situation under test.
        CGzSheetRows loaded;
        vxtest::Workstation page{
            [&](CDaoDatabase& d) { CGzValRecord::LoadSheet(&d, "04", departments, "1", loaded); },
            [&](CDaoDatabase& d) {
                CGzValRecordArray values;
                pay(values, "0012", 9);
                return CGzValRecord::SaveSheet(&d, "04", "1", departments, items, values, loaded);
            }};
        // Nothing is prepared before the release: this side reads its sheet only after adding the
        // employee. The new employee is then among the loaded ones, without which the save would
        // refuse his values as those of a stranger.
        vxtest::Workstation newcomer{nullptr, [&](CDaoDatabase& d) {
                                         if (!Man("04", "0013", "01", "1", "李四").Insert(&d)) return false;
                                         CGzSheetRows seen;
                                         CGzValRecord::LoadSheet(&d, "04", departments, "1", seen);
                                         CGzValRecordArray values;
                                         // The values just read are saved again together with the
                                         // new ones. If the page saved first, its three values of
                                         // 9 are among them and are kept.
                                         values.Append(seen.values);
                                         pay(values, "0013", 50);
                                         return CGzValRecord::SaveSheet(&d, "04", "1", departments, items, values,
                                                                        seen);
                                     }};
        const std::array<int, 2> codes =
            vxtest::RunTwoWorkstations(file, round, page, newcomer, vxtest::RaceLeadOfRound(round));
        CDaoDatabase d;
        d.Open(file.c_str());
        const long his = QueryLong(&d, "Select Count(*) From GzVal Where KNO='0013' And My=50");
        const long pages = QueryLong(&d, "Select Count(*) From GzVal Where KNO='0012' And My=9");
        d.Close();
        pageSaves += codes[0] == 0;
        otherSaves += codes[1] == 0;
        // Both sides may succeed here, unlike in the department race: the newcomer can load and
        // save after the page. Required is only that each reported save still has its three values
        // in the file; a refused one may leave any count.
        if ((codes[1] == 0 && his != 3) || (codes[0] == 0 && pages != 3)) {
            ++lost;
            ADD_FAILURE() << "round " << round << ": a reported save was lost (" << his << ", " << pages << ")";
        }
    }
    EXPECT_EQ(lost, 0);
    // Both sides must have saved at least once, or zero lost saves would prove little.
    EXPECT_GT(pageSaves, 0);
    EXPECT_GT(otherSaves, 0);
}

}  // namespace
