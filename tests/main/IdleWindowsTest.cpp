// Every window of the program rests while nobody uses it: shown and painted, each dialog
// template the modules register, each dialog the set-up and system menus open (as the
// program makes it, on a logged-in year file) and each document frame the modules register
// paints not once over a second of idle event processing once it has settled on the screen,
// and costs the main thread next to no processor time. A window that asks for its next paint
// from its paint keeps a core busy; one that repaints whole ten times a second costs only some
// tens of milliseconds a second, but its paints are counted all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStyleHints>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "main/CommandsFixture.h"
#include "platform/base/CodePage.h"
#include "platform/base/RuntimeClass.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "platform/win/WndBridge.h"
#include "res/AccountDialogResources.h"
#include "res/AdminResources.h"
#include "res/AstCardResources.h"
#include "res/BackupResources.h"
#include "res/BalanceQueryResources.h"
#include "res/CardResources.h"
#include "res/CheckPrintResources.h"
#include "res/DocPropertiesResources.h"
#include "res/EntryTemplateResources.h"
#include "res/FindReplaceResources.h"
#include "res/GenVoucherResources.h"
#include "res/GridPageSetupResources.h"
#include "res/InterestResources.h"
#include "res/InventoryDialogResources.h"
#include "res/InventoryDocumentResources.h"
#include "res/LedgerSearchResources.h"
#include "res/ListPrintResources.h"
#include "res/LogViewResources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"
#include "res/PayrollResources.h"
#include "res/ProgramResources.h"
#include "res/ReportResources.h"
#include "res/ReportViewResources.h"
#include "res/ResourceIds.h"
#include "res/ResourceTables.h"
#include "res/TemplateVoucherResources.h"
#include "res/VoucherClassResources.h"
#include "res/VoucherListResources.h"
#include "res/YearDialogResources.h"
#include "ui/QxDlg.h"

namespace {

using vxtest::CommandsFixture;

// Of the second measured: a window painting without end spent 550 to 800 ms of it. Work that
// paints nothing (a timer that fires without end) is caught by this bar; paints are counted.
constexpr double kRestingMs = 60;

double ThreadProcessorMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void RunEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the paints of the program's widgets while it lives.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    // The paints since the last call.
    int Take() { return std::exchange(m_paints, 0); }

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override {
        if (ev->type() == QEvent::Paint && watched->isWidgetType()) ++m_paints;
        return false;
    }

private:
    int m_paints = 0;
};

// What a second of idle event processing cost.
struct Rest {
    int paints = 0;
    double ms = 0;
    bool Busy() const { return paints > 0 || ms > kRestingMs; }
    std::string Text() const {
        return std::to_string(paints) + " paints, " + std::to_string(static_cast<int>(ms)) + " ms of 1000";
    }
};

// Lets the shown windows come on the screen (however long a loaded machine takes) and paint
// (until a quarter of a second passes without a paint, for at most ten seconds), then
// measures a second of event processing in which nobody does anything.
Rest IdleRest(const std::vector<QWidget*>& tops) {
    for (QWidget* top : tops)
        if (top && top->isVisible()) vx::win::WaitUntilExposed(top, vxtest::kEventWaitMs);
    PaintCounter paints;
    for (int slice = 0; slice < 40; ++slice) {
        const double before = ThreadProcessorMs();
        RunEventLoopFor(250);
        if (paints.Take() == 0 && ThreadProcessorMs() - before < kRestingMs / 4) break;
    }
    const double before = ThreadProcessorMs();
    RunEventLoopFor(1000);
    return {paints.Take(), ThreadProcessorMs() - before};
}

// Notes the dialog when it paints or keeps the main thread busy while it rests.
void MeasureResting(CDialog& d, std::vector<std::string>& busy) {
    const Rest rest = IdleRest({d.GetWidget()});
    if (rest.Busy())
        busy.push_back(std::to_string(d.GetTemplateID()) + " " + vx::GbkToUtf8(static_cast<LPCTSTR>(d.GetWindowText())) +
                       ": " + rest.Text());
}

