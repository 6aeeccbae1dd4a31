#pragma once
// Where the set-up editors open: a main window over the whole work area (as the
// program runs maximised) with the application's position store installed, and
// the check that a dialog stands over its owner rather than in a corner.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

#include "app/WindowPosStore.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"
#include "ui/WindowPosPort.h"

namespace inventorytest {

class ScreenMainWindow {
public:
    ScreenMainWindow() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        main.CreateEx(0, nullptr, "主窗口", WS_POPUP | WS_VISIBLE,
                      CRect(screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1), nullptr, 0);
        AfxGetApp()->m_pMainWnd = &main;
        vx::ui::SetWindowPosStore(&store);
    }
    ~ScreenMainWindow() {
        vx::ui::SetWindowPosStore(nullptr);
        AfxGetApp()->m_pMainWnd = nullptr;
    }
    ScreenMainWindow(const ScreenMainWindow&) = delete;
    ScreenMainWindow& operator=(const ScreenMainWindow&) = delete;

    // Placed as every dialog is: centred over its owner (within the frame the
    // window manager adds), only stepping down or up off the field the owner
    // works in, and whole on the screen.
    static void ExpectPlacedOverOwner(CWnd& dlg) {
        QWidget* w = dlg.GetWidget();
        ASSERT_NE(w->parentWidget(), nullptr);
        const QWidget* owner = w->parentWidget()->window();
        const QRect frame = w->frameGeometry();
        const QPoint centre = owner->frameGeometry().center();
        const int slackX = frame.width() - w->width() + 1, slackY = frame.height() - w->height() + 1;
        EXPECT_LE(std::abs(frame.center().x() - centre.x()), slackX) << frame.center().x() << " against " << centre.x();
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(frame));
        const QWidget* field = owner->focusWidget();
        if (std::abs(frame.center().y() - centre.y()) <= slackY) return;
        ASSERT_TRUE(field && field->isVisible()) << frame.center().y() << " against " << centre.y();
        EXPECT_FALSE(frame.intersects(QRect(field->mapToGlobal(QPoint(0, 0)), field->size())));
    }
    static CPoint TopLeft(CWnd& dlg) {
        CRect r;
        dlg.GetWindowRect(&r);
        return r.TopLeft();
    }

    CWnd main;
    CWindowPosStore store;
};

}  // namespace inventorytest
