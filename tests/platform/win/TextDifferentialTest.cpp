// Texts drawn through the device context against the same texts drawn by hand
// with QPainter::drawText: many random texts (Chinese, ASCII, full-width forms,
// characters the chosen face lacks), in random faces, sizes from 6 to 72
// pixels, bold, italic, underlined and struck out, aligned and clipped at
// random, must put exactly the pixels and measure exactly the widths the plain
// painter gives. The draws are seeded: a failure names its seed and case, and
// the same run gives the same cases.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/QtText.h"

namespace {

// A small generator of its own, so that a seed gives the same cases with any library.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<std::uint32_t>(m_state >> 11);
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }
    bool Chance(int percent) { return Range(0, 99) < percent; }

private:
    std::uint64_t m_state;
};

void AppendGbk(std::string& text, int lead, int trail) {
    text += static_cast<char>(lead);
    text += static_cast<char>(trail);
}

// A GBK text of 1 to 14 characters mixed from the kinds a report holds.
std::string RandomText(Draws& r) {
    std::string text;
    const int n = r.Range(1, 14);
    for (int i = 0; i < n; ++i) {
        switch (r.Range(0, 9)) {
        case 0: case 1: case 2:  // ASCII, the space among it
            text += static_cast<char>(r.Range(0x20, 0x7E));
            break;
        case 3:  // figures and separators, as amounts
            text += "0123456789.,-"[r.Range(0, 12)];
            break;
        case 4: case 5: case 6:  // common ideographs
            AppendGbk(text, r.Range(0xB0, 0xD6), r.Range(0xA1, 0xFE));
            break;
        case 7:  // full-width forms and CJK punctuation and signs
            AppendGbk(text, r.Chance(50) ? 0xA3 : 0xA1, r.Range(0xA1, 0xFE));
            break;
        default: {  // what most faces lack: circled and Roman numbers, Greek, Cyrillic, box lines
            static const int leads[] = {0xA2, 0xA6, 0xA7, 0xA9};
            const int lead = leads[r.Range(0, 3)];
            if (lead == 0xA2) AppendGbk(text, lead, r.Range(0xD9, 0xFC));
            else if (lead == 0xA6) AppendGbk(text, lead, r.Range(0xA1, 0xB8));
            else if (lead == 0xA7) AppendGbk(text, lead, r.Range(0xA1, 0xC1));
            else AppendGbk(text, lead, r.Range(0xA4, 0xEF));
            break;
        }
        }
    }
    return text;
}

LOGFONT RandomFont(Draws& r) {
    static const char* const faces[] = {"", "宋体", "黑体", "楷体", "仿宋_GB2312", "Arial", "Times New Roman",
                                        "Courier New"};
    LOGFONT lf{};
    lf.lfHeight = -r.Range(6, 72);
    if (r.Chance(30)) lf.lfHeight = -r.Range(12, 20);  // the sizes most reports use, more often
    lf.lfWeight = r.Chance(40) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = r.Chance(20);
    lf.lfUnderline = r.Chance(25);
    lf.lfStrikeOut = r.Chance(15);
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", faces[r.Range(0, 7)]);
    return lf;
}

