/*
 * Supplies icons that keep their own scaled and greyed pictures, and an application style that
 * remembers its standard icons. A paint goes from the engine's paint to pixmap, which settles the
 * size through actualSize, looks for a finished picture and otherwise scales one and lets the
 * application's style alter it for the mode. The two parts share no stored pictures, but once the
 * program's style is installed it is the one asked for those altered looks.
 */
#include "platform/win/Icons.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <cstddef>
#include <utility>
#include <vector>

namespace vx::win {
namespace {

// Draws the one pixmap it holds; the other sizes and looks it was asked for are its own
// (the last few of them), made from that pixmap as Qt's icons make them.
class ImageIconEngine final : public QIconEngine {
public:
    explicit ImageIconEngine(QPixmap pixmap) : m_pixmap(std::move(pixmap)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The size is asked for in device pixels: a 16 x 16 rectangle on a device of ratio 2
        // requests 32 x 32. A smaller picture that comes back is stretched to the rectangle by
        // drawPixmap.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Shrinks but never enlarges, keeping the proportions: a 32 x 16 picture asked for at 16 x
        // 16 gives 16 x 8, and at 64 x 64 stays 32 x 16.
        QSize actual = m_pixmap.size();
        if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize wanted = actualSize(size, mode, state);
        if (m_pixmap.isNull() || wanted.isEmpty()) return QPixmap();
        if (wanted == m_pixmap.size() && mode == QIcon::Normal) return m_pixmap;
        // A look made under another palette (a greyed or selected picture) is made again.
        const qint64 palette = QGuiApplication::palette().cacheKey();
        // The on/off state is not compared because it does not influence the picture made below.
        for (const Look& look : m_looks)
            if (look.size == wanted && look.mode == mode && look.palette == palette) return look.pixmap;
        QPixmap made = m_pixmap;
        // Scaling comes before the mode's look, so the style works on the picture at its final
        // size.
        if (wanted != m_pixmap.size()) made = m_pixmap.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, made, &option);
            // When the style generates nothing, the plain scaled picture is used and remembered
            // for this mode.
            if (!generated.isNull()) made = generated;
        }
        // The front entry is the one made longest ago, however recently it was used; dropping it
        // keeps the list at eight at most.
        if (m_looks.size() >= kLooksKept) m_looks.erase(m_looks.begin());
        m_looks.push_back({wanted, mode, palette, made});
        return made;
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return m_pixmap.isNull() ? QList<QSize>() : QList<QSize>{m_pixmap.size()};
    }
    bool isNull() override { return m_pixmap.isNull(); }
    QString key() const override { return QStringLiteral("vexlor-image"); }
    QIconEngine* clone() const override { return new ImageIconEngine(*this); }

private:
    // Used by clone only. The pixmaps are implicitly shared, so copying the looks copies no
    // pixels, and afterwards each engine extends its own list.
    ImageIconEngine(const ImageIconEngine& other)
        : QIconEngine(other), m_pixmap(other.m_pixmap), m_looks(other.m_looks) {}

    struct Look {
        QSize size;
        QIcon::Mode mode;
        qint64 palette;
        QPixmap pixmap;
    };
    // A row's picture is drawn at one or two sizes, normal, selected and greyed.
    static constexpr std::size_t kLooksKept = 8;
    QPixmap m_pixmap;
    std::vector<Look> m_looks;
};

// The platform's style, handing out each standard icon once.
class ProgramStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        const Qt::LayoutDirection direction = option   ? option->direction
                                              : widget ? widget->layoutDirection()
                                                       : QGuiApplication::layoutDirection();
        // The lowest bit holds the direction and the rest the icon number: number 5 gives key 10
        // left to right and 11 right to left. Nothing else of option or widget is in the key, so
        // the first icon made for a key also serves later callers with other options.
        const quint64 key = (static_cast<quint64>(which) << 1) | (direction == Qt::RightToLeft ? 1u : 0u);
        if (const auto found = m_icons.constFind(key); found != m_icons.cend()) return *found;
        QIcon icon = QProxyStyle::standardIcon(which, option, widget);
        m_icons.insert(key, icon);
        return icon;
    }

private:
    // Mutable because standardIcon is const in Qt's interface yet fills this table.
    mutable QHash<quint64, QIcon> m_icons;
};

}  // namespace

QIcon ImageIcon(const QImage& image) {
    if (image.isNull()) return QIcon();
    // The QIcon takes ownership of the engine.
    return QIcon(new ImageIconEngine(QPixmap::fromImage(image)));
}

void InstallProgramStyle() {
    QStyle* current = QApplication::style();
    if (dynamic_cast<ProgramStyle*>(current)) return;
    // A fresh style is created by name instead of wrapping the current one: setStyle deletes the
    // style it replaces, and the proxy would be left with a dead base. With a null base
    // QProxyStyle falls back to the native style.
    QApplication::setStyle(new ProgramStyle(current ? QStyleFactory::create(current->name()) : nullptr));
}

}  // namespace vx::win