// A window of a table that can be put on and off the screen.
struct Shown {
    std::string name;
    std::function<void(bool)> show;
    QPointer<QWidget> top;
};

// Names the windows that keep the main thread busy: all of them on the screen first, then
// halves of a busy lot, down to the one (or the ones busy only together).
void NameBusy(std::vector<Shown*> lot, const std::vector<Shown*>& all, std::vector<std::string>& busy) {
    std::vector<QWidget*> tops;
    for (Shown* s : all) s->show(std::find(lot.begin(), lot.end(), s) != lot.end());
    for (Shown* s : lot) tops.push_back(s->top);
    const Rest rest = IdleRest(tops);
    if (!rest.Busy()) return;
    const std::size_t before = busy.size();
    if (lot.size() > 1) {
        const auto half = lot.begin() + static_cast<std::ptrdiff_t>(lot.size() / 2);
        NameBusy(std::vector<Shown*>(lot.begin(), half), all, busy);
        NameBusy(std::vector<Shown*>(half, lot.end()), all, busy);
    }
    if (busy.size() > before) return;
    std::string names;
    for (Shown* s : lot) names += (names.empty() ? "" : ", ") + s->name;
    busy.push_back(names + ": " + rest.Text());
}

// The caret of the control with the focus stands still, as a user may set it, while it lives:
// a blinking caret paints its control twice a second.
struct SteadyCaret {
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    SteadyCaret() { QGuiApplication::styleHints()->setCursorFlashTime(0); }
    ~SteadyCaret() { QGuiApplication::styleHints()->setCursorFlashTime(flash); }
    SteadyCaret(const SteadyCaret&) = delete;
    SteadyCaret& operator=(const SteadyCaret&) = delete;
};

struct IdleWindowsTest : CommandsFixture {
    SteadyCaret steady;  // before the frame and its dialogs take the focus
    // Runs each command of the menu's popups but those left out, as the menu sends it; each
    // dialog it opens is measured while it rests (once), then cancelled. Answers the busy ones.
    std::vector<std::string> MeasureDialogsOf(UINT menuId, const std::vector<UINT>& leftOut, int& measured) {
        CMenu menu;
        EXPECT_TRUE(menu.LoadMenu(menuId)) << menuId;
        std::vector<UINT> ids;
        for (UINT p = 0; p < menu.GetMenuItemCount(); ++p)
            if (CMenu* popup = menu.GetSubMenu(static_cast<int>(p)))
                for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
                    const UINT id = popup->GetMenuItemID(static_cast<int>(i));
                    if (id != 0 && id != static_cast<UINT>(-1) &&
                        std::find(leftOut.begin(), leftOut.end(), id) == leftOut.end())
                        ids.push_back(id);
                }
        std::vector<std::string> busy;
        for (UINT id : ids) {
            prompts.modalDrivers.push_back([&](CDialog& d) {
                // Once each: several commands open one dialog.
                if (std::find(m_measured.begin(), m_measured.end(), d.GetTemplateID()) == m_measured.end()) {
                    m_measured.push_back(d.GetTemplateID());
                    MeasureResting(d, busy);
                    ++measured;
                }
                d.EndDialog(IDCANCEL);
            });
            frame->SendMessage(WM_COMMAND, id);
            vxtest::ProcessEvents();
            prompts.modalDrivers.clear();  // a command that opened no dialog
        }
        return busy;
    }

private:
    std::vector<UINT> m_measured;
};

TEST_F(IdleWindowsTest, TheMainFrameRestsWithAYearFileOpen) {
    const Rest rest = IdleRest({frame->GetWidget()});
    EXPECT_FALSE(rest.Busy()) << rest.Text();
}

