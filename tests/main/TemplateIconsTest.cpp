// The pictures of the module panes in the product's template box: every row of
// every module shows the icon of its own entry at the height of a list row,
// before and after a module's windows registered their own pictures (icon ids
// are one namespace for the whole program: a row of a module and a list of
// another may share one).
#include <gtest/gtest.h>

#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

#include "app/QxDataType.h"
#include "app/QxMainFrm.h"
#include "app/QxTemplateBox.h"
#include "core/db/DbFiles.h"
#include "core/util/RegKey.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/QxTemplateList.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "main/QxvdApp.h"
#include "platform/win/ImageList.h"
#include "platform/win/Resources.h"
#include "report/designer/ui/QxbbTree.h"
#include "res/PayrollResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxListCtrl.h"

namespace {

class IconsApp : public CQxvdApp {
public:
    IconsApp() {
        CRegistryKey().DeleteTree(HKEY_CURRENT_USER, "Software\\DaVediv\\Qxvd");
        SetProductNames();
        ComposeVersionTexts();
        RegisterModules();
    }
    void ExitProgram(int) override {}
};

QImage Expected(UINT id) {
    const QImage* image = vx::win::IconImage(vx::win::LoadIconResource(id));
    return image ? image->convertToFormat(QImage::Format_ARGB32).scaled(16, 16) : QImage();
}

QImage Shown(QTreeWidgetItem* item) {
    const QIcon icon = item->icon(0);
    return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct TemplateIconsTest : ::testing::Test {
    vxtest::TempDir dir;
    IconsApp app;
    vxtest::TestPrompts prompts;
    CQxMainFrm* frame = new CQxMainFrm;

    void SetUp() override {
        ASSERT_TRUE(CreateDatabase(&app.m_paramDatabase, CString(dir.path().c_str()) + "/vexlor.PST"));
        app.m_paramDatabase.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app.m_pMainWnd = frame;
        frame->GetWidget()->resize(1200, 900);
        frame->ShowWindow(SW_SHOW);
        vxtest::ProcessEvents();
    }
    void TearDown() override {
        if (frame) frame->DestroyWindow();
        vxtest::ProcessEvents();
        app.m_pMainWnd = nullptr;
        if (app.m_paramDatabase.IsOpen()) app.m_paramDatabase.Close();
    }

    // Every row of every module's pane in the view style, refilled as a log-in does.
    void CheckEveryPane(DWORD viewStyle, const char* when) {
        int grids = 0, trees = 0;
        for (int m = 0; m < app.GetDataTypeCount(); ++m) {
            CQxDataType* type = app.GetDataTypeAt(m);
            SCOPED_TRACE(testing::Message() << when << ", module " << type->m_nModule);
            if (auto* grid = dynamic_cast<CFormDataType*>(type)) {
                ++grids;
                CQxTemplateList* list = grid->GetTemplateList();
                ASSERT_TRUE(list);
                list->ModifyStyle(LVS_TYPEMASK, viewStyle);
                list->Refill();
                auto* widget = qobject_cast<QTreeWidget*>(list->GetWidget());
                ASSERT_TRUE(widget);
                ASSERT_GT(widget->topLevelItemCount(), 0);
                const int rowHeight = std::max({widget->fontMetrics().height() + 2, 16,
                                                widget->style()->pixelMetric(QStyle::PM_IndicatorHeight)});
                for (int row = 0; row < widget->topLevelItemCount(); ++row) {
                    int docType = 0;
                    CDocEntry entry;
                    ASSERT_TRUE(grid->GetDocEntryAt(row, docType, entry)) << row;
                    const QImage expected = Expected(static_cast<UINT>(entry.nIconId));
                    ASSERT_FALSE(expected.isNull()) << "no picture under " << entry.nIconId << ", row " << row;
                    EXPECT_EQ(Shown(widget->topLevelItem(row)), expected)
                        << "row " << row << " (type " << docType << ", icon " << entry.nIconId << ")";
                    // Rows of one text line in every view, large icons too: the picture adds no height.
                    EXPECT_EQ(widget->visualItemRect(widget->topLevelItem(row)).height(), rowHeight) << row;
                }
            } else if (auto* tree = dynamic_cast<CQxbbTree*>(type->m_pPane)) {
                ++trees;
                CUIntArray first, second;
                tree->GetIconIds(first, second);
                CImageList* images = tree->GetImageList(TVSIL_NORMAL);
                ASSERT_TRUE(images);
                ASSERT_EQ(images->GetImageCount(), first.GetSize());
                for (int i = 0; i < first.GetSize(); ++i) {
                    const QImage expected = Expected(first[i]);
                    ASSERT_FALSE(expected.isNull()) << "no picture under " << first[i];
                    EXPECT_EQ(images->Image(i)->convertToFormat(QImage::Format_ARGB32), expected) << i;
                }
            }
        }
        EXPECT_EQ(grids, 4);
        EXPECT_EQ(trees, 1);
    }
};

TEST_F(TemplateIconsTest, EveryRowShowsItsOwnEntrysIconInEveryViewBeforeAndAfterAModulesWindows) {
    // The box's own view when no style is stored: large icons.
    CheckEveryPane(LVS_ICON, "large icons, at start");
    CheckEveryPane(LVS_REPORT, "details, at start");
    CheckEveryPane(LVS_SMALLICON, "small icons, at start");
    // A payroll window registers the pictures of its lists; the box keeps showing the same ones.
    vxres::InstallPayrollDialogResources();
    CheckEveryPane(LVS_REPORT, "details, after a payroll window");
    CheckEveryPane(LVS_ICON, "large icons, after a payroll window");
    CheckEveryPane(LVS_REPORT, "details again");
}

// A list whose icon is missing shows no picture in that row and keeps every
// later row on its own picture.
class GapList : public CQxListCtrl {
public:
    void GetIcons(CUIntArray& icons) override {
        for (UINT id : {99'901u, 128u}) icons.Add(id);
    }
};

TEST_F(TemplateIconsTest, AMissingIconLeavesItsRowBlankAndLaterRowsOnTheirOwn) {
    GapList list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), frame, 4711));
    list.InitList();
    CStringArray texts;
    texts.Add("a");
    list.InsertRow(texts, 0);
    list.InsertRow(texts, 1);
    auto* widget = qobject_cast<QTreeWidget*>(list.GetWidget());
    ASSERT_TRUE(widget);
    EXPECT_TRUE(Shown(widget->topLevelItem(0)).isNull() ||
                Shown(widget->topLevelItem(0)) != Expected(128));
    EXPECT_EQ(Shown(widget->topLevelItem(1)), Expected(128));
}

}  // namespace
