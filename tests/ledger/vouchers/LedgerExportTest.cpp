/*
 * Checks the export of a year's ledger into text files, down to the bytes and the number formats.
 * The tests for single lines come first: they fix how account codes, numbers and texts are
 * written. The fixture then fills a ledger with accounts, items and vouchers, exports it into a
 * directory of its own and compares the files read back with the expected lines. The format
 * description, which names the files and their fields, is checked apart, as are the messages shown
 * when files cannot be created.
 */
#include "ledger/vouchers/LedgerExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/util/NumberFormat.h"
#include "core/util/TextFile.h"
#include "core/util/TextHelpers.h"
#include "ledger/accounts/ExportLine.h"
#include "ledger/accounts/LedgerFixture.h"

using namespace ledgertest;

namespace {

// The raw bytes of a file; empty when there is none.
std::vector<unsigned char> Bytes(const std::string& path) {
    // Read as binary so that the byte order mark and the line ends arrive unchanged.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line of a UTF-16 file, as GBK text.
std::vector<CString> Lines(const std::string& path) {
    CTextFile file;
    std::vector<CString> lines;
    // A file that cannot be opened gives an empty list, just like a file without lines, so tests
    // that need the difference look at the file itself.
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) return lines;
    CString line;
    while (file.ReadString(line)) lines.push_back(line);
    file.Close();
    return lines;
}

// A file of the export's form: byte order mark, every line ending CR LF
// after its last field, never a TAB before the line end.
void ExpectExportForm(const std::string& path) {
    const std::vector<unsigned char> b = Bytes(path);
    ASSERT_GE(b.size(), 2u) << path;
    // FF FE is the byte order mark of little-endian UTF-16. The units below are therefore put
    // together low byte first: the bytes 0D 00 make 0x000D.
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFE);
    ASSERT_EQ(b.size() % 2, 0u);
    std::vector<unsigned> units;
    for (size_t i = 2; i < b.size(); i += 2) units.push_back(b[i] | (b[i + 1] << 8));
    // A file with nothing after the mark fails here, so this check suits just files that are
    // expected to hold lines.
    ASSERT_FALSE(units.empty()) << path;
    EXPECT_EQ(units.back(), unsigned('\n')) << path;
    for (size_t i = 0; i < units.size(); ++i) {
        // Both directions are checked: an LF needs a CR before it and a CR needs an LF after it,
        // so neither can stand alone.
        if (units[i] == '\n') {
            ASSERT_GE(i, 1u);
            EXPECT_EQ(units[i - 1], unsigned('\r')) << path;
        }
        if (units[i] == '\r') {
            ASSERT_LT(i + 1, units.size());
            EXPECT_EQ(units[i + 1], unsigned('\n')) << path;
            if (i > 0) {
                EXPECT_NE(units[i - 1], unsigned('\t')) << path;
            }
        }
    }
}

TEST(ExportLineTest, AccountCodesTakeTheLevelWidths) {
    // The widths are four digits for the first level and two for the next two. Short levels are
    // filled with zeros and long ones keep their last digits: 1002-1-3 gives 1002 01 03, and
    // 1002-123 gives 1002 23.
    CArray<int, int> widths;
    for (int w : {4, 2, 2}) widths.Add(w);
    const struct {
        const char* code;
        const char* exported;
    } cases[] = {{"1002-1-3", "10020103"}, {"1002-00-3", "100203"}, {"1002-123", "100223"},
                 {"1001", "1001"},         {"1002-01", "100201"},   {"1002-1-3-7", "100201037"}};
    // Two cases stand out: a level "00" is dropped, so 1002-00-3 becomes 100203, and a fourth
    // level, for which there is no width, is added as it stands, so the 7 ends 100201037.
    for (const auto& c : cases) EXPECT_EQ(CExportLine::AccountCode(c.code, widths), CString(c.exported)) << c.code;
}