TEST_F(IdleWindowsTest, AWindowThatRepaintsWholeTenTimesASecondIsNamed) {
    // A window that asks for a paint of all of it from a timer: cheap, but never at rest.
    QWidget ticking;
    ticking.resize(600, 400);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &ticking, qOverload<>(&QWidget::update));
    tick.start(100);
    Shown shown{"ticking", [&](bool on) { ticking.setVisible(on); }, &ticking};
    std::vector<std::string> busy;
    NameBusy({&shown}, {&shown}, busy);
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_EQ(busy[0].rfind("ticking: ", 0), 0u) << busy[0];
}

TEST_F(IdleWindowsTest, EveryDialogTemplateOfTheModulesRestsOnceShown) {
    // Each table of the resource layer, also those a module installs when its first dialog opens.
    for (void (*install)() :
         {vxres::InstallAccountDialogResources, vxres::InstallAdminResources, vxres::InstallAstCardResources,
          vxres::InstallBackupResources, vxres::InstallBalanceQueryResources, vxres::InstallCardResources,
          vxres::InstallCheckPrintResources, vxres::InstallDocPropertiesResources,
          vxres::InstallEntryTemplateResources, vxres::InstallFindReplaceResources, vxres::InstallGenVoucherResources,
          vxres::InstallGridPageSetupResources, vxres::InstallInterestResources,
          vxres::InstallInventoryDialogResources, vxres::InstallInventoryDocumentResources,
          vxres::InstallLedgerSearchResources, vxres::InstallListPrintResources, vxres::InstallLogViewResources,
          vxres::InstallDocFrameResources, vxres::InstallLedgerResources, vxres::InstallCashbookResources,
          vxres::InstallPayrollResources, vxres::InstallInventoryResources, vxres::InstallPayrollDialogResources,
          vxres::InstallResources, vxres::InstallReportResources, vxres::InstallReportViewResources,
          vxres::InstallStartupResources, vxres::InstallMainFrameResources,
          vxres::InstallTemplateVoucherResources, vxres::InstallVoucherClassResources,
          vxres::InstallVoucherListResources, vxres::InstallYearDialogResources})
        install();
    const std::vector<const vx::win::DlgTemplate*> templates = vxres::ModuleResources::DialogsOf("");
    ASSERT_GE(templates.size(), 90u) << "the modules' dialog templates are registered";
    std::vector<std::unique_ptr<CQxDlg>> dialogs;
    std::vector<Shown> shown;
    for (const vx::win::DlgTemplate* t : templates) {
        auto dlg = std::make_unique<CQxDlg>(t->id, frame);
        if (!dlg->Create(t->id, frame)) {
            ADD_FAILURE() << "template " << t->id << " makes no dialog";
            continue;
        }
        CQxDlg* d = dlg.get();
        shown.push_back({std::to_string(t->id) + " " + vx::GbkToUtf8(t->caption), [d](bool on) {
                             d->ShowWindow(on ? SW_SHOWNA : SW_HIDE);
                         },
                         d->GetWidget()});
        dialogs.push_back(std::move(dlg));
    }
    std::vector<Shown*> all;
    for (Shown& s : shown) all.push_back(&s);
    std::vector<std::string> busy;
    NameBusy(all, all, busy);
    for (const std::string& b : busy) ADD_FAILURE() << "busy while idle: " << b;
    for (auto& d : dialogs) d->DestroyWindow();
}

TEST_F(IdleWindowsTest, EveryDialogOfTheSettingsMenusRests) {
    GrantEveryRight();
    int measured = 0;
    std::vector<std::string> busy;
    for (UINT menuId : {vxres::IDR_LEDGER, vxres::IDR_CASHBOOK, vxres::IDR_PAYROLL, vxres::IDR_INVENTORY})
        for (const std::string& b : MeasureDialogsOf(menuId, {}, measured)) busy.push_back(b);
    EXPECT_GE(measured, 12) << "the set-up commands open their dialogs";
    for (const std::string& b : busy) ADD_FAILURE() << "busy while idle: " << b;
}

