// The main frame's client area: the tiled background picture, and the default
// background for a picture that cannot be drawn (no endless tiling).
#include <gtest/gtest.h>

#include <QBrush>
#include <QImage>
#include <QMdiArea>

#include "BmpBuilder.h"
#include "platform/win/DC.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/WinApp.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/MdiClient.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A 2 x 1 picture of 24 bits: a red pixel, then a blue one.
Bytes RedBlue() {
    Bytes f = uitest::MakeBmp(2, 1, 24, 0, 0, 0);
    f[54 + 2] = 255;  // B, G, R of the first pixel
    f[57] = 255;      // of the second
    return f;
}

struct MdiClientTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    vxtest::TempDir dir;
    CMDIFrameWnd* main = new CMDIFrameWnd;
    CMdiClient client;

    void SetUp() override {
        ASSERT_TRUE(main->LoadFrame(0));
        main->MoveWindow(0, 0, 300, 200);
        main->ShowWindow(SW_SHOW);
        vxtest::ProcessEvents();
        ASSERT_TRUE(client.SubclassDlgItem(0xE900, main));
    }
    void TearDown() override {
        client.UnsubclassWindow();
        main->DestroyWindow();
        vxtest::ProcessEvents();
    }
    CString Write(const char* name, const Bytes& bytes) {
        uitest::WriteFile(dir.file(name), bytes);
        return CString(dir.file(name).c_str());
    }
    // What the client draws as its background, over the given colour.
    QImage Erase(int w, int h, BOOL* drawn) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.BeginImage(&image);
        *drawn = client.OnEraseBkgnd(&dc);
        dc.DeleteDC();
        return image;
    }
    QBrush Background() const { return main->GetMDIClient()->Area()->background(); }
};

TEST_F(MdiClientTest, PictureIsTiledFromTheTopLeftOverTheWholeClient) {
    ASSERT_TRUE(client.SetBitmapFile(Write("tile.bmp", RedBlue())));
    EXPECT_TRUE(client.HasPicture());
    CRect rc;
    client.GetClientRect(&rc);
    ASSERT_GT(rc.Width(), 2);
    BOOL drawn = FALSE;
    const QImage image = Erase(rc.Width(), rc.Height(), &drawn);
    EXPECT_TRUE(drawn);
    // Columns alternate red and blue, in every row, up to the client's right and bottom edges.
    for (int x : {0, 1, 2, 3, rc.Width() - 1})
        for (int y : {0, 1, rc.Height() - 1}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(image.pixelColor(x, y), x % 2 ? QColor(Qt::blue) : QColor(Qt::red));
        }
    // The area shows it: its background is the tiled picture.
    const QBrush bg = Background();
    ASSERT_FALSE(bg.textureImage().isNull());
    EXPECT_EQ(bg.textureImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(bg.textureImage().pixelColor(1, 0), QColor(Qt::blue));
}

TEST_F(MdiClientTest, PictureWithoutBitmapLeavesTheDefaultBackground) {
    const QBrush standard = Background();
    Bytes notBm = RedBlue();
    notBm[0] = 'X';
    Bytes noPixels = uitest::MakeBmp(4, 4, 24, 1, 2, 3);
    uitest::Put32(noPixels, uitest::kOffBiWidth, 0);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {{"empty.bmp", {}}, {"notbm.bmp", notBm}, {"zero.bmp", noPixels}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good picture first, so that falling back to the default is seen.
        ASSERT_TRUE(client.SetBitmapFile(Write("good.bmp", RedBlue())));
        client.SetBitmapFile(Write(c.name, c.bytes));
        EXPECT_FALSE(client.HasPicture());
        BOOL drawn = TRUE;
        const QImage image = Erase(40, 30, &drawn);
        EXPECT_FALSE(drawn);
        EXPECT_EQ(image.pixelColor(39, 29), QColor(Qt::white));
        EXPECT_TRUE(Background().textureImage().isNull());
        EXPECT_EQ(Background().color(), standard.color());
    }
    // A missing file reads nothing and keeps the default as well.
    EXPECT_FALSE(client.SetBitmapFile(CString(dir.file("none.bmp").c_str())));
    EXPECT_FALSE(client.HasPicture());
}

TEST_F(MdiClientTest, ResizingTilesTheNewAreaAgain) {
    ASSERT_TRUE(client.SetBitmapFile(Write("tile.bmp", RedBlue())));
    main->MoveWindow(0, 0, 500, 400);
    vxtest::ProcessEvents();
    CRect rc;
    client.GetClientRect(&rc);
    const QImage tiled = Background().textureImage();
    EXPECT_EQ(tiled.width(), rc.Width());
    EXPECT_EQ(tiled.height(), rc.Height());
}

}  // namespace