TEST(ExportLineTest, FixedNumbersAreRoundedAsAPageShowsThemOthersAsPrintfWritesThem) {
    // A fixed format's figure is the one the program shows and stores
    // (FixedText: halves away from zero, no "-0.00"); any other as printf writes it.
    struct Fixed {
        const char* format;
        int decimals;
    };
    const Fixed fixed[] = {{"%.2lf", 2}, {"%.4lf", 4}, {"%.6lf", 6}, {"%lf", 6}, {"%.0lf", 0}};
    // Chosen for their edges: both zeros, halves that a double holds exactly (0.125) and ones it
    // cannot (2.675), tiny values that round to nothing, and sizes near the ends of the double
    // range.
    const double values[] = {0.0,      -0.0,        0.125,   0.135,     2.675,    -2.675,  1e-7,
                             -1e-7,    123456.785,  1e15,    -1e20,     1.7e308,  5e-324,  0.5,
                             1.5,      2.5,         -0.005,  99.995,    1.0 / 3,  150.004, 600.0049999,
                             1048906.125};
    for (const double value : values) {
        for (const Fixed& f : fixed) {
            CExportLine line;
            line.Number(f.format, value);
            EXPECT_EQ(line.GetLine(), FixedText(value, f.decimals)) << f.format << " " << value;
        }
        CExportLine line;
        line.Number("%g", value);
        EXPECT_EQ(line.GetLine(), FormatString("%g", value)) << value;
    }
    // Fixed texts beside the comparison above, so that a mistake shared by Number and FixedText
    // would still show. The double nearest to 2.675 lies just below it, yet -2.68 is expected for
    // the negative; 600.0049999 must stay 600.00, so rounding up may not reach too far.
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {{"%.2lf", 0.125, "0.13"},        {"%.2lf", -2.675, "-2.68"}, {"%.2lf", -0.0, "0.00"},
                 {"%.2lf", 99.995, "100.00"},     {"%.0lf", 2.5, "3"},        {"%.2lf", 1048906.125, "1048906.13"},
                 {"%.2lf", 600.0049999, "600.00"}, {"%lf", 1.0 / 3, "0.333333"}};
    for (const auto& c : cases) {
        CExportLine line;
        line.Number(c.format, c.value);
        EXPECT_EQ(line.GetLine(), CString(c.text)) << c.format << " " << c.value;
    }
    CExportLine line;
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied.
    line.Integer(-2147483647 - 1);
    line.Integer(0);
    line.Text("x");
    line.Integer(42);
    // Tabs stand between the fields and not after the last; texts are put in quotation marks and
    // integers are not.
    EXPECT_EQ(line.GetLine(), CString("-2147483648\t0\t\"x\"\t42"));
}

class LedgerExportTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        // The export gets a directory of its own beneath the temporary one, so its files do not
        // mix with the ledger file.
        out = dir.path() + "/out";
        std::filesystem::create_directory(out);
        owner.entityName = "星光公司";
        owner.versionText = "A4.6.1";
        owner.year = 2024;
        // The codes have one to three levels, matching the widths 4,2,2. Account 1002-01 carries
        // the currency USD and 1403 the unit 吨, which the voucher and account files must show.
        Account("'1001','现金',1,'0','0','','',''");
        Account("'1002','银行',1,'0','0','','',''");
        Account("'1002-01','美元户',2,'0','2','USD','',''");
        Account("'1002-01-03','分户',3,'0','0','','',''");
        Account("'1403','原材料',1,'0','1','吨','',''");
    }
    // The caller passes the values ready quoted, in the order of the columns named here.
    void Account(const std::string& values) {
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,K0,K1) Values(" + values + ")");
    }
    void WithItems() {
        // Account 1122 uses item groups 0 and 1. The first digit of an item code is its group, so
        // 201 belongs to group 2, which no account uses.
        Account("'1122','应收',1,'a','0','','0','1'");
        Exec("Insert Into PRG(KNO,Na) Values('0001','客户甲')");
        Exec("Insert Into PRG(KNO,Na) Values('101','部门乙')");
        Exec("Insert Into PRG(KNO,Na) Values('201','其他')");
    }
    void Header(const char* tt, const char* cer, const char* mk, const char* opn) {
        Exec(std::string("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('2024") + tt + "15','" + tt + "','" +
             cer + "','001','" + opn + "',2,'0','" + mk + "','0')");
    }
    void Line(const char* tt, const char* cer, int rn, const char* kno, int f, double my, double nu,
              const char* mk = "4") {
        // The summary is made from the line number, so an expected line shows which row it came
        // from.
        CString sql;
        sql.Format("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) "
                   "Values('2024%s15','%s','%s','%s',%d,'','摘要%d','%s','001','0','0',%d,%.2f,%.2f)",
                   tt, tt, cer, mk, rn, rn, kno, f, my, nu);
        db.Execute(sql);
    }
    void Item(const char* tt, const char* cer, int rn, const char* k0, const char* k1, int f, double my) {
        CString sql;
        // Item rows go into PM and are fixed to account 1122; the P0 row for the same amount has
        // to be written separately with Line.
        sql.Format("Insert Into PM(T,TT,CER,RN,MRY,KNO,KNO0,KNO1,KNO2,KNO3,KNO4,F,MY,NU,MK) "
                   "Values('2024%s15','%s','%s',%d,'应收款','1122','%s','%s','','','',%d,%.2f,0,'4')",
                   tt, tt, cer, rn, k0, k1, f, my);
        db.Execute(sql);
    }
    std::string File(const char* name) const { return out + "/" + name; }

    std::string out;
    CLedgerExport::Owner owner;
};

