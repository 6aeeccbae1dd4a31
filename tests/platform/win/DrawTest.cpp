// Drawing on images: text alignment and clipping, owner-drawn buttons, posted messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "platform/win/Button.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/Pen.h"
#include "platform/win/QtText.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"

namespace {

// The leftmost and rightmost columns holding a dark pixel, -1 when none.
std::pair<int, int> InkColumns(const QImage& img) {
    int lo = -1, hi = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (lo < 0) lo = x;
                hi = x;
                break;
            }
    return {lo, hi};
}

QImage Blank() {
    QImage img(300, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

}  // namespace

TEST(Draw, TextAlignmentPlacesTheTextAroundItsPoint) {
    for (UINT align : {TA_LEFT, TA_CENTER, TA_RIGHT}) {
        QImage img = Blank();
        CDC dc;
        dc.BeginImage(&img);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(align | TA_TOP);
        CSize ext = dc.GetTextExtent("借方金额");
        EXPECT_GT(ext.cx, 20);
        dc.TextOut(150, 5, "借方金额");
        dc.DeleteDC();
        auto [lo, hi] = InkColumns(img);
        ASSERT_GE(lo, 0);
        if (align == TA_LEFT) {
            EXPECT_GE(lo, 150);
        }
        if (align == TA_RIGHT) {
            EXPECT_LE(hi, 150);
        }
        if (align == TA_CENTER) {
            EXPECT_LT(lo, 150);
            EXPECT_GT(hi, 150);
        }
    }
}

TEST(Draw, ClippedOpaqueTextStaysInsideItsRectangle) {
    QImage img = Blank();
    CDC dc;
    dc.BeginImage(&img);
    dc.StartRecording();
    dc.SetBkColor(RGB(0, 0, 128));
    dc.SetTextColor(RGB(255, 255, 255));
    CRect clip(10, 0, 60, 40);
    dc.ExtTextOut(10, 5, ETO_OPAQUE | ETO_CLIPPED, &clip, "一二三四五六七八九十");
    dc.DeleteDC();
    EXPECT_EQ(img.pixelColor(20, 35), QColor(0, 0, 128));   // filled inside
    EXPECT_EQ(img.pixelColor(61, 10), QColor(Qt::white));  // nothing outside
    EXPECT_EQ(InkColumns(img).second, 59);
    ASSERT_EQ(dc.GetRecording().size(), 1u);
    EXPECT_NE(dc.GetRecording()[0].Find("rect=10,0,60,40"), -1);
}

// A clipped run whose glyphs lie inside its rectangle is drawn without a clip:
// wherever the run stands against the rectangle (inside, across each edge,
// larger than it), in any font, alignment and background, the pixels are those
// of the run drawn through a painter clipped to the rectangle.
TEST(Draw, AClippedTextPutsThePixelsOfAClippedPainter) {
    LOGFONT plain{};
    plain.lfHeight = -14;
    LOGFONT large = plain;
    large.lfHeight = -34;
    LOGFONT bold = plain;
    bold.lfWeight = FW_BOLD;
    std::snprintf(bold.lfFaceName, LF_FACESIZE, "%s", "黑体");
    LOGFONT underlined = plain;
    underlined.lfUnderline = 1;
    LOGFONT slanted = plain;
    slanted.lfItalic = 1;
    const CRect rect(60, 8, 200, 32);
    struct Case {
        const LOGFONT* font;
        int x, y;
        UINT align;
        int bkMode;
        UINT options;
        const char* text;
    };
    const Case cases[] = {
        {&plain, 70, 30, TA_LEFT | TA_BOTTOM, OPAQUE, ETO_CLIPPED | ETO_OPAQUE, "借方 123.45"},
        {&plain, 70, 30, TA_LEFT | TA_BOTTOM, TRANSPARENT, ETO_CLIPPED, "借方 123.45"},
        {&plain, 190, 30, TA_RIGHT | TA_BOTTOM, OPAQUE, ETO_CLIPPED, "合计"},
        {&plain, 130, 20, TA_CENTER | TA_BASELINE, OPAQUE, ETO_CLIPPED | ETO_OPAQUE, "合计"},
        {&plain, 50, 30, TA_LEFT | TA_BOTTOM, OPAQUE, ETO_CLIPPED | ETO_OPAQUE, "across the left"},
        {&plain, 150, 30, TA_LEFT | TA_BOTTOM, OPAQUE, ETO_CLIPPED | ETO_OPAQUE, "across the right edge"},
        {&plain, 70, 2, TA_LEFT | TA_TOP, OPAQUE, ETO_CLIPPED | ETO_OPAQUE, "上边"},
        {&plain, 70, 38, TA_LEFT | TA_BOTTOM, OPAQUE, ETO_CLIPPED, "下边"},
        {&large, 70, 36, TA_LEFT | TA_BOTTOM, OPAQUE, ETO_CLIPPED | ETO_OPAQUE, "大字"},
        {&bold, 70, 30, TA_LEFT | TA_BOTTOM, OPAQUE, ETO_CLIPPED | ETO_OPAQUE, "粗体"},
        {&underlined, 70, 30, TA_LEFT | TA_BOTTOM, OPAQUE, ETO_CLIPPED | ETO_OPAQUE, "下划线"},
        {&slanted, 70, 30, TA_LEFT | TA_BOTTOM, TRANSPARENT, ETO_CLIPPED, "italic f"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Glyphs just inside, on and just past each edge.
    for (int k = -5; k <= 5; ++k) {
        all.push_back({&plain, rect.left + k, 30, TA_LEFT | TA_BOTTOM, TRANSPARENT, ETO_CLIPPED, "Wj国"});
        all.push_back({&plain, rect.right + k, 30, TA_RIGHT | TA_BOTTOM, TRANSPARENT, ETO_CLIPPED, "国Wj"});
        all.push_back({&plain, 100, rect.top + k, TA_LEFT | TA_TOP, TRANSPARENT, ETO_CLIPPED, "Wj国"});
        all.push_back({&plain, 100, rect.bottom + k, TA_LEFT | TA_BOTTOM, TRANSPARENT, ETO_CLIPPED, "Wj国"});
    }
    for (const Case& c : all) {
        CFont font;
        font.CreateFontIndirect(c.font);
        const auto draw = [&](CDC& dc, UINT options) {
            dc.SelectObject(&font);
            dc.SetTextAlign(c.align);
            dc.SetBkMode(c.bkMode);
            dc.SetBkColor(RGB(200, 220, 255));
            dc.SetTextColor(RGB(128, 0, 0));
            dc.ExtTextOut(c.x, c.y, options, &rect, c.text);
            dc.DeleteDC();
        };
        QImage drawn = Blank();
        CDC dc;
        dc.BeginImage(&drawn);
        draw(dc, c.options);
        QImage ref = Blank();
        QPainter p(&ref);
        p.setClipRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
        CDC lent;
        lent.AttachPainter(&p);
        draw(lent, c.options & ~ETO_CLIPPED);
        p.end();
        EXPECT_TRUE(drawn == ref) << c.text << " at " << c.x << "," << c.y;
        EXPECT_NE(InkColumns(drawn).first, -1) << c.text;
    }
}

// Upright solid lines are put as rectangle fills: in every width, direction,
// place, origin and under a clip of several rectangles they cover exactly the
// pixels QPainter's own line covers; slanted and dotted lines stay lines.
TEST(Draw, UprightLinesPutThePixelsOfQPaintersLines) {
    struct Line {
        int x1, y1, x2, y2;
    };
    const Line lines[] = {{20, 20, 80, 20}, {81, 21, 21, 21}, {40, 3, 40, 37}, {41, 36, 41, 4},
                          {10, 10, 11, 10}, {60, 30, 60, 31}, {10, 5, 90, 35}, {30, 30, 30, 30}};
    const QRegion clips[] = {QRegion(), QRegion(0, 0, 50, 40) + QRegion(60, 10, 100, 20)};
    int n = 0;
    for (const int width : {0, 1, 2, 3, 4, 5})
        for (const int style : {PS_SOLID, PS_DOT})
            for (const CPoint org : {CPoint(0, 0), CPoint(7, -3)})
                for (const QRegion& clip : clips)
                    for (const Line& l : lines) {
                        const auto draw = [&](bool hand) {
                            QImage img = Blank();
                            QPainter p(&img);
                            if (!clip.isEmpty()) p.setClipRegion(clip);
                            if (hand) {
                                p.translate(org.x, org.y);
                                QPen pen(QColor(0, 0, 128));
                                pen.setWidth(width <= 1 ? 1 : width);
                                pen.setStyle(style == PS_DOT ? Qt::DotLine : Qt::SolidLine);
                                pen.setCapStyle(Qt::FlatCap);
                                pen.setJoinStyle(Qt::MiterJoin);
                                p.setPen(pen);
                                p.drawLine(l.x1, l.y1, l.x2, l.y2);
                            } else {
                                CDC dc;
                                dc.AttachPainter(&p);
                                dc.SetViewportOrg(org.x, org.y);
                                CPen pen(style, width, RGB(0, 0, 128));
                                CPen* old = dc.SelectObject(&pen);
                                dc.MoveTo(l.x1, l.y1);
                                dc.LineTo(l.x2, l.y2);
                                dc.SelectObject(old);
                                dc.DeleteDC();
                            }
                            p.end();
                            return img;
                        };
                        EXPECT_EQ(draw(false), draw(true))
                            << "width " << width << " style " << style << " line " << l.x1 << "," << l.y1 << " "
                            << l.x2 << "," << l.y2 << " org " << org.x << " clip " << !clip.isEmpty();
                        ++n;
                    }
    EXPECT_EQ(n, 6 * 2 * 2 * 2 * 8);
}

TEST(Draw, FontsComeFromLogFonts) {
    LOGFONT lf;
    lf.lfHeight = -24;
    lf.lfWeight = FW_BOLD;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "黑体");
    CFont big;
    big.CreateFontIndirect(&lf);
    QImage img = Blank();
    CDC dc;
    dc.BeginImage(&img);
    CSize small = dc.GetTextExtent("合计");
    CFont* old = dc.SelectObject(&big);
    CSize large = dc.GetTextExtent("合计");
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    EXPECT_GT(large.cx, small.cx);
    EXPECT_GE(tm.tmHeight, 24);
}

namespace {
class OwnerButton : public CButton {
public:
    int draws = 0;
    CRect last;
    void DrawItem(LPDRAWITEMSTRUCT d) override {
        ++draws;
        last = d->rcItem;
        d->hDC->FillSolidRect(&d->rcItem, RGB(0, 128, 0));
    }
};
class PostTarget : public CWnd {
public:
    std::vector<WPARAM> got;
    LRESULT OnPosted(WPARAM wp, LPARAM) {
        got.push_back(wp);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PostTarget, CWnd)
    ON_MESSAGE(WM_APP + 1, OnPosted)
END_MESSAGE_MAP()
}  // namespace

TEST(Draw, OwnerDrawnButtonsDrawThemselves) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 60), nullptr, 0));
    OwnerButton b;
    ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 50, 40), &parent, 43020));
    QImage shot = parent.GetWidget()->grab().toImage();
    EXPECT_GE(b.draws, 1);
    EXPECT_EQ(b.last, CRect(0, 0, 40, 30));
    EXPECT_EQ(shot.pixelColor(30, 25), QColor(0, 128, 0));
}

