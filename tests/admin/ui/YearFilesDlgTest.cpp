// The year data files dialog: its list, a new year file from the nearest
// earlier year or with the default rows, the folder check, deletion.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "AdminFixture.h"
#include "admin/BusinessMonths.h"
#include "admin/ui/YearFilesDlg.h"
#include "app/QxDataType.h"
#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "res/AdminResources.h"

namespace {

// A module with one group of its own and one shared group, which records what
// it is asked to carry forward; it can fail the creation of its tables.
class RecordingModule : public CQxDataType {
public:
    // The null template registers the module without a document type of its own.
    void Register() override {
        m_nModule = 7;
        RegisterDocTemplate(nullptr);
    }
    // Throwing here makes the creation of a year file fail after work on it has begun, which the
    // test of failed creation relies on.
    void UpgradeDatabase(CDaoDatabase*) override {
        if (failTables) throw CDaoException(3163, "表无法建立");
    }
    // The three arrays run in parallel: one index gives the number, title and table of one group.
    // In CopyTableGroup, number 1 arrives as kind 0, group 1, and number 100 as kind 1, group 0.
    void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) override {
        numbers.Add(1);
        titles.Add("仓库");
        tables.Add("CK");
        numbers.Add(100);
        titles.Add("外币");
        tables.Add("WB");
    }
    // Nothing is written to either database; the record of kind and group, such as 0/1, is the
    // whole effect.
    void CopyTableGroup(int nKind, int nGroup, CDaoDatabase*, CDaoDatabase*, CCopyStatusSink*) override {
        copied.push_back(FormatString("%d/%d", nKind, nGroup));
    }
    std::vector<CString> copied;
    bool failTables = false;
};

class YearFilesDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        module = static_cast<RecordingModule*>(app.InitializeDataType(std::make_unique<RecordingModule>()));
    }
    CString Make(int year) { return vxtest::MakeYearFile(app, folder, year); }
    // Builds the name without creating a file, so it also serves for years that the dialog has yet
    // to create.
    CString PathOf(int year) { return folder + FormatString("/%d.zpf", year); }
    // Reads the entries in list order, so comparing the result checks the sorting as well as the
    // content.
    static std::vector<CString> Years(CYearFilesDlg& d) {
        std::vector<CString> years;
        for (int i = 0; i < d.m_yearList.GetCount(); ++i) {
            CString text;
            d.m_yearList.GetText(i, text);
            years.push_back(text);
        }
        return years;
    }
    static BOOL NewEnabled(CYearFilesDlg& d) { return d.GetDlgItem(IDOK)->IsWindowEnabled(); }
    static void Type(CYearFilesDlg& d, int id, const char* text) { d.SetDlgItemText(id, text); }
    // Types the year and presses 新建 (the driver's dialog).
    static void Create(CYearFilesDlg& d, const char* year) {
        Type(d, vxres::IDC_YEAR_YEAR, year);
        d.SendMessage(WM_COMMAND, IDOK);
    }
    std::vector<CString> Texts() {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // Runs the dialog on the folder; the driver works it, then it is closed.
    INT_PTR Show(const CString& on, std::function<void(CYearFilesDlg&)> work) {
        CYearFilesDlg dlg;
        // The folder has to be set before the dialog runs, because the list is filled from it.
        dlg.m_strFolder = on;
        const INT_PTR result = RunDialog<CYearFilesDlg>(dlg, [work](CYearFilesDlg& d) {
            work(d);
            d.SendMessage(WM_COMMAND, IDCANCEL);
        });
        // The folder ends in a slash, so a created 2006 gives a text ending in /2006. It stays
        // empty when nothing was created.
        created = dlg.m_strCreatedFolder + dlg.m_strCreatedYear;
        return result;
    }
    void PressDelete(CYearFilesDlg& d, const char* year) {
        // The entry is selected first because the Delete key acts on the current selection. The
        // key goes straight to the list and does not depend on the focus.
        d.m_yearList.SetCurSel(d.m_yearList.FindStringExact(-1, year));
        d.m_yearList.SendMessage(WM_KEYDOWN, VK_DELETE);
    }

    RecordingModule* module = nullptr;
    CString created;
};