TEST_F(LedgerExportTest, WritesEveryFileOfTheYear) {
    WithItems();
    // Opening balance of 1001, then voucher 03/0001 (reviewed) and 03/0002.
    Line("01", "", 0, "1001", 1, 1000, 0);
    Header("03", "0001", "4", "002");
    Item("03", "0001", 1, "0001", "101", 1, 100);
    Line("03", "0001", 1, "1122", 1, 100, 0);
    Line("03", "0001", 2, "1403", 1, 50, 5);
    Line("03", "0001", 3, "1002-01", -1, 150, 0);
    // Voucher 0002 is not reviewed: state 0 and no reviewer. It must be exported as a voucher but
    // left out of the balances.
    Header("03", "0002", "0", "");
    Line("03", "0002", 1, "1001", 1, 20, 0, "0");
    Line("03", "0002", 2, "1002-01", -1, 20, 2, "0");

    CLedgerExport::ExportData(CString(out.c_str()), owner, &db);
    EXPECT_TRUE(Messages().empty());
    for (const char* name : {"DZZB.txt", "KJKM.txt", "XM0.txt", "XM1.txt", "JZPZ.txt", "KMYE.txt"})
        ExpectExportForm(File(name));
    // Group 2 has an item but no account using it, so it gets no file.
    EXPECT_FALSE(std::filesystem::exists(File("XM2.txt")));

    EXPECT_EQ(Lines(File("DZZB.txt")),
              std::vector<CString>{"\"001\"\t\"星光公司会计账簿\"\t\"星光公司\"\t\"002\"\t\"未定义\"\t\"未定义\"\t"
                                   "\"Vexlor开发组\"\t\"A4.6.1版\"\t\"2024\"\t\"人民币\"\t\"4,2,2\""});
    EXPECT_EQ(Lines(File("KJKM.txt")),
              (std::vector<CString>{"\"1001\"\t\"现金\"\t1\t\"0\"\t\"\"\t\"资产\"\t\"\"\t\"借\"",
                                    "\"1002\"\t\"银行\"\t1\t\"0\"\t\"\"\t\"资产\"\t\"\"\t\"借\"",
                                    "\"100201\"\t\"美元户\"\t2\t\"0\"\t\"\"\t\"资产\"\t\"\"\t\"借\"",
                                    "\"10020103\"\t\"分户\"\t3\t\"0\"\t\"\"\t\"资产\"\t\"\"\t\"借\"",
                                    "\"1122\"\t\"应收\"\t1\t\"1\"\t\"项目0/项目1\"\t\"资产\"\t\"\"\t\"借\"",
                                    "\"1403\"\t\"原材料\"\t1\t\"0\"\t\"\"\t\"资产\"\t\"吨\"\t\"借\""}));
    // The group digit is cut off, as the file already stands for the group: 0001 becomes 001 and
    // 101 becomes 01.
    EXPECT_EQ(Lines(File("XM0.txt")), std::vector<CString>{"\"001\"\t\"客户甲\""});
    EXPECT_EQ(Lines(File("XM1.txt")), std::vector<CString>{"\"01\"\t\"部门乙\""});

    // The P0 line of the item account is left out; numbers run on without a gap.
    const CString tail = "\t\"\"\t\"\"\t\"\"\t\"\"\t2\t\"001\"\t\"002\"\t\"002\"\t\"\"\t\"1\"\t\"0\"";
    // The unreviewed voucher differs in the end of its lines: the reviewer's fields are empty and
    // the mark is 0 instead of 1.
    const CString tail2 = "\t\"\"\t\"\"\t\"\"\t\"\"\t2\t\"001\"\t\"\"\t\"\"\t\"\"\t\"0\"\t\"0\"";
    // Prices and rates are worked out from the row: 50 for a quantity of 5 gives 10.0000, and 20
    // for 2 dollars gives 10.000000. The first line for 100201 has no foreign amount, so its
    // currency stays empty and its rate is zero.
    EXPECT_EQ(Lines(File("JZPZ.txt")),
              (std::vector<CString>{
                  "\"20240315\"\t\"\"\t\"0001\"\t1\t\"应收款\"\t\"1122\"\t100.00\t0.00\t\"\"\t0.00\t0.00\t0.000000\t"
                  "0.0000\t0.0000\t\"001/01\"" + tail,
                  "\"20240315\"\t\"\"\t\"0001\"\t2\t\"摘要2\"\t\"1403\"\t50.00\t0.00\t\"\"\t0.00\t0.00\t0.000000\t"
                  "5.0000\t10.0000\t\"\"" + tail,
                  "\"20240315\"\t\"\"\t\"0001\"\t3\t\"摘要3\"\t\"100201\"\t0.00\t150.00\t\"\"\t0.00\t0.00\t0.000000\t"
                  "0.0000\t0.0000\t\"\"" + tail,
                  "\"20240315\"\t\"\"\t\"0002\"\t1\t\"摘要1\"\t\"1001\"\t20.00\t0.00\t\"\"\t0.00\t0.00\t0.000000\t"
                  "0.0000\t0.0000\t\"\"" + tail2,
                  "\"20240315\"\t\"\"\t\"0002\"\t2\t\"摘要2\"\t\"100201\"\t0.00\t20.00\t\"USD\"\t0.00\t2.00\t"
                  "10.000000\t0.0000\t0.0000\t\"\"" + tail2}));

    // Keys of P0 then of PM, twelve months each; only reviewed lines count.
    const std::vector<CString> balances = Lines(File("KMYE.txt"));
    // The five keys are the four accounts with P0 rows, 1122 among them, and 1122 once more with
    // its items 001/01 from PM.
    ASSERT_EQ(balances.size(), 5u * 12u);
    // A month's line: the key's three texts, the twelve values, the month.
    auto row = [](const char* key, std::initializer_list<double> values, int month) {
        // The twelve values are four groups of three, for opening, debit, credit and closing.
        // Within a group the amount comes first and the quantity second, as the rows of 1403 show.
        CString s = key, one;
        for (double value : values) {
            one.Format("\t%lf", value);
            s += one;
        }
        one.Format("\t\"%02d\"", month);
        return s + one;
    };
    auto has = [&](const CString& line) {
        return std::find(balances.begin(), balances.end(), line) != balances.end();
    };
    for (int m = 1; m <= 12; ++m) {
        // The unreviewed debit of 20 in March would make 1020 from then on; the balance must stay
        // 1000 in all twelve months.
        EXPECT_TRUE(has(row("\"1001\"\t\"\"\t\"\"", {1000, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0}, m))) << m;
        // The item's 100 is a debit in March, part of the closing balance from March and of the
        // opening balance from April.
        const double open = m <= 3 ? 0 : 100, debit = m == 3 ? 100 : 0, close = m < 3 ? 0 : 100;
        EXPECT_TRUE(has(row("\"1122\"\t\"\"\t\"001/01\"", {open, 0, 0, debit, 0, 0, 0, 0, 0, close, 0, 0}, m)))
            << m;
    }
    // A credit balance is written as a negative number. It is -150 and not -170, since the 20 of
    // the unreviewed voucher do not count, and it is carried on to December without new movement.
    EXPECT_TRUE(has(row("\"100201\"\t\"USD\"\t\"\"", {0, 0, 0, 0, 0, 0, 150, 0, 0, -150, 0, 0}, 3)));
    EXPECT_TRUE(has(row("\"100201\"\t\"USD\"\t\"\"", {-150, 0, 0, 0, 0, 0, 0, 0, 0, -150, 0, 0}, 12)));
    EXPECT_TRUE(has(row("\"1403\"\t\"\"\t\"\"", {0, 0, 0, 50, 5, 0, 0, 0, 0, 50, 5, 0}, 3)));
    EXPECT_TRUE(has(row("\"1403\"\t\"\"\t\"\"", {50, 5, 0, 0, 0, 0, 0, 0, 0, 50, 5, 0}, 7)));
}