TEST_F(IdleWindowsTest, EveryDialogOfTheMainMenuRests) {
    GrantEveryRight();
    int measured = 0;
    // Leaving the program, or its year file, is not a window to measure.
    const std::vector<std::string> busy =
        MeasureDialogsOf(vxres::IDR_MAINFRAME_MENU, {ID_APP_EXIT, vxres::ID_LOG_IN}, measured);
    EXPECT_GE(measured, 10) << "the system commands open their dialogs";
    for (const std::string& b : busy) ADD_FAILURE() << "busy while idle: " << b;
}

TEST_F(IdleWindowsTest, EveryDocumentFrameOfTheModulesRests) {
    GrantEveryRight();
    std::vector<std::string> busy;
    std::vector<Shown> frames;
    int conditions = 0;
    // A document that asks for its conditions first: the dialog is measured as it rests, then
    // its offer taken; a document of the new year file's empty books opens without its rows.
    std::vector<UINT> seen;
    const auto askedFirst = [&](CDialog& d) {
        // One of each kind: several document types share their condition dialog.
        if (std::find(seen.begin(), seen.end(), d.GetTemplateID()) == seen.end()) {
            seen.push_back(d.GetTemplateID());
            MeasureResting(d, busy);
        }
        ++conditions;
        d.SendMessage(WM_COMMAND, IDOK);
        if (!d.IsEnded()) d.EndDialog(IDCANCEL);
    };
    for (int i = 0; i < app.GetDocTemplateCount(); ++i) {
        CDocTemplate* t = app.GetDocTemplateAt(i);
        std::string name;
        CDocument* doc = nullptr;
        prompts.modalDrivers.assign(3, askedFirst);
        if (auto* table = dynamic_cast<CQxDocTemplate*>(t)) {
            if (table->m_entries.GetSize() == 0) continue;
            const CDocEntry& entry = table->m_entries[0];
            name = std::to_string(table->m_nDocType) + " " + vx::GbkToUtf8(static_cast<LPCTSTR>(entry.sTitle));
            doc = table->OpenTableDocument(entry, 1, TRUE, 0);
            if (!doc) {
                // Its frame and view over a new document of the type, without the conditions.
                auto* made = dynamic_cast<CQxDoc*>(table->CreateNewDocument());
                if (!made) {
                    ADD_FAILURE() << name << " makes no table document";
                    continue;
                }
                made->nModule = table->m_nModule;
                made->docEntry = entry;
                made->nFlag = table->m_nDocType;
                made->bOpened = 0;
                made->SetSettingsList(&table->m_settings);
                made->BindTemplate();
                made->BuildFromTemplate();
                doc = table->ShowTableDocument(0, made, TRUE);
            }
        } else {
            name = t->GetRuntimeClass()->m_lpszClassName;
            doc = t->OpenDocumentFile(nullptr, TRUE);
        }
        prompts.modalDrivers.clear();
        vxtest::ProcessEvents();
        if (!doc || doc->GetViews().empty()) {
            ADD_FAILURE() << "no window of " << name;
            continue;
        }
        CFrameWnd* f = doc->GetViews().front()->GetParentFrame();
        frames.push_back({name, [f](bool on) { f->ShowWindow(on ? SW_SHOWNA : SW_HIDE); }, f->GetWidget()});
    }
    EXPECT_GE(frames.size(), 30u) << "the modules' document types are registered";
    EXPECT_GE(conditions, 5) << "the documents' condition dialogs were shown";
    std::vector<Shown*> all;
    for (Shown& s : frames) all.push_back(&s);
    NameBusy(all, all, busy);
    for (const std::string& b : busy) ADD_FAILURE() << "busy while idle: " << b;
    for (int i = 0; i < app.GetDocTemplateCount(); ++i) app.GetDocTemplateAt(i)->CloseAllDocuments();
    vxtest::ProcessEvents();
}

}  // namespace
