// The pictures the start shows ready-made are their drawings: a drawing changed
// without writing its file again (tools/splash-picture) shows here. The text
// may be rasterised a little differently with other fonts, so a few pixels
// may differ; a stale or misread file differs almost everywhere.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/win/Resources.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "res/SplashPicture.h"

TEST(ReadyMadePictures, AreTheirDrawings) {
    vxres::InstallResources();
    const struct {
        UINT id;
        QImage drawn;
    } cases[] = {{vxres::IDB_SPLASH, vxres::DrawSplashPicture()}, {vxres::IDB_WAIT, vxres::DrawWaitPicture()}};
    for (const auto& c : cases) {
        QImage loaded;
        ASSERT_TRUE(vx::win::LoadBitmapImage(c.id, loaded)) << c.id;
        ASSERT_EQ(loaded.size(), c.drawn.size()) << c.id;
        const QImage drawn = c.drawn.convertToFormat(QImage::Format_RGB32);
        long differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) differing += loaded.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_LT(differing, drawn.width() * drawn.height() / 20) << c.id;
        // The frame's corner and the ground beside it are exact.
        EXPECT_EQ(loaded.pixel(0, 0), drawn.pixel(0, 0)) << c.id;
        EXPECT_EQ(loaded.pixel(5, drawn.height() / 2), drawn.pixel(5, drawn.height() / 2)) << c.id;
    }
}