TEST_F(LedgerExportTest, WithoutItemAccountsThereAreNoItemFilesOrSections) {
    CLedgerExport::ExportData(CString(out.c_str()), owner, &db);
    for (int d = 0; d < 10; ++d) EXPECT_FALSE(std::filesystem::exists(File(("XM" + std::to_string(d) + ".txt").c_str())));
    const CString format = CLedgerExport::GetExportFormat(&db);
    // Find gives a negative index when the text does not occur, so below zero means the section is
    // absent.
    EXPECT_LT(format.Find("[辅助核算项档案]"), 0);
    EXPECT_LT(format.Find("[项目"), 0);
    const CString head = "[电子账簿]\r\nDZZB.txt\r\n电子账簿编号,C..5\r\n";
    const CString end = "记账标志,C1\r\n作废标志,C1\r\n\r\n";
    EXPECT_EQ(format.Left(head.GetLength()), head);
    EXPECT_GE(format.Find("期末外币余额,D20.2\r\n会计月度,C2\r\n\r\n[记账凭证]\r\nJZPZ.txt\r\n"), 0);
    EXPECT_EQ(format.Right(end.GetLength()), end);
    // A ledger without vouchers still gets its voucher file, holding the byte order mark and
    // nothing else.
    EXPECT_EQ(Bytes(File("JZPZ.txt")), (std::vector<unsigned char>{0xFF, 0xFE}));
    EXPECT_TRUE(Lines(File("JZPZ.txt")).empty());
}

