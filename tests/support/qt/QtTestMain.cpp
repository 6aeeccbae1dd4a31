// Test main of the window layers: the offscreen platform (also while test
// discovery runs the binary during the build, without the CTest environment),
// and a watchdog that closes any modal window or popup a failing test left open.
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <clocale>

#include <gtest/gtest.h>

#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"
#include "support/qt/TestPrompts.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // As the program does after creating its application.
    std::setlocale(LC_NUMERIC, "C");
    vx::win::InstallLogicLayerPorts();
    vx::win::InstallQtTranslations();
    QTimer watchdog;
    watchdog.setInterval(3000);
    QPointer<QWidget> popupSeen;
    QObject::connect(&watchdog, &QTimer::timeout, [&popupSeen] {
        // A popup is left open when the same one is still open at the next look: a test may
        // be working one (a combo box's list) as the timer fires.
        QWidget* popup = QApplication::activePopupWidget();
        if (popup && popup == popupSeen) {
            ADD_FAILURE() << "a popup was left open; closed by the watchdog";
            popup->close();
            popup = nullptr;
        }
        popupSeen = popup;
        // A dialog a test driver is working is not left open: the driver ends it.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !vxtest::TestPrompts::IsDriving()) {
            ADD_FAILURE() << "a modal window was left open; closed by the watchdog";
            modal->close();
        }
    });
    watchdog.start();
    return RUN_ALL_TESTS();
}