constexpr int kWidth = 420, kHeight = 150;
constexpr COLORREF kTextColor = RGB(20, 0, 90), kBkColor = RGB(200, 230, 210);

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// One text drawn both ways; the description of what differs, empty when nothing does.
std::string DrawBothWays(Draws& r, QImage::Format format) {
    const std::string text = RandomText(r);
    const LOGFONT lf = RandomFont(r);
    const QString qtext = vx::win::ToQString(text.c_str());
    const QFont qf = CDC::MakeQFont(lf);
    CFont font;
    font.CreateFontIndirect(&lf);

    QImage drawn(kWidth, kHeight, format), hand(kWidth, kHeight, format);
    drawn.fill(Qt::white);
    hand.fill(Qt::white);
    const QFontMetrics fm(qf, &hand);
    const int width = fm.horizontalAdvance(qtext);

    static const UINT hAligns[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
    static const UINT vAligns[] = {TA_TOP, TA_BASELINE, TA_BOTTOM};
    const UINT align = hAligns[r.Range(0, 2)] | vAligns[r.Range(0, 2)];
    const int bkMode = r.Chance(50) ? OPAQUE : TRANSPARENT;
    const bool useDrawText = r.Chance(15);
    const bool measureFirst = r.Chance(50);
    const int x = r.Range(40, kWidth - 40), y = r.Range(10, kHeight - 10);

    // Where the text's box lies (as the hand draws it), and a rectangle whose
    // edges fall a few pixels inside, on or outside it, or well around it; or
    // the box itself widened by a pixel or two all round, where glyphs that
    // reach past their measure (bold, signs above the ascent) leave it.
    int left = x, top = y;
    if ((align & 6) == TA_CENTER) left = x - width / 2;
    else if ((align & 6) == TA_RIGHT) left = x - width;
    if ((align & 24) == TA_BOTTOM) top = y - fm.height();
    else if ((align & 24) == TA_BASELINE) top = y - fm.ascent();
    const QRect box(left, top, width, fm.height());
    const auto edge = [&](int at) { return at + (r.Chance(70) ? r.Range(-3, 3) : r.Range(-30, 30)); };
    CRect rect(edge(box.left()), edge(box.top()), edge(box.right() + 1), edge(box.bottom() + 1));
    if (r.Chance(25)) {
        const int k = r.Range(1, 2);
        rect = CRect(box.left() - k, box.top() - k, box.right() + 1 + k, box.bottom() + 1 + k);
    }
    rect.NormalizeRect();
    if (rect.Width() == 0) ++rect.right;
    if (rect.Height() == 0) ++rect.bottom;
    const UINT options = (r.Chance(75) ? ETO_CLIPPED : 0) | (r.Chance(30) ? ETO_OPAQUE : 0);
    static const UINT dtAligns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    static const UINT dtVAligns[] = {0, DT_VCENTER, DT_BOTTOM};  // top, middle, bottom
    const UINT dtFormat = DT_SINGLELINE | DT_NOPREFIX | dtAligns[r.Range(0, 2)] | dtVAligns[r.Range(0, 2)] |
                          (r.Chance(30) ? DT_NOCLIP : 0);

    CDC dc;
    dc.BeginImage(&drawn);
    CFont* old = dc.SelectObject(&font);
    dc.SetTextAlign(align);
    dc.SetBkMode(bkMode);
    dc.SetBkColor(kBkColor);
    dc.SetTextColor(kTextColor);
    int measured = measureFirst ? dc.GetTextExtent(text.c_str()).cx : -1;
    if (useDrawText) {
        CRect at = rect;
        dc.DrawText(text.c_str(), &at, dtFormat);
    } else {
        dc.ExtTextOut(x, y, options, &rect, text.c_str());
    }
    if (!measureFirst) measured = dc.GetTextExtent(text.c_str()).cx;
    dc.SelectObject(old);
    dc.DeleteDC();

    QPainter p(&hand);
    p.setFont(qf);
    p.setPen(QColor(GetRValue(kTextColor), GetGValue(kTextColor), GetBValue(kTextColor)));
    const QColor bk(GetRValue(kBkColor), GetGValue(kBkColor), GetBValue(kBkColor));
    const QRect qrect = ToQRect(rect);
    if (useDrawText) {
        int flags = (dtFormat & DT_CENTER) ? Qt::AlignHCenter : (dtFormat & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
        flags |= (dtFormat & DT_VCENTER) ? Qt::AlignVCenter : (dtFormat & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
        if (!(dtFormat & DT_NOCLIP)) p.setClipRect(qrect);
        if (bkMode == OPAQUE) p.fillRect(fm.boundingRect(qrect, flags, qtext) & qrect, bk);
        p.drawText(qrect, flags, qtext);
    } else {
        if (options & ETO_OPAQUE) p.fillRect(qrect, bk);
        if (options & ETO_CLIPPED) p.setClipRect(qrect);
        if (bkMode == OPAQUE) p.fillRect(box, bk);
        p.drawText(QPoint(box.left(), box.top() + fm.ascent()), qtext);
    }
    p.end();

    std::string faults;
    if (measured != width) faults += " width " + std::to_string(measured) + " for " + std::to_string(width);
    if (drawn != hand) {
        int count = 0;
        QRect where;
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px)
                if (drawn.pixel(px, py) != hand.pixel(px, py)) {
                    ++count;
                    where |= QRect(px, py, 1, 1);
                }
        char note[160];
        std::snprintf(note, sizeof note, " %d pixels differ in (%d,%d %dx%d)", count, where.x(), where.y(),
                      where.width(), where.height());
        faults += note;
    }
    if (faults.empty()) return faults;
    char what[400];
    std::snprintf(what, sizeof what, "\"%s\" face \"%s\" %dpx weight %d%s%s%s, %s align %u bk %d options %u rect %d,%d,%d,%d at %d,%d:",
                  qtext.toStdString().c_str(), vx::win::ToQString(lf.lfFaceName).toStdString().c_str(),
                  static_cast<int>(-lf.lfHeight), static_cast<int>(lf.lfWeight), lf.lfItalic ? " italic" : "",
                  lf.lfUnderline ? " underline" : "", lf.lfStrikeOut ? " strike-out" : "",
                  useDrawText ? "DrawText" : "ExtTextOut", align, bkMode, useDrawText ? dtFormat : options,
                  static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                  static_cast<int>(rect.bottom), x, y);
    return what + faults;
}

}  // namespace

// Fixed seeds, each a run of cases in a fresh order of fonts and texts, on both
// kinds of image a window and a print preview draw on.
TEST(TextDifferential, RandomTextsDrawAndMeasureAsQPainterDrawsThem) {
    constexpr int kCasesPerSeed = 400;
    int failures = 0, cases = 0;
    for (const std::uint64_t seed : {1u, 2u, 3u, 92u}) {
        Draws r(seed);
        const QImage::Format format = seed % 2 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
        for (int i = 0; i < kCasesPerSeed; ++i, ++cases) {
            const std::string fault = DrawBothWays(r, format);
            if (fault.empty()) continue;
            if (++failures <= 400) ADD_FAILURE() << "seed " << seed << " case " << i << ": " << fault;
        }
    }
    EXPECT_EQ(failures, 0) << "of " << cases << " cases";
}
