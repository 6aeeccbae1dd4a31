// The pictures the start shows ready-made are their drawings: a drawing changed
// without writing its file again (tools/splash-picture) shows here. The text
// may be rasterised a little differently with other fonts, so a few pixels
// may differ; a stale or misread file differs almost everywhere.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <string>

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

// The start reads its pictures itself; they must be exactly what Qt's own
// reader makes of the same files.
TEST(ReadyMadePictures, ReadExactlyAsQtReadsThem) {
    for (const char* name : {"splash.ppm", "wait.ppm"}) {
        const QImage mine = vxres::ReadyMadePicture(name);
        const QImage qts = QImage(QStringLiteral(":/vexlor/") + QLatin1String(name), "PPM")
                               .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(qts.isNull()) << name;
        EXPECT_EQ(mine.format(), QImage::Format_RGB32) << name;
        EXPECT_TRUE(mine == qts) << name;
    }
}

TEST(ReadyMadePictures, PlainPpmIsReadOrRefused) {
    auto decode = [](const std::string& bytes) {
        return vxres::DecodePlainPpm(reinterpret_cast<const uchar*>(bytes.data()), qint64(bytes.size()));
    };
    const std::string rows("\x01\x02\x03\xff\x80\x00", 6);
    const QImage img = decode("P6\n2 1\n255\n" + rows);
    ASSERT_EQ(img.size(), QSize(2, 1));
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_EQ(img.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(img.pixel(1, 0), qRgb(255, 128, 0));
    // Other forms are left to Qt's reader; short or long data is refused, never overread.
    for (const std::string& bad : {"P3\n2 1\n255\n" + rows, "P6\n2 1\n65535\n" + rows, "P6\n# c\n2 1\n255\n" + rows,
                                   "P6\n2 1\n255\n" + rows.substr(0, 5), "P6\n2 1\n255\n" + rows + "x",
                                   std::string("P6\n0 1\n255\n"), std::string("P6\n2 1\n255"), std::string("P")})
        EXPECT_TRUE(decode(bad).isNull()) << bad.substr(0, 12);
}
