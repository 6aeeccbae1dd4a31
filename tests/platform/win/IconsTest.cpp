// The program's icons draw as Qt's own icon of the same picture draws, at every size and in
// every look, and the application's style hands out a standard icon once: the same icon, the
// same pixmaps, however often a window asks for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "platform/win/Icons.h"

namespace {

// Colours and transparency, not square, so that a scaled or greyed look shows its faults.
QImage Picture() {
    QImage image(32, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(2, 2, 20, 10, QColor(200, 30, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 90, 220, 180));
    p.drawEllipse(8, 6, 22, 16);
    return image;
}

QImage Painted(const QIcon& icon, int side, QIcon::Mode mode) {
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    icon.paint(&p, QRect(0, 0, side, side), Qt::AlignCenter, mode);
    return out;
}

QImage Pixels(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(IconsTest, AnImageIconDrawsAsQtsOwnIconAtEverySizeAndInEveryLook) {
    const QImage picture = Picture();
    const QIcon ours = vx::win::ImageIcon(picture);
    const QIcon qts(QPixmap::fromImage(picture));
    for (int round = 0; round < 2; ++round)  // the second time from the looks the icon keeps
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected, QIcon::Active})
            for (int side : {12, 16, 24, 32, 48}) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << side << " pixels, round " << round);
                const QSize box(side, side);
                EXPECT_EQ(ours.actualSize(box, mode), qts.actualSize(box, mode));
                EXPECT_EQ(Pixels(ours.pixmap(box, mode)), Pixels(qts.pixmap(box, mode)));
                EXPECT_EQ(Painted(ours, side, mode), Painted(qts, side, mode));
            }
    EXPECT_EQ(ours.availableSizes(), QList<QSize>{picture.size()});
    EXPECT_TRUE(vx::win::ImageIcon(QImage()).isNull());
}

TEST(IconsTest, TheStyleHandsOutEachStandardIconOnce) {
    QStyle* style = QApplication::style();
    for (QStyle::StandardPixmap which :
         {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarNormalButton,
          QStyle::SP_TitleBarMenuButton, QStyle::SP_MessageBoxWarning}) {
        SCOPED_TRACE(which);
        const QIcon first = style->standardIcon(which);
        const QIcon again = style->standardIcon(which);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(again.cacheKey(), first.cacheKey());
        EXPECT_EQ(again.pixmap(16, 16).cacheKey(), first.pixmap(16, 16).cacheKey());
    }
}

}  // namespace
