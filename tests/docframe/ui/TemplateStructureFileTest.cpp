// Template structure files: export of the selected templates into a backup set
// of a private temporary database, and import back into a year data file.
#include "docframe/ui/TemplateBoxFixture.h"

#include <fstream>

#include "core/db/SysCsTabRecord.h"

namespace templatebox {
namespace {

class StructureFileTest : public TemplateBoxTest {
protected:
    void SetUp() override {
        TemplateBoxTest::SetUp();
        file = CString(dir.path().c_str()) + "/甲公司文档结构.zpftempl";
    }
    CString Remembered(LONG csN) { return CSysCsTabRecord(app.GetParamDatabase()).GetValue(9009, csN).Trim(); }
    // Exports the rows of the keys into the file.
    void Export(std::initializer_list<std::pair<int, int>> keys) {
        Box().SetFocus();
        for (int r = 0; r < Box().GetItemCount(); ++r) Box().SetItemState(r, 0, LVIS_SELECTED);
        for (const auto& [flag, form] : keys) Box().SetItemState(Row(flag, form), LVIS_SELECTED, LVIS_SELECTED);
        prompts.fileAnswers.push_back(file);
        Box().OnExportStructure();
    }
    void Import(std::initializer_list<int> answers) {
        prompts.fileAnswers.push_back(file);
        prompts.messageAnswers.assign(answers.begin(), answers.end());
        Box().OnImportStructure();
    }
    // Three stored templates of type 50: the built-in 1 and the user templates 2 and 3.
    void StoreThree() {
        Store(db, 50, 1, "凭证汇总", 0);
        Store(db, 50, 2, "二号", 1, 1);
        Store(db, 50, 3, "三号", 1);
        module->RefreshPane();
    }
    CString file;
};

TEST_F(StructureFileTest, NeverSavedBuiltInsExportNothingButThePathIsRemembered) {
    Export({{50, 0}, {50, 1}});
    EXPECT_EQ(Messages(), std::vector<CString>{"没有卸出文档结构！"});
    EXPECT_FALSE(vx::FileExists(file));
    EXPECT_EQ(Remembered(10), file);
    EXPECT_TRUE(Box().GetTempDatabasePath().IsEmpty());
    // The next export starts in that folder, named after the entity.
    prompts.fileAnswers.push_back(std::nullopt);
    Box().OnExportStructure();
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_EQ(prompts.fileRequests[0].fileName.Left(3), CString("A:\\"));
    EXPECT_EQ(prompts.fileRequests[1].fileName.Left(CString(dir.path().c_str()).GetLength()),
              CString(dir.path().c_str()));
    EXPECT_EQ(prompts.fileRequests[1].filter, CString("文档结构文件(*.zpftempl)|*.zpftempl||"));
    EXPECT_EQ(prompts.messages.size(), 1u);  // a cancelled dialog does nothing
}

TEST_F(StructureFileTest, ImportStoresNewNumbersAndAsksOverExistingOnes) {
    StoreThree();
    Export({{50, 1}, {50, 2}, {50, 3}});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "已成功地将文档结构卸出到文件：" + file + "！");
    ASSERT_TRUE(vx::FileExists(file));

    // New numbers come back under their numbers as user templates.
    CFormTemplate::DeleteEverywhere(50, 2, db);
    CFormTemplate::DeleteEverywhere(50, 3, db);
    module->RefreshPane();
    prompts.messages.clear();
    Import({IDCANCEL});  // the built-in one is asked first, and kept
    EXPECT_EQ(Title(db, 50, 2), CString("\t二号"));
    EXPECT_EQ(Title(db, 50, 3), CString("三号"));
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormFormula WHERE nFlag=50 AND nForm=3"), 1);
    ASSERT_GE(Row(50, 3), 0);
    EXPECT_EQ(Text(Row(50, 2)), CString("二号"));
    const std::vector<CString> asked = {"凭证汇总\n\n　　已存在，覆盖吗？", "已成功地从文件：" + file + "中载入文档结构！"};
    EXPECT_EQ(Messages(), asked);
    EXPECT_EQ(Remembered(11), file);

    // Two No answers for one type give two consecutive numbers; Cancel skips only its template.
    prompts.messages.clear();
    Import({IDNO, IDCANCEL, IDNO});
    EXPECT_EQ(Title(db, 50, 4), CString("凭证汇总"));
    EXPECT_EQ(Title(db, 50, 5), CString("三号"));
    EXPECT_EQ(Count(db, "SELECT Sum(nOpen) FROM QxFormList WHERE nFlag=50 AND nForm=4"), 1);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormList WHERE nFlag=50"), 5);

    // Cancel on the first of three: the other two are still replaced.
    db->Execute("UPDATE QxFormList SET sFna='改过' WHERE nFlag=50", dbFailOnError);
    module->RefreshPane();  // the box shows the templates it replaces
    Import({IDCANCEL, IDYES, IDYES});
    EXPECT_EQ(Title(db, 50, 1), CString("改过"));
    EXPECT_EQ(Title(db, 50, 2), CString("\t二号"));
    EXPECT_EQ(Title(db, 50, 3), CString("三号"));
    EXPECT_EQ(Count(db, "SELECT Sum(nOpen) FROM QxFormList WHERE nFlag=50 AND nForm=3"), 1);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormList WHERE nFlag=50 AND nForm=3"), 1);
    EXPECT_TRUE(Box().GetTempDatabasePath().IsEmpty());
}

TEST_F(StructureFileTest, FilesOfAnotherYearEmptyOrDamagedImportNothing) {
    StoreThree();
    Export({{50, 2}});
    ASSERT_TRUE(vx::FileExists(file));

    // Another accounting year: nothing, without a message.
    const CString other = vxtest::MakeYearFile(app, folder, "2007.zpf", 2007);
    ASSERT_EQ(app.GetYearFileSession().Open(other, "101", FALSE, "zpf"), 1);
    db = app.GetCurrentDatabase();
    prompts.messages.clear();
    Import({});
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormList"), 0);

    // An empty file passes the restore and holds nothing.
    { std::ofstream(vx::NativePath(file), std::ios::trunc); }
    Import({});
    EXPECT_EQ(Messages(), std::vector<CString>{"没有可载入的文档结构！"});

    // A damaged file: the backup set's own messages, nothing stored.
    { std::ofstream(vx::NativePath(file), std::ios::trunc) << "not a set at all, only text"; }
    prompts.messages.clear();
    Import({});
    EXPECT_FALSE(Messages().empty());
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormList"), 0);
    EXPECT_TRUE(Box().GetTempDatabasePath().IsEmpty());
}

}  // namespace
}  // namespace templatebox