TEST_F(YearFilesDlgTest, ListsTheFilesThatOpenAsYearFiles) {
    Make(2004);
    vxtest::MakeYearFile(app, folder, "2005.ZPF", 2005);  // the extension in any case
    Make(2006);
    vx::CreateFolderTree(folder + "/2010.zpf");                      // a folder
    std::ofstream(vx::NativePath(folder + "/2009.zpf")) << "no database";  // does not open
    vxtest::MakeYearFile(app, folder, "2006a.zpf", 2006);            // not a year name
    vxtest::MakeYearFile(app, folder, "2007.zpf", 2008);             // a year that differs
    // The 2006 file is a good year file and would be listed if it could be written to; the
    // read-only attribute alone keeps it out.
    SetFileAttributes(PathOf(2006), FILE_ATTRIBUTE_READONLY);
    Show(folder, [](CYearFilesDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("建立新年度数据文件"));
        EXPECT_EQ(Years(d), (std::vector<CString>{"2004", "2005"}));
        // The map keeps the file name as it is on disk, capitals included, so the path still works
        // where case matters.
        EXPECT_EQ(d.GetYearFiles().at("2005").Right(8), CString("2005.ZPF"));
    });
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(YearFilesDlgTest, NewIsEnabledForAFourDigitYearFrom1990NotListed) {
    Make(2005);
    Show(folder, [](CYearFilesDlg& d) {
        struct Case {
            const char* year;
            BOOL enabled;
        };
        // 1990 is the lowest year accepted and 1989 the first one below it. 2005 is refused
        // because it is listed already, and 0999 has four digits but is too small.
        const Case cases[] = {{"2007", TRUE}, {"1990", TRUE}, {"1989", FALSE}, {"2005", FALSE},
                              {"200", FALSE},  {"", FALSE},    {"0999", FALSE}};
        for (const Case& c : cases) {
            Type(d, vxres::IDC_YEAR_YEAR, c.year);
            EXPECT_EQ(NewEnabled(d), c.enabled) << c.year;
        }
        // The edit field itself turns down text with a letter in it, before the rule for the
        // button comes into play.
        EXPECT_FALSE(d.m_yearEdit.IsTextValid("20a7"));
        // A valid year is typed first, so that the change of folder has something to clear.
        Type(d, vxres::IDC_YEAR_YEAR, "2007");
        Type(d, vxres::IDC_YEAR_FOLDER, "/其他");  // a new folder empties the year and the list
        EXPECT_EQ(d.m_strYear, CString());
        EXPECT_TRUE(Years(d).empty());
        EXPECT_FALSE(NewEnabled(d));
    });
}

TEST_F(YearFilesDlgTest, TheFirstFileOfAFolderGetsTheDefaultRows) {
    const CString target = folder + "/新/甲";  // missing folders are created
    Show(target, [](CYearFilesDlg& d) {
        Create(d, "2006");
        // A successful creation leaves the dialog open with the new year listed and selected and
        // the year field emptied, ready for another one.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Years(d), std::vector<CString>{"2006"});
        EXPECT_EQ(d.m_yearList.GetCurSel(), 0);
        EXPECT_EQ(d.m_strYear, CString());
        EXPECT_EQ(d.m_strFolder.Right(1), CString("/"));
    });
    const CString path = target + "/2006.zpf";
    // Two messages, the question and the result. The folder holds no other year to copy from, so
    // the second one does not offer a carry-forward.
    EXPECT_EQ(Texts(), (std::vector<CString>{FormatString("真的要在：\n%s\n位置下建立2006年的数据文件吗？", target.GetString()),
                                             FormatString("年度文件“%s” 创建成功！", path.GetString())}));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(created, target + "/2006");
    EXPECT_TRUE(module->copied.empty());
    CDaoDatabase db;
    ASSERT_TRUE(OpenDatabase(&db, path));
    EXPECT_EQ(QueryLong(&db, "SELECT Count(*) FROM OPR"), 2);
    // Together with the total of 2 above, this shows that the default operators are exactly 101
    // and 102.
    EXPECT_EQ(QueryLong(&db, "SELECT Count(*) FROM OPR WHERE OPNO='101' OR OPNO='102'"), 2);
    EXPECT_EQ(QueryLong(&db, "SELECT Max(PY) FROM SYSTAB"), 2006);
    // The last argument picks the end of the month with 1 and its start with 0.
    EXPECT_EQ(CBusinessMonths::GetMonthDateText(&db, 12, 1), CString("20061231"));
}