TEST(Messages, PostedMessagesArriveFromTheEventLoopInOrder) {
    PostTarget w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    w.PostMessage(WM_APP + 1, 1);
    w.PostMessage(WM_APP + 1, 2);
    EXPECT_TRUE(w.got.empty());
    vxtest::ProcessEvents();
    EXPECT_EQ(w.got, (std::vector<WPARAM>{1, 2}));
}

TEST(ChineseFaces, SongHeiAndKaiDrawInInstalledFacesOfTheirKind) {
    EXPECT_EQ(vx::win::FontFamiliesOf("宋体").value(0), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(vx::win::FontFamiliesOf("新宋体").value(0), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(vx::win::FontFamiliesOf("黑体").value(0), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(vx::win::FontFamiliesOf("楷体_GB2312").value(0), QStringLiteral("AR PL UKai CN"));
    EXPECT_EQ(vx::win::FontFamiliesOf("Arial").value(0), QStringLiteral("Arial"));
    // Each kind is installed (scripts/install-deps), so the three really differ on the page.
    for (const char* face : {"宋体", "黑体", "楷体"}) {
        LOGFONT lf;
        lf.lfHeight = -16;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
        EXPECT_EQ(QFontInfo(CDC::MakeQFont(lf)).family(), vx::win::FontFamiliesOf(face).value(0)) << face;
    }
}

TEST(ChineseFaces, APointFontIsSizedForItsDeviceAndAPdfPagePrintsThreeFaces) {
    vxtest::TempDir dir;
    const std::string pdf = dir.file("faces.pdf");
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(nullptr, pdf.c_str()));
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    ASSERT_GT(dpi, 96);
    CFont onScreen, onPaper;
    onScreen.CreatePointFont(120, "宋体");
    onPaper.CreatePointFont(120, "宋体", &dc);
    EXPECT_EQ(onScreen.LogFont().lfHeight, -16);              // 12 points at 96 pixels per inch
    EXPECT_EQ(onPaper.LogFont().lfHeight, -(120 * dpi + 360) / 720);  // 12 points on the printer
    ASSERT_GT(dc.StartDoc("字体"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    int y = dpi / 2;
    for (const char* face : {"宋体", "黑体", "楷体"}) {
        CFont font;
        font.CreatePointFont(240, face, &dc);
        CFont* old = dc.SelectObject(&font);
        dc.TextOut(dpi / 2, y, CString(face) + "：会计凭证 记账 借贷平衡");
        dc.SelectObject(old);
        y += dpi / 2;
    }
    dc.EndPage();
    dc.EndDoc();
    if (const char* keep = std::getenv("VEXLOR_SCREENSHOT_DIR")) std::filesystem::copy_file(pdf, std::string(keep) + "/faces.pdf", std::filesystem::copy_options::overwrite_existing);
    std::set<std::string> names;
    for (const std::string& n : vxtest::PdfFontNames(pdf)) names.insert(n);
    auto has = [&](const char* part) {
        for (const std::string& n : names)
            if (n.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("UMing")) << ::testing::PrintToString(names);
    EXPECT_TRUE(has("MicroHei")) << ::testing::PrintToString(names);
    EXPECT_TRUE(has("UKai")) << ::testing::PrintToString(names);
}

// Fonts and their metrics are kept between texts and device contexts: fonts
// that alternate, a face name with bytes left after its end, and a device of
// another resolution each still measure as their own LOGFONT says.
TEST(Draw, KeptFontsMeasureAsTheirOwnLogFonts) {
    LOGFONT small{};
    small.lfHeight = 12;
    LOGFONT big = small;
    big.lfHeight = 30;
    big.lfWeight = FW_BOLD;
    CFont a, b;
    a.CreateFontIndirect(&small);
    b.CreateFontIndirect(&big);
    QImage img = Blank();
    CDC dc;
    dc.BeginImage(&img);
    CSize first[2], again[2];
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 2; ++k) {
            CFont* old = dc.SelectObject(k == 0 ? &a : &b);
            (round == 0 ? first : again)[k] = dc.GetTextExtent("合计金额");
            dc.SelectObject(old);
        }
    EXPECT_LT(first[0].cy, first[1].cy);
    EXPECT_EQ(first[0], again[0]);
    EXPECT_EQ(first[1], again[1]);
    // Bytes after a face name's end change nothing.
    LOGFONT tail = big;
    std::memset(tail.lfFaceName, 'x', sizeof tail.lfFaceName);
    tail.lfFaceName[0] = 0;
    CFont c;
    c.CreateFontIndirect(&tail);
    CFont* old = dc.SelectObject(&c);
    EXPECT_EQ(dc.GetTextExtent("合计金额"), first[1]);
    dc.SelectObject(old);
    // A device of twice the resolution measures its own size.
    QImage hires(400, 200, QImage::Format_RGB32);
    hires.setDotsPerMeterX(img.dotsPerMeterX() * 2);
    hires.setDotsPerMeterY(img.dotsPerMeterY() * 2);
    CDC print;
    print.BeginImage(&hires);
    old = print.SelectObject(&b);
    QFont qf = CDC::MakeQFont(big);
    EXPECT_EQ(print.GetTextExtent("合计金额").cx, QFontMetrics(qf, &hires).horizontalAdvance(vx::win::ToQString("合计金额")));
    print.SelectObject(old);
}

// Texts are converted and measured once per font and device and kept: a text
// drawn again from what was kept lands on exactly the pixels it did the first
// time and that QPainter draws by hand, whatever the font, alignment,
// background and clipping; and a painter lent by a window keeps its own font
// and pen after the device context drew on it.
TEST(Draw, KeptTextsDrawTheSamePixelsAsTheFirstTime) {
    LOGFONT plain{};
    plain.lfHeight = -14;
    LOGFONT decorated = plain;
    decorated.lfHeight = -20;
    decorated.lfWeight = FW_BOLD;
    decorated.lfUnderline = 1;
    decorated.lfStrikeOut = 1;
    std::snprintf(decorated.lfFaceName, LF_FACESIZE, "%s", "宋体");
    LOGFONT slanted = plain;
    slanted.lfHeight = -17;
    slanted.lfItalic = 1;
    slanted.lfUnderline = 1;
    std::snprintf(slanted.lfFaceName, LF_FACESIZE, "%s", "黑体");
    struct Case {
        const LOGFONT* font;
        UINT align;
        int bkMode;
        UINT options;
    };
    const Case cases[] = {
        {&plain, TA_LEFT | TA_TOP, TRANSPARENT, 0},
        {&plain, TA_RIGHT | TA_BASELINE, OPAQUE, 0},
        {&decorated, TA_CENTER | TA_BOTTOM, OPAQUE, ETO_OPAQUE},
        {&decorated, TA_LEFT | TA_TOP, TRANSPARENT, ETO_CLIPPED},
        {&decorated, TA_LEFT | TA_TOP, TRANSPARENT, 0},
        {&slanted, TA_LEFT | TA_TOP, TRANSPARENT, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A text no other test drew, so that the first drawing is a miss.
        char text[64];
        std::snprintf(text, sizeof text, "借方%d金额 A-%d.5", n, n);
        ++n;
        CFont font;
        font.CreateFontIndirect(c.font);
        const CRect rect(40, 4, 200, 36);
        auto draw = [&] {
            QImage img = Blank();
            CDC dc;
            dc.BeginImage(&img);
            dc.SelectObject(&font);
            dc.SetTextAlign(c.align);
            dc.SetBkMode(c.bkMode);
            dc.SetBkColor(RGB(200, 220, 255));
            dc.SetTextColor(RGB(128, 0, 0));
            dc.ExtTextOut(150, 28, c.options, &rect, text);
            dc.DeleteDC();
            return img;
        };
        const QImage first = draw(), again = draw();
        EXPECT_EQ(first, again) << text;
        EXPECT_NE(InkColumns(first).first, -1) << text;
        if (c.align == (TA_LEFT | TA_TOP) && c.bkMode == TRANSPARENT && !c.options) {
            QImage hand = Blank();
            QPainter p(&hand);
            const QFont qf = CDC::MakeQFont(*c.font);
            p.setFont(qf);
            p.setPen(QColor(128, 0, 0));
            p.drawText(QPoint(150, 28 + QFontMetrics(qf, &hand).ascent()), vx::win::ToQString(text));
            p.end();
            EXPECT_EQ(first, hand) << text;
        }
    }
    // A lent painter gets its font and pen back, clipped or not.
    QImage img = Blank();
    QPainter lent(&img);
    QFont own("Sans");
    own.setPixelSize(9);
    lent.setFont(own);
    // The font as the painter holds it: resolved against the application's.
    const QFont held = lent.font();
    lent.setPen(QPen(Qt::green, 3));
    CDC dc;
    dc.AttachPainter(&lent);
    const CRect rect(0, 0, 100, 20);
    dc.TextOut(0, 0, "合计");
    dc.ExtTextOut(0, 0, ETO_CLIPPED | ETO_OPAQUE, &rect, "合计");
    EXPECT_EQ(lent.font(), held);
    EXPECT_EQ(lent.pen(), QPen(Qt::green, 3));
    EXPECT_FALSE(lent.hasClipping());
    lent.end();
}

// A font keeps a bounded number of texts: thousands of other texts later, a
// text kept a while and then forgotten and shaped again measures and draws as
// it did at first, whole and cut at a rectangle.
TEST(Draw, ATextDrawsAsAtFirstAfterThousandsOfOthers) {
    LOGFONT lf{};
    lf.lfHeight = -14;
    CFont font;
    font.CreateFontIndirect(&lf);
    const char* text = "应收账款-北京科技有限公司 A-17";
    const CRect cut(180, 20, 260, 40);
    QImage scratch = Blank();
    CDC others;
    others.BeginImage(&scratch);
    others.SelectObject(&font);
    int measured = 0;
    const auto measureOthers = [&](int count) {
        char other[32];
        for (int end = measured + count; measured < end; ++measured) {
            std::snprintf(other, sizeof other, "其他%d号", measured);
            others.GetTextExtent(other);
        }
    };
    const auto draw = [&](CSize& extent) {
        QImage img = Blank();
        CDC dc;
        dc.BeginImage(&img);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        extent = dc.GetTextExtent(text);
        dc.TextOut(2, 2, text);
        dc.ExtTextOut(185, 22, ETO_CLIPPED, &cut, text);
        dc.DeleteDC();
        return img;
    };
    CSize firstExtent;
    const QImage first = draw(firstExtent);
    EXPECT_NE(InkColumns(first).second, -1);
    for (const int count : {3000, 3000, 3000, 20000}) {
        measureOthers(count);
        CSize extent;
        EXPECT_TRUE(draw(extent) == first) << "after " << measured << " other texts";
        EXPECT_EQ(extent, firstExtent) << "after " << measured << " other texts";
    }
}

// Texts made of characters and neighbours that earlier texts of the font showed
// unshaped are laid out without shaping: in every face, size and weight they
// measure and draw exactly as Qt shapes them, and pairs a face kerns or joins
// (Latin in the sans face) are still shaped, wherever they stand.
TEST(Draw, TextsOfLearntCharactersMeasureAndDrawAsShaped) {
    struct Face {
        const char* name;
        LONG height;
        LONG weight;
    };
    const Face faces[] = {{"宋体", -14, FW_NORMAL}, {"黑体", -13, FW_BOLD}, {"黑体", -18, FW_NORMAL}, {"楷体", -18, FW_NORMAL}};
    const std::string alphabet[] = {"0", "1", "2", "5", "7", "9", ".", ",", "-", "(", ")", "A", "V", "T", "o", "f", "i",
                                    " ", "合", "计", "金", "额", "，", "（"};
    for (const Face& face : faces) {
        LOGFONT lf{};
        lf.lfHeight = face.height;
        lf.lfWeight = face.weight;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face.name);
        CFont font;
        font.CreateFontIndirect(&lf);
        const QFont qf = CDC::MakeQFont(lf);
        QImage scratch = Blank();
        CDC teach;
        teach.BeginImage(&scratch);
        teach.SelectObject(&font);
        // Every pair of the alphabet once, shaped as it comes.
        for (const std::string& a : alphabet)
            for (const std::string& b : alphabet) teach.TextOut(0, 0, (a + b).c_str());
        teach.DeleteDC();
        // New texts of the same characters, kerned pairs among them.
        const char* texts[] = {"-1,205.79", "(990.1)", "合计金额", "额计合，金（", "29金7合", "AVATo", "ToV1fi",
                               "office", "9", "金", "合计 金额 (1,205.79)", " 9 ", "  金", "额  ", "A V T", " "};
        for (const char* text : texts) {
            QImage drawn = Blank();
            CDC dc;
            dc.BeginImage(&drawn);
            dc.SelectObject(&font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(0, 0, 0));
            const CSize extent = dc.GetTextExtent(text);
            dc.TextOut(20, 8, text);
            dc.DeleteDC();
            QImage hand = Blank();
            QPainter p(&hand);
            p.setFont(qf);
            p.setPen(Qt::black);
            const QFontMetrics fm(qf, &hand);
            p.drawText(QPoint(20, 8 + fm.ascent()), vx::win::ToQString(text));
            p.end();
            EXPECT_EQ(extent.cx, fm.horizontalAdvance(vx::win::ToQString(text))) << face.name << " " << text;
            EXPECT_TRUE(drawn == hand) << face.name << " " << text;
        }
    }
}
