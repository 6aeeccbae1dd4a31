// Test main of the window layers: the offscreen platform (also while test
// discovery runs the binary during the build, without the CTest environment),
// and a watchdog that closes any modal window or popup a failing test left open.
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <clocale>

#include <gtest/gtest.h>

#include "platform/win/Icons.h"
#include "platform/win/Lifetime.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"
#include "support/qt/TestPrompts.h"

namespace {

// Counts the showings of popup windows (menus, drop-down lists).
class PopupShows : public QObject {
public:
    unsigned count = 0;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
            ++count;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // As the program does after creating its application.
    std::setlocale(LC_NUMERIC, "C");
    vx::win::InstallLogicLayerPorts();
    vx::win::InstallQtTranslations();
    vx::win::InstallDefaultGuiFont();
    vx::win::InstallProgramStyle();
    PopupShows shows;
    app.installEventFilter(&shows);
    QTimer watchdog;
    watchdog.setInterval(3000);
    QPointer<QWidget> popupSeen;
    unsigned showsSeen = 0;
    int popupLooks = 0;
    QObject::connect(&watchdog, &QTimer::timeout, [&popupSeen, &showsSeen, &popupLooks, &shows] {
        // A popup is left open when the same one is still open after ten looks (half a minute),
        // not shown again meanwhile: a test may be working one (a combo box's list) as the timer
        // fires, for seconds on a loaded machine, and a drop-down's list is one widget however
        // often a test opens it.
        QWidget* popup = QApplication::activePopupWidget();
        popupLooks = popup && popup == popupSeen && shows.count == showsSeen ? popupLooks + 1 : 0;
        if (popupLooks >= 10) {
            ADD_FAILURE() << "a popup was left open; closed by the watchdog";
            popup->close();
            popup = nullptr;
            popupLooks = 0;
        }
        popupSeen = popup;
        showsSeen = shows.count;
        // A dialog a test driver is working is not left open: the driver ends it.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !vxtest::TestPrompts::IsDriving()) {
            ADD_FAILURE() << "a modal window was left open; closed by the watchdog";
            modal->close();
        }
    });
    watchdog.start();
    const int failed = RUN_ALL_TESTS();
    // What the last tests took down waits for an event loop that no longer runs: it goes
    // here, while the application is still there, as the program's own end does it.
    vx::win::DeleteQueuedObjects();
    return failed;
}