TEST_F(YearFilesDlgTest, ANewYearStartsFromTheNearestEarlierYear) {
    Make(2004);
    Make(2008);
    // 2005 is the nearest earlier year for both 2007 and 2006, with 2004 and 2008 there as wrong
    // choices. Its rows are changed so that the tests below can tell what is taken over, what is
    // reset and what is left out.
    vxtest::ExecuteOn(Make(2005), {"UPDATE SYSTAB SET NA='乙公司',MM=7,T13='留'",
                                   "UPDATE SysCsTab SET CsVal='20051226' WHERE CS=4 AND CSN=1",
                                   "UPDATE SysCsTab SET CsVal='20060126' WHERE CS=4 AND CSN=2",
                                   "INSERT INTO SysCsTab(CS,CSN,CSNA,CSVAL) VALUES(9000,1,'文档','x')",
                                   "INSERT INTO SysCsTab(CS,CSN,CSNA,CSVAL) VALUES(6,1,'已核算','01')",
                                   "INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','王五','')"});
    // One answer is used per message, in order. The third belongs to the notice that the
    // carry-forward is finished, so leaving it out would shift the answers for 2006.
    prompts.messageAnswers = {IDYES, IDYES, IDOK, IDYES, IDNO};  // create 2007 and carry forward; create 2006 alone
    Show(folder, [](CYearFilesDlg& d) {
        Create(d, "2007");
        // 2006 is created after 2007 but has to appear before it, so the list is kept in order of
        // year.
        Create(d, "2006");
        EXPECT_EQ(Years(d), (std::vector<CString>{"2004", "2005", "2006", "2007", "2008"}));
    });
    for (const auto& m : prompts.messages) SCOPED_TRACE(m.text.GetString());
    ASSERT_EQ(Texts().size(), 5u) << ::testing::PrintToString(Texts());
    EXPECT_EQ(prompts.messages[1].text,
              FormatString("年度文件“%s” 创建成功！\n\n要执行2005─→2007年数据结转吗？", PathOf(2007).GetString()));
    EXPECT_EQ(prompts.messages[1].type, UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(prompts.messages[2].text, CString("结转完毕！"));
    // One pair of entries from the 2007 run; the declined offer for 2006 adds none.
    EXPECT_EQ(module->copied, (std::vector<CString>{"0/1", "1/0"}));
    EXPECT_EQ(prompts.messages[4].text,
              FormatString("年度文件“%s” 创建成功！\n\n要执行2005─→2006年数据结转吗？", PathOf(2006).GetString()));

    CDaoDatabase db;
    ASSERT_TRUE(OpenDatabase(&db, PathOf(2007)));
    // The name and T13 come from 2005, the year becomes 2007, and the month count MM goes back
    // from 7 to 0.
    EXPECT_EQ(QueryText(&db, "SELECT RTrim(NA)+'/'+Str(PY)+'/'+Str(MM)+'/'+RTrim(T13) FROM SYSTAB"),
              CString("乙公司/ 2007/ 0/留"));  // Str keeps a blank for the sign
    EXPECT_EQ(QueryLong(&db, "SELECT Count(*) FROM OPR WHERE OPNO='103'"), 1);
    // Dates move by the distance between the years: 2005 to 2007 turns 20051226 into 20071226. For
    // 2006 below, 20060126 becomes 20070126, so a date in the following year stays in the
    // following year.
    EXPECT_EQ(CBusinessMonths::GetMonthDateText(&db, 1, 0), CString("20071226"));
    EXPECT_EQ(CBusinessMonths::GetMonthDateText(&db, 12, 1), CString("20071231"));
    // Rows of the kinds 9000 and 6 were in the source but belong to that year and are dropped from
    // the copy.
    EXPECT_EQ(QueryLong(&db, "SELECT Count(*) FROM SysCsTab WHERE CS=9000 OR CS=6"), 0);
    // The same database object is used for the next file, so the first one is closed before it.
    db.Close();
    ASSERT_TRUE(OpenDatabase(&db, PathOf(2006)));
    EXPECT_EQ(CBusinessMonths::GetMonthDateText(&db, 2, 0), CString("20070126"));
    EXPECT_EQ(CBusinessMonths::GetMonthDateText(&db, 1, 0), CString("20061226"));
    EXPECT_EQ(QueryLong(&db, "SELECT Max(MM) FROM SYSTAB"), 0);
}

TEST_F(YearFilesDlgTest, CopiedMonthStartsAreRealDaysOfTheNewYear) {
    // 29 February exists in 2004 and 2008 but not in 2005. Moving the year alone would give
    // 20050229, so the day is cut back to the 28th there and kept for 2008.
    vxtest::ExecuteOn(Make(2004), {"UPDATE SysCsTab SET CsVal='20040229' WHERE CS=4 AND CSN=3"});
    // Each creation takes two answers: yes to the new file, no to the carry-forward.
    prompts.messageAnswers = {IDYES, IDNO, IDYES, IDNO};  // create 2008 and 2005 from 2004, no carry
    Show(folder, [](CYearFilesDlg& d) {
        Create(d, "2008");
        Create(d, "2005");
    });
    CDaoDatabase db;
    ASSERT_TRUE(OpenDatabase(&db, PathOf(2005)));
    EXPECT_EQ(CBusinessMonths::GetMonthDateText(&db, 3, 0), CString("20050228"));
    db.Close();
    ASSERT_TRUE(OpenDatabase(&db, PathOf(2008)));
    EXPECT_EQ(CBusinessMonths::GetMonthDateText(&db, 3, 0), CString("20080229"));
}

TEST_F(YearFilesDlgTest, AYearBeforeAllStartsFromTheEarliest) {
    Make(2005);
    vxtest::ExecuteOn(Make(2006), {"UPDATE SYSTAB SET NA='晚'"});
    // The two names tell the possible sources apart: 早 in the new file means that 2005 was used
    // and not 2006.
    vxtest::ExecuteOn(PathOf(2005), {"UPDATE SYSTAB SET NA='早'"});
    // Cancel at the carry-forward question skips the copying but keeps the file just created,
    // which is opened below.
    prompts.messageAnswers = {IDYES, IDCANCEL};
    Show(folder, [](CYearFilesDlg& d) { Create(d, "2003"); });
    CDaoDatabase db;
    ASSERT_TRUE(OpenDatabase(&db, PathOf(2003)));
    EXPECT_EQ(QueryText(&db, "SELECT RTrim(NA) FROM SYSTAB"), CString("早"));
    EXPECT_EQ(CBusinessMonths::GetMonthDateText(&db, 1, 0), CString("20030101"));
    EXPECT_TRUE(module->copied.empty());
}

TEST_F(YearFilesDlgTest, UnusableFoldersAreRefused) {
    struct Case {
        const char* typed;
        const char* folder;  // empty: refused
    };
    const CString base = CString(dir.path().c_str());
    // Refused are a doubled slash, a relative path, the characters colon, asterisk and bar, and an
    // empty text.
    const Case cases[] = {{"/a//b", ""}, {"相对/路径", ""}, {"/a:b", ""}, {"/a*b", ""}, {"/a|b", ""}, {"", ""}};
    for (const Case& c : cases) {
        CString folder;
        EXPECT_FALSE(CYearFilesDlg::NormalizeFolder(c.typed, folder)) << c.typed;
    }
    CString made;
    // Backslashes become slashes, the missing folders are created and a closing slash is added.
    // The call after it shows that a folder that already exists in this form is accepted too.
    EXPECT_TRUE(CYearFilesDlg::NormalizeFolder(base + "\\一\\二", made));
    EXPECT_EQ(made, base + "/一/二/");
    EXPECT_TRUE(vx::FolderExists(made));
    EXPECT_TRUE(CYearFilesDlg::NormalizeFolder(base + "/一/二/", made));

    Show(base + "//x", [](CYearFilesDlg& d) {
        Create(d, "2006");
        // After the refusal the focus is in the folder field, where the text has to be corrected.
        EXPECT_EQ(d.GetFocus(), &d.m_folderEdit);
    });
    // The question comes first and the error second, so the folder is checked after the user has
    // agreed to the creation.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, CString("账套文件夹名无效！"));
    EXPECT_EQ(prompts.messages[1].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(created.IsEmpty());
}

TEST_F(YearFilesDlgTest, AFailedCreationLeavesNoFile) {
    module->failTables = true;
    Show(folder, [](CYearFilesDlg& d) { Create(d, "2006"); });
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, FormatString("创建年度文件“%s” 失败！", (folder + "/2006.zpf").GetString()));
    // The partly made file is removed again; otherwise it would stand in the way of another
    // attempt at the same year.
    EXPECT_FALSE(vx::FileExists(folder + "/2006.zpf"));
    EXPECT_TRUE(created.IsEmpty());

    // A file of that name that is no year file is left alone.
    module->failTables = false;
    // Clearing the messages lets the second half count from 0 again.
    prompts.messages.clear();
    // This file does not open, so 2007 is not listed and New is allowed. Creation must then fail
    // without touching what is on the disk, unlike the cleanup above, which removes a file the
    // dialog made itself.
    std::ofstream(vx::NativePath(folder + "/2007.zpf")) << "mine";
    Show(folder, [](CYearFilesDlg& d) { Create(d, "2007"); });
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, FormatString("创建年度文件“%s” 失败！", (folder + "/2007.zpf").GetString()));
    EXPECT_TRUE(vx::FileExists(folder + "/2007.zpf"));
}

