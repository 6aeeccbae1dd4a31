// The splash window: its picture, its size and its place.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "app/SplashDlg.h"
#include "platform/win/Resources.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "support/qt/QtTestUtil.h"

TEST(SplashDlg, TakesItsPicturesSizeAndSitsInTheMiddleOfTheScreen) {
    vxres::InstallResources();
    QImage picture;
    ASSERT_TRUE(vx::win::LoadBitmapImage(vxres::IDB_SPLASH, picture));
    CSplashDlg splash;
    ASSERT_TRUE(splash.Create());
    QWidget* w = splash.GetWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->size(), picture.size());
    CWnd* control = splash.GetDlgItem(CSplashDlg::kPictureId);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetWidget()->geometry(), QRect(QPoint(0, 0), picture.size()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(w->geometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(w->geometry().center().y(), screen.center().y(), 1);
    // The picture shows, with the product's name in white on the blue ground.
    const QImage shown = w->grab().toImage();
    EXPECT_EQ(shown.size(), picture.size());
    EXPECT_LT(qRed(shown.pixel(10, 10)), qBlue(shown.pixel(10, 10)));
    splash.DestroyWindow();
    EXPECT_EQ(splash.GetWidget(), nullptr);
}

TEST(SplashDlg, DismissedItLeavesTheScreenAtOnceAndIsDestroyedWhenTheProgramNextWaits) {
    vxres::InstallResources();
    CSplashDlg splash;
    ASSERT_TRUE(splash.Create());
    QPointer<QWidget> w = splash.GetWidget();
    splash.Dismiss();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(splash.GetWidget(), w.data());
    // The program waits: its posted destruction runs, and the window goes after it.
    EXPECT_TRUE(vxtest::WaitUntil([&] { return w.isNull(); }));
    EXPECT_EQ(splash.GetWidget(), nullptr);
    // Destroyed before the program waited, the window takes nothing posted with it.
    CSplashDlg second;
    ASSERT_TRUE(second.Create());
    second.Dismiss();
    second.DestroyWindow();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(second.GetWidget(), nullptr);
}
