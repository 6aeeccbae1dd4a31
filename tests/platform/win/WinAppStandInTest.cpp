// The application stand-in that serves windows made before (or without) an
// application object never keeps a later application object from its place.
#include <gtest/gtest.h>

#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"

TEST(WinAppStandInTest, AnApplicationMadeAfterTheStandInBecomesTheApplication) {
    CWinApp* standIn = AfxGetApp();
    ASSERT_NE(standIn, nullptr);
    {
        CWinApp app("后来的程序");
        EXPECT_EQ(AfxGetApp(), &app);
        CWnd main;
        app.m_pMainWnd = &main;
        EXPECT_EQ(AfxGetMainWnd(), &main);
        app.m_pMainWnd = nullptr;
    }
    EXPECT_EQ(AfxGetApp(), standIn);
}