TEST_F(YearFilesDlgTest, OnlyTheAdministratorDeletesAndNeverTheOpenFile) {
    Make(2004);
    Make(2005);
    const char* const refusal = "请选择系统管理操作员“101”，并输入其口令！";
    // Nobody logged in (the log-in dialog's case).
    Show(folder, [this](CYearFilesDlg& d) { PressDelete(d, "2004"); });
    // One message in all: the refusal comes before any question about the file.
    EXPECT_EQ(Texts(), std::vector<CString>{refusal});

    // Another operator.
    prompts.messages.clear();
    // Operator 102 is logged in properly, yet gets the same refusal as nobody at all; what counts
    // is being 101.
    ASSERT_TRUE(LogIn(PathOf(2005), "102"));
    Show(folder, [this](CYearFilesDlg& d) { PressDelete(d, "2004"); });
    EXPECT_EQ(Texts(), std::vector<CString>{refusal});
    EXPECT_TRUE(vx::FileExists(PathOf(2004)));

    // The administrator: the open file is refused, another one goes after the question.
    prompts.messages.clear();
    ASSERT_TRUE(LogIn(PathOf(2005), "101"));
    // The OK answers the refusal for the open 2005 file, the other two the separate questions for
    // 2004.
    prompts.messageAnswers = {IDOK, IDNO, IDYES};
    Show(folder, [this](CYearFilesDlg& d) {
        PressDelete(d, "2005");
        PressDelete(d, "2004");  // answered No
        EXPECT_EQ(Years(d).size(), 2u);
        PressDelete(d, "2004");
        EXPECT_EQ(Years(d), std::vector<CString>{"2005"});
        // A deleted year leaves the list at once and can be created again in the same dialog.
        Type(d, vxres::IDC_YEAR_YEAR, "2004");
        EXPECT_TRUE(NewEnabled(d));
    });
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[0].text, FormatString("%s\n是正在使用的年度数据文件，不能删除！", PathOf(2005).GetString()));
    EXPECT_EQ(prompts.messages[1].text, FormatString("%s\n真的要删除此年度数据文件吗？", PathOf(2004).GetString()));
    EXPECT_EQ(prompts.messages[1].type, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_FALSE(vx::FileExists(PathOf(2004)));
    EXPECT_TRUE(vx::FileExists(PathOf(2005)));
}

}  // namespace
