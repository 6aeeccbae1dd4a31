// The program's wait cursor: shown for as long as a wait lasts, nested waits
// included, and drawn as an hourglass rather than loaded from the desktop's
// cursor theme.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include "platform/win/WaitCursor.h"
#include "platform/win/WaitCursorShape.h"
#include "platform/win/WinApp.h"

namespace {

bool SameCursor(const QCursor* a, const QCursor& b) {
    return a && a->shape() == b.shape() && a->hotSpot() == b.hotSpot() &&
           a->pixmap().toImage() == b.pixmap().toImage();
}

}  // namespace

TEST(WaitCursor, HourglassForTheWholeOfNestedWaits) {
    const QCursor& glass = vx::win::PlainWaitCursor();
    // A picture of its own (no theme file), hot spot inside it, an opaque
    // rim at the waist and clear corners.
    ASSERT_EQ(glass.shape(), Qt::BitmapCursor);
    const QImage image = glass.pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.rect().contains(glass.hotSpot()));
    EXPECT_EQ(qAlpha(image.pixel(3, 1)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(15, 15)), 0);

    const int before = AfxGetApp()->WaitCursorCount();
    {
        CWaitCursor outer;
        EXPECT_TRUE(SameCursor(QApplication::overrideCursor(), glass));
        {
            CWaitCursor inner;
            QApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));  // a message box's arrow
            inner.Restore();
            EXPECT_TRUE(SameCursor(QApplication::overrideCursor(), glass));
        }
        // The inner wait's end leaves the outer one showing.
        EXPECT_EQ(AfxGetApp()->WaitCursorCount(), before + 1);
        EXPECT_TRUE(SameCursor(QApplication::overrideCursor(), glass));
    }
    EXPECT_EQ(AfxGetApp()->WaitCursorCount(), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
