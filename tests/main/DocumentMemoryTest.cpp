// Memory over a day's work: a user opens a document from its module's pane (the entry
// selected, Ctrl+N or Ctrl+O, the conditions dialog answered) and closes it by its close box,
// again and again, for each kind of document. Once the first documents have filled what the
// program and Qt keep for good (fonts, glyphs, menus, the database pages), the heap in use
// stays flat: what a document window made goes with it.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComplex>

#include "app/QxTemplateBox.h"
#include "docframe/ui/FormDataType.h"
#include "main/CommandsFixture.h"
#include "payroll/ui/GzSelectDeptMonthDlg.h"
#include "platform/base/CodePage.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/TreeCtrl.h"

#if defined(__SANITIZE_ADDRESS__)
#define VX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef VX_ADDRESS_SANITIZER
// The sanitizer's allocator counts what it holds for the program itself (glibc's count stays
// at 0 under it); memory waiting in its quarantine is not counted.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using vxtest::CommandsFixture;

#ifdef VX_ADDRESS_SANITIZER
std::size_t HeapInUse() { return __sanitizer_get_current_allocated_bytes(); }
// A cycle costs several times as much under the sanitizers: 80 measured cycles still tell a
// growth of a kilobyte a cycle from none, in a time the suite can afford.
constexpr int kCycles = 100;
#else
// The allocator's blocks in use, those it maps on their own (large pictures) included.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
constexpr int kCycles = 300;
#endif
// The first documents fill the caches that are filled once. What grows after them is the
// database engine's page cache taking the operation log's new rows (a few hundred bytes a
// document, up to the cache's bound).
constexpr int kWarmCycles = 20;
constexpr double kBytesPerCycle = 1024;