TEST_F(LedgerExportTest, DescriptionNamesTheItemGroupsInUse) {
    WithItems();
    const CString format = CLedgerExport::GetExportFormat(&db);
    // One search over the whole stretch checks that the item sections sit between the account and
    // balance sections, in the order of the groups.
    EXPECT_GE(format.Find("余额方向,C..4\r\n\r\n[辅助核算项档案]\r\n项目0\r\n项目1\r\n\r\n[项目0]\r\nXM0.txt\r\n"
                          "项目0编号,C..30\r\n项目0名称,C..60\r\n\r\n[项目1]\r\nXM1.txt\r\n项目1编号,C..30\r\n"
                          "项目1名称,C..60\r\n\r\n[科目余额及发生额]\r\n"),
              0);
}

TEST_F(LedgerExportTest, AFileThatCannotBeCreatedIsSkipped) {
    WithItems();
    // A directory under the file's name makes creating that one file fail, while its neighbours
    // can still be written.
    std::filesystem::create_directory(File("KJKM.txt"));
    CLedgerExport::ExportData(CString(out.c_str()), owner, &db);
    EXPECT_EQ(Messages(), std::vector<CString>{"创建会计科目文件失败！"});
    for (const char* name : {"DZZB.txt", "XM0.txt", "XM1.txt"}) ExpectExportForm(File(name));
    // There are no vouchers in this test, so the voucher file has no line and would fail the form
    // check; it is enough that both files exist.
    for (const char* name : {"JZPZ.txt", "KMYE.txt"}) EXPECT_TRUE(std::filesystem::is_regular_file(File(name)));

    Messages().clear();
    // With the whole directory missing each file fails by itself. The six messages also show the
    // order in which the files are written.
    CLedgerExport::ExportData(CString((out + "/missing").c_str()), owner, &db);
    EXPECT_EQ(Messages(), (std::vector<CString>{"创建电子账簿文件失败！", "创建会计科目文件失败！", "创建XM0.txt文件失败！",
                                                "创建XM1.txt文件失败！", "创建记账凭证文件失败！",
                                                "创建科目余额表文件失败！"}));
}

}  // namespace