struct Kind {
    const char* name;
    int module;   // its tab in the template box
    int docType;  // the entry's document type in a grid module's box; 0: the report tree's root
    int key;      // Qt::Key_N (a new document) or Qt::Key_O (the entry opened)
};
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// A left click at a point of a widget, as the mouse gives it.
void ClickWidget(QWidget* w, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent ev(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                       type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
}

struct DocumentMemoryTest : CommandsFixture, ::testing::WithParamInterface<Kind> {
    void SetUp() override {
        CommandsFixture::SetUp();
        // The report catalogue is not the administrator's: another operator, with every right.
        LogInAs("102");
        GrantEveryRight();
        // A cashier account, and a department with a pay sheet for January.
        for (const char* sql : {"INSERT INTO XM(KNO,NA,CLAS,FZ,FZN) VALUES('1001','现金',1,'0','')",
                                "INSERT INTO GzFmt(KNO,Na) VALUES('1','管理')",
                                "INSERT INTO gzDw(KNO,NA) VALUES('01','办公室')",
                                "INSERT INTO gzCol(FMT,KNO,NA,COPY,bSTR,FLA) VALUES('1','01','基本','1','0','')",
                                "INSERT INTO GzMen(TT,KNO,DW,Fmt,NA,BANK) VALUES('01','01','01','1','张三','')"})
            Db()->Execute(sql);
    }

    // The module's tab clicked, its pane's entry for the kind clicked.
    CWnd* SelectEntry(const Kind& kind) {
        CTabCtrl& tabs = frame->GetTemplateBox().m_TabCtrl;
        CRect rect;
        if (!tabs.GetItemRect(kind.module, &rect)) return nullptr;
        vxtest::UserClick(&tabs, rect.CenterPoint());
        vxtest::ProcessEvents();
        CQxDataType* module = app.GetDataTypeAt(kind.module);
        module->RefreshPane();  // the rights granted since the log-in
        vxtest::ProcessEvents();
        CWnd* pane = module->m_pPane;
        if (!pane || !pane->IsWindowVisible()) return nullptr;
        auto* tree = dynamic_cast<CTreeCtrl*>(pane);
        auto* list = dynamic_cast<CListCtrl*>(pane);
        const int row = list ? dynamic_cast<CFormDataType&>(*module).IndexOfDocEntry(kind.docType, 0) : -1;
        if (tree) {
            if (!tree->GetItemRect(tree->GetRootItem(), &rect, TRUE)) return nullptr;
        } else if (list && row >= 0) {
            list->EnsureVisible(row, FALSE);
            if (!list->GetItemRect(row, &rect, LVIR_LABEL)) return nullptr;
        } else {
            return nullptr;
        }
        vxtest::UserClick(pane, rect.CenterPoint());
        vxtest::ProcessEvents();
        const bool selected = tree ? tree->GetSelectedItem() == tree->GetRootItem()
                                   : list->GetSelectedCount() == 1 && list->GetNextItem(-1, LVNI_SELECTED) == row;
        return selected ? pane : nullptr;
    }

    // The conditions asked before a document opens, answered with what they offer (every
    // department for a pay sheet).
    static void Answer(CDialog& d) {
        if (auto* select = dynamic_cast<CGzSelectDeptMonthDlg*>(&d))
            for (int i = 0; i < select->m_deptList.GetItemCount(); ++i)
                select->m_deptList.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        d.SendMessage(WM_COMMAND, IDOK);
        if (!d.IsEnded()) d.EndDialog(IDCANCEL);
    }

    int OpenDocuments() {
        int count = 0;
        for (int i = 0; i < app.GetDocTemplateCount(); ++i)
            count += static_cast<int>(app.GetDocTemplateAt(i)->GetDocuments().size());
        return count;
    }

    // Opens the selected entry's document by its key and closes it by its close box, which
    // stands in the main window's menu bar as the window opens maximised.
    void OpenAndClose(CWnd* pane, const Kind& kind) {
        prompts.modalDrivers.assign(2, Answer);
        pane->SetFocus();
        vxtest::PressKey(pane, kind.key, Qt::ControlModifier);
        vxtest::ProcessEvents();
        prompts.modalDrivers.clear();
        ASSERT_TRUE(prompts.messages.empty()) << vx::GbkToUtf8(static_cast<LPCTSTR>(prompts.messages[0].text));
        BOOL maximized = FALSE;
        CMDIChildWnd* child = frame->MDIGetActive(&maximized);
        ASSERT_TRUE(child) << "no document window opened";
        ASSERT_TRUE(maximized);
        ASSERT_EQ(OpenDocuments(), 1);
        const QPointer<QWidget> window = child->GetWidget();
        const QPointer<QWidget> boxes =
            static_cast<QMainWindow*>(frame->GetWidget())->menuBar()->cornerWidget(Qt::TopRightCorner);
        ASSERT_TRUE(boxes);
        QStyleOptionComplex opt;
        opt.initFrom(boxes);
        opt.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
        const QPoint close =
            boxes->style()->subControlRect(QStyle::CC_MdiControls, &opt, QStyle::SC_MdiCloseButton, boxes).center();
        // From the event loop, as the mouse's click comes.
        QMetaObject::invokeMethod(
            qApp, [boxes, close] { if (boxes) ClickWidget(boxes, close); }, Qt::QueuedConnection);
        vxtest::ProcessEvents();
        vxtest::ProcessEvents();
        ASSERT_TRUE(window.isNull()) << "the close box left the window";
        ASSERT_EQ(OpenDocuments(), 0);
    }
};

TEST_P(DocumentMemoryTest, TheHeapInUseStaysFlatOverDocumentsOpenedAndClosed) {
    const Kind kind = GetParam();
    CWnd* pane = SelectEntry(kind);
    ASSERT_TRUE(pane) << "the entry of type " << kind.docType << " was not selected by a click";
    std::size_t warm = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (cycle == kWarmCycles) warm = HeapInUse();
        SCOPED_TRACE(cycle);
        ASSERT_NO_FATAL_FAILURE(OpenAndClose(pane, kind));
    }
    const double perCycle =
        (static_cast<double>(HeapInUse()) - static_cast<double>(warm)) / (kCycles - kWarmCycles);
    RecordProperty("heap_bytes_per_cycle", std::to_string(static_cast<long long>(perCycle)));
    EXPECT_LT(perCycle, kBytesPerCycle) << "the heap in use grew " << perCycle << " bytes for each " << kind.name
                                        << " opened and closed, from " << warm << " bytes after " << kWarmCycles;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentMemoryTest,
                         ::testing::Values(Kind{"voucher", 1, 100, Qt::Key_N},             // 记账凭证
                                           Kind{"inventory_document", 0, 150, Qt::Key_N},  // 购货单
                                           Kind{"pay_sheet", 4, 145, Qt::Key_O},           // 工资表编辑
                                           Kind{"report", 3, 0, Qt::Key_N},                // a new report
                                           Kind{"cashier_page", 2, 121, Qt::Key_O}),       // 按日期录入数据
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
