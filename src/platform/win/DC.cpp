#include "platform/win/DC.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QTextLayout>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPageLayout>
#include <QRawFont>
#include <QPrinter>
#include <QApplication>
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/win/Bitmap.h"
#include "platform/win/Brush.h"
#include "platform/base/BitmapFile.h"
#include "platform/win/Font.h"
#include "platform/win/Pen.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"

using vx::win::ToQString;

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }


CPen& StockPen(int index) {
    static CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    static CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    static CPen none(PS_NULL, 0, 0);
    return index == NULL_PEN ? none : index == WHITE_PEN ? white : black;
}

CBrush& StockBrush(int index) {
    static CBrush white, black, gray, ltgray, null;
    CBrush& b = index == NULL_BRUSH ? null
                : index == BLACK_BRUSH ? black
                : index == GRAY_BRUSH ? gray
                : index == LTGRAY_BRUSH ? ltgray
                                        : white;
    if (!b.IsCreated()) b.CreateStockObject(index);
    return b;
}

}  // namespace

QImage vx::win::DibToImage(const DibView& dib) {
    const BITMAPINFOHEADER& h = *dib.header;
    const int w = h.biWidth;
    const bool bottomUp = h.biHeight > 0;
    const int rows = bottomUp ? h.biHeight : -h.biHeight;
    const std::size_t rowBytes = vx::DibRowBytes(h.biWidth, h.biBitCount);
    QImage img(w, rows, QImage::Format_RGB32);
    auto color = [&](std::size_t i) -> QRgb {
        if (i >= dib.colorCount || i >= vx::DibColorCount(h)) return qRgb(0, 0, 0);
        const RGBQUAD& q = dib.colors[i];
        return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
    };
    for (int y = 0; y < rows; ++y) {
        const BYTE* src = dib.bits + static_cast<std::size_t>(bottomUp ? rows - 1 - y : y) * rowBytes;
        QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (h.biBitCount) {
            case 1: dst[x] = color((src[x >> 3] >> (7 - (x & 7))) & 1); break;
            case 4: dst[x] = color((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
            case 8: dst[x] = color(src[x]); break;
            case 16: {
                unsigned v = src[2 * x] | (src[2 * x + 1] << 8);
                dst[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24: dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            default: dst[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]); break;
            }
        }
    }
    return img;
}

// An object selected into a device context, seen as none once it is destroyed.
template <class T>
struct Selected {
    T* ptr = nullptr;
    std::weak_ptr<const void> alive;
    Selected& operator=(T* p) {
        ptr = p;
        alive = p ? p->AliveToken() : std::weak_ptr<const void>();
        return *this;
    }
    T* get() const { return ptr && !alive.expired() ? ptr : nullptr; }
};

namespace {

// A LOGFONT's bytes with the face name cut at its end: what tells two fonts apart.
std::string FontKey(const LOGFONT& lf) {
    LOGFONT key = lf;
    const size_t face = strnlen(key.lfFaceName, sizeof(key.lfFaceName));
    std::memset(key.lfFaceName + face, 0, sizeof(key.lfFaceName) - face);
    return std::string(reinterpret_cast<const char*>(&key), sizeof(key));
}

bool SameLogFont(const LOGFONT& a, const LOGFONT& b) {
    return std::memcmp(&a, &b, offsetof(LOGFONT, lfFaceName)) == 0 &&
           std::strncmp(a.lfFaceName, b.lfFaceName, sizeof(a.lfFaceName)) == 0;
}

// Fonts and metrics made once per LOGFONT (and device resolution) for the
// thread's life. Reports from other firms may name any number of faces and
// sizes: a full cache starts again rather than growing without end; the
// values handed out are copies (Qt shares their data), so emptying it frees
// nothing in use.
constexpr size_t kMaxCachedFonts = 512;

QFont CachedFont(const LOGFONT& lf) {
    thread_local std::unordered_map<std::string, QFont> fonts;
    std::string key = FontKey(lf);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    if (fonts.size() >= kMaxCachedFonts) fonts.clear();
    return fonts.emplace(std::move(key), CDC::MakeQFont(lf)).first->second;
}

}  // namespace

namespace vx::win::dc {

// Memory handed out in order from blocks it keeps: emptied, it hands the same
// blocks out again. A table filled and emptied over and over so takes nothing
// from the heap after its first fill, frees nothing and touches no fresh page.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    // Everything handed out is given up at once; the blocks stay.
    void Empty() {
        m_block = 0;
        m_used = 0;
    }
    template <class T>
    T* Copy(const T* from, size_t count) {
        static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= alignof(std::max_align_t));
        if (count == 0) return nullptr;
        T* to = static_cast<T*>(Take(count * sizeof(T), alignof(T)));
        std::memcpy(to, from, count * sizeof(T));
        return to;
    }

private:
    // Blocks grow from a few pages to this, so that a font with few texts keeps little.
    static constexpr size_t kFirstBlockBytes = 4 << 10, kBlockBytes = 64 << 10;
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        size_t size = 0;
    };
    std::vector<Block> m_blocks;
    size_t m_block = 0, m_used = 0;  // the block handed out from, and how far

    void* Take(size_t bytes, size_t align) {
        for (;; ++m_block, m_used = 0) {
            if (m_block == m_blocks.size()) {
                const size_t grown = m_blocks.empty() ? kFirstBlockBytes : std::min(2 * m_blocks.back().size, kBlockBytes);
                const size_t size = std::max(grown, bytes);
                m_blocks.push_back(Block{std::unique_ptr<std::byte[]>(new std::byte[size]), size});
            }
            Block& block = m_blocks[m_block];
            const size_t at = (m_used + align - 1) & ~(align - 1);
            if (at + bytes <= block.size) {
                m_used = at + bytes;
                return block.bytes.get() + at;
            }
        }
    }
};

// The glyphs of a text shaped in one face, placed from the start of its baseline.
struct GlyphPiece {
    const quint32* indexes = nullptr;
    const QPointF* places = nullptr;
    int count = 0;
    quint16 face = 0;  // in TextRuns::faces
    quint8 flags = 0;  // QGlyphRun::GlyphRunFlags
};

// A GBK text's advance in one font on one device and its shaped glyphs. What it
// points to lies in the arena of the table that holds it.
struct TextRun {
    int width = -1;  // not measured yet
    // The text shaped once for drawing, placed on a baseline at 0 (made at the first drawing).
    bool shaped = false;
    // Drawn from the shaped glyphs: no control characters, no decoration lines
    // (Qt puts a string's lines once under the whole text), glyphs that come
    // out of Qt's glyph cache (larger ones are filled as outlines, which Qt
    // fills a string at a time: run by run they blend otherwise where glyphs
    // meet). Every other text is drawn as a string.
    bool plain = true;
    const GlyphPiece* pieces = nullptr;
    int pieceCount = 0;
    // Where the shaped glyphs put ink, from the baseline's start, widened by a
    // margin; null when not known.
    QRect ink;
};
static_assert(std::is_trivially_destructible_v<TextRun>);

// What shaping does to the characters of one font on one device, learnt from
// the texts it shaped: a character seen as one glyph of the font's own face at
// that glyph's advance, and a pair of neighbours seen side by side untouched
// (not kerned, not joined). A text made only of such characters and pairs is
// laid out from them at a fraction of a shaping's cost, into the very glyphs
// and places the shaping gives it. Only characters that shape alone qualify:
// printable ASCII, CJK punctuation, ideographs, full-width forms.
struct LearntShaping {
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    QRawFont face;  // the face the learnt texts were shaped in
    int deviceType = -1;
    // Figures and ASCII, most of a report's texts, in tables; the rest in sets.
    static constexpr char16_t kTable = 0x80;
    std::array<Glyph, kTable> asciiGlyphs{};
    std::bitset<kTable> asciiKnown;
    std::bitset<kTable * kTable> asciiPairs;
    std::unordered_map<char16_t, Glyph> glyphs;
    std::unordered_set<quint32> pairs;
    static constexpr size_t kMaxPairs = 1 << 14;  // a full set starts again

    const Glyph* Find(char16_t c) const {
        if (c < kTable) return asciiKnown[c] ? &asciiGlyphs[c] : nullptr;
        const auto it = glyphs.find(c);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    bool Known(char16_t a, char16_t b) const {
        if (a < kTable && b < kTable) return asciiPairs[a * kTable + b];
        return pairs.count(Pair(a, b)) != 0;
    }
    void Add(char16_t c, const Glyph& glyph) {
        if (c < kTable) {
            asciiGlyphs[c] = glyph;
            asciiKnown[c] = true;
        } else {
            glyphs[c] = glyph;
        }
    }
    void Add(char16_t a, char16_t b) {
        if (a < kTable && b < kTable) asciiPairs[a * kTable + b] = true;
        else pairs.insert(Pair(a, b));
    }

    static bool Simple(char16_t c) {
        return (c >= 0x20 && c < 0x7F) || (c > 0x3000 && c < 0x3040) || (c >= 0x4E00 && c < 0xA000) ||
               (c > 0xFF00 && c < 0xFF5F);
    }
    static quint32 Pair(char16_t a, char16_t b) { return (static_cast<quint32>(a) << 16) | b; }
    static bool SimpleText(const QString& text) {
        if (text.isEmpty()) return false;
        for (QChar c : text)
            if (!Simple(c.unicode())) return false;
        return true;
    }
    // The glyphs and places of a text all of whose characters and pairs are learnt; false otherwise.
    bool Lay(const QString& text, int device, std::vector<quint32>& indexes, std::vector<QPointF>& places,
             qreal& width) const {
        if (device != deviceType || !face.isValid() || !SimpleText(text)) return false;
        const qsizetype n = text.size();
        indexes.resize(n);
        places.resize(n);
        qreal x = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (i > 0 && !Known(text[i - 1].unicode(), c)) return false;
            const Glyph* glyph = Find(c);
            if (!glyph) return false;
            indexes[i] = glyph->index;
            places[i] = QPointF(x, 0);
            x += glyph->advance;
        }
        width = x;
        return true;
    }
    // Compares a text's shaped glyphs with the face's own glyphs and advances;
    // where they agree, its characters and pairs are learnt.
    void Learn(const QString& text, int device, const QList<QGlyphRun>& shaped, int width) {
        if (shaped.size() != 1 || !SimpleText(text)) return;
        const QGlyphRun& run = shaped.front();
        if (run.flags()) return;
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        const qsizetype n = text.size();
        if (indexes.size() != n || places.size() != n) return;
        if (!face.isValid()) {
            face = run.rawFont();
            deviceType = device;
        }
        if (device != deviceType || !(run.rawFont() == face)) return;
        QList<quint32> own(n);
        int count = static_cast<int>(n);
        if (!face.glyphIndexesForChars(text.constData(), static_cast<int>(n), own.data(), &count) || count != n) return;
        QList<QPointF> advances(n);
        if (!face.advancesForGlyphIndexes(own.constData(), advances.data(), static_cast<int>(n))) return;
        qreal x = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (own[i] == 0 || own[i] != indexes[i] || places[i] != QPointF(x, 0)) return;
            x += advances[i].x();
        }
        if (qRound(x) != width) return;
        if (pairs.size() >= kMaxPairs) pairs.clear();
        for (qsizetype i = 0; i < n; ++i) {
            Add(text[i].unicode(), Glyph{own[i], advances[i].x()});
            if (i > 0) Add(text[i - 1].unicode(), text[i].unicode());
        }
    }
};

// The pixels each glyph of one font's faces inks, as Qt's glyph cache draws
// it: the glyph is drawn once alone at each fraction of a pixel it stands at,
// and its ink is kept. A run's ink is the union of its glyphs' inks; a clipped
// run wholly inside its rectangle then needs no clip. Glyphs reach past their
// measured box (bold faces widen them, some signs stand above the ascent).
struct GlyphInks {
    std::vector<QRawFont> faces;  // the faces a font's runs were drawn in, its fallbacks among them
    QImage scratch;
    std::unique_ptr<QPainter> painter;  // after the picture: ended before it goes
    static constexpr size_t kMaxFaces = 64, kMaxInks = 1 << 15;  // full tables start again

    // The ink of a glyph placed at a position in 64ths of a pixel: null for a blank, none when not known.
    std::optional<QRect> Ink(const QRawFont& face, quint32 glyph, int fixedX) {
        auto it = std::find(faces.begin(), faces.end(), face);
        if (it == faces.end()) {
            if (faces.size() >= kMaxFaces) {
                faces.clear();
                Empty();
            }
            faces.push_back(face);
            it = faces.end() - 1;
        }
        const quint64 fraction = static_cast<quint64>(fixedX & 63);
        const quint64 key = (static_cast<quint64>(it - faces.begin()) << 40) | (fraction << 32) | glyph;
        Slot* slot = Find(key);
        if (!slot->state) {
            if (m_used >= kMaxInks) Empty();
            if (2 * (m_used + 1) > m_slots.size()) Grow();
            slot = Find(key);
            const std::optional<QRect> ink = DrawAlone(face, glyph, static_cast<int>(fraction));
            *slot = !ink ? Slot{key, kUnknown, {}} : ink->isNull() ? Slot{key, kBlank, {}}
                  : Slot{key, kInk, {static_cast<qint16>(ink->left()), static_cast<qint16>(ink->top()),
                                     static_cast<qint16>(ink->right()), static_cast<qint16>(ink->bottom())}};
            ++m_used;
        }
        if (slot->state == kUnknown) return std::nullopt;
        if (slot->state == kBlank) return QRect();
        const int dx = fixedX >> 6;
        return QRect(QPoint(slot->box[0] + dx, slot->box[1]), QPoint(slot->box[2] + dx, slot->box[3]));
    }

private:
    // An open table of the inks known, at most half full: one look at memory a glyph.
    enum : quint8 { kFree, kInk, kBlank, kUnknown };
    struct Slot {
        quint64 key = 0;
        quint8 state = kFree;
        qint16 box[4] = {};  // left, top, right, bottom; a glyph's ink keeps within about an em
    };
    std::vector<Slot> m_slots;
    size_t m_used = 0;

    Slot* Find(quint64 key) {
        if (m_slots.empty()) Grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t at = (key * 0x9E3779B97F4A7C15ULL) >> 20 & mask;; at = (at + 1) & mask) {
            Slot& slot = m_slots[at];
            if (!slot.state || slot.key == key) return &slot;
        }
    }
    void Grow() {
        std::vector<Slot> old(std::max<size_t>(1024, 2 * m_slots.size()));
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.state) *Find(slot.key) = slot;
    }
    void Empty() {
        std::fill(m_slots.begin(), m_slots.end(), Slot());
        m_used = 0;
    }

    // Draws the glyph alone on a clear picture with room all round, at the
    // fraction of a pixel, and finds the pixels it touched.
    std::optional<QRect> DrawAlone(const QRawFont& face, quint32 glyph, int fraction) {
        const int size = static_cast<int>(face.pixelSize());
        // A glyph keeps within about an em of its origin; one that reaches the edge is not known.
        const int pad = size + 8, side = 2 * pad;
        if (scratch.width() < side) {
            painter.reset();
            scratch = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        }
        for (int y = 0; y < side; ++y) std::memset(scratch.scanLine(y), 0, static_cast<size_t>(side) * 4);
        if (!painter) {
            painter = std::make_unique<QPainter>(&scratch);
            painter->setPen(Qt::black);
        }
        QGlyphRun run;
        run.setRawFont(face);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(pad + fraction / 64.0, pad)});
        painter->drawGlyphRun(QPointF(0, 0), run);
        int left = side, right = -1, top = side, bottom = -1;
        for (int y = 0; y < side; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            for (int x = 0; x < side; ++x)
                if (qAlpha(line[x])) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        }
        if (right < 0) return QRect();  // a blank
        // Ink on the picture's edge may run on past it: not known.
        if (left == 0 || top == 0 || right == side - 1 || bottom == side - 1) return std::nullopt;
        return QRect(QPoint(left - pad, top - pad), QPoint(right - pad, bottom - pad));
    }
};

// The texts measured in one font on one device. A report draws the same few
// thousand texts on every repaint: converting each from GBK and shaping it to
// measure it once per font is what keeps a repaint to one shaping per text.
// Bounded in two generations: when the newer is full, the older is emptied and
// becomes the newer, and a text found in the older is moved into the newer.
// The texts met since the last turn so stay (a full table emptied whole would
// lose the page on the screen with the rest). Each generation keeps its table,
// texts and glyphs in an arena of its own, which the turn empties in one step:
// paging through new texts takes and gives back no memory of the heap.
struct TextRuns {
    static constexpr size_t kTextsPerGeneration = 4096;
    // A generation's texts, found through an open table of at least twice as
    // many buckets. Pointers to its entries hold until the next text is added.
    struct Generation {
        struct Entry {
            std::string_view key;  // in the arena
            size_t hash = 0;
            TextRun run;
        };
        Arena arena;
        std::vector<Entry> entries;
        std::vector<quint32> buckets;  // a power of two of them: an entry's index + 1, 0 when free

        bool Full() const { return entries.size() >= kTextsPerGeneration; }
        void Empty() {
            entries.clear();
            std::fill(buckets.begin(), buckets.end(), 0);
            arena.Empty();
        }
        Entry* Find(std::string_view key, size_t hash) {
            if (buckets.empty()) return nullptr;
            const quint32 slot = Slot(key, hash);
            return slot ? &entries[slot - 1] : nullptr;
        }
        // Adds a text this generation does not hold.
        Entry& Add(std::string_view key, size_t hash, const TextRun& run) {
            if (2 * (entries.size() + 1) > buckets.size()) {
                buckets.assign(std::max<size_t>(16, 2 * buckets.size()), 0);
                for (size_t i = 0; i < entries.size(); ++i) Slot({}, entries[i].hash, true) = static_cast<quint32>(i + 1);
            }
            quint32& slot = Slot(key, hash);
            entries.push_back(Entry{std::string_view(arena.Copy(key.data(), key.size()), key.size()), hash, run});
            slot = static_cast<quint32>(entries.size());
            return entries.back();
        }

    private:
        // The bucket holding the text, or the free one where it goes (any free one on its way when placing).
        quint32& Slot(std::string_view key, size_t hash, bool placing = false) {
            const size_t mask = buckets.size() - 1;
            for (size_t at = hash & mask;; at = (at + 1) & mask) {
                quint32& slot = buckets[at];
                if (slot == 0) return slot;
                if (placing) continue;
                const Entry& e = entries[slot - 1];
                if (e.hash == hash && e.key == key) return slot;
            }
        }
    };
    // Faces of a font's texts (its own and its fallbacks); past this the tables start again.
    static constexpr size_t kMaxFaces = 64;
    Generation generations[2];
    int newer = 0;
    std::vector<QRawFont> faces;  // GlyphPiece::face
    LearntShaping learnt;
    GlyphInks inks;
    // The text asked for last: a run is measured, then drawn, one after the other.
    std::string_view lastKey;
    TextRun* lastRun = nullptr;
    // Kept for the next text, so that converting, laying out and drawing one allocates nothing.
    std::u16string units;
    QString unicode;
    std::vector<quint32> indexes;
    std::vector<QPointF> places;
    std::vector<GlyphPiece> pieces;
    QGlyphRun drawn;

    Arena& NewerArena() { return generations[newer].arena; }

    // The run of the text; measured and shaped by the caller before the next call.
    TextRun& Get(std::string_view gbk) {
        if (lastRun && lastKey == gbk) return *lastRun;
        if (faces.size() >= kMaxFaces) Forget();
        const size_t hash = std::hash<std::string_view>()(gbk);
        Generation::Entry* entry = generations[newer].Find(gbk, hash);
        if (!entry) {
            if (generations[newer].Full()) {
                newer = 1 - newer;
                generations[newer].Empty();
            }
            const Generation::Entry* older = generations[1 - newer].Find(gbk, hash);
            entry = &generations[newer].Add(gbk, hash, older ? Moved(older->run) : TextRun());
        }
        lastKey = entry->key;
        lastRun = &entry->run;
        return entry->run;
    }

    // The text as Qt holds it (as a C string: up to a NUL), valid until the next call.
    const QString& Unicode(std::string_view gbk) {
        gbk = gbk.substr(0, gbk.find('\0'));
        if (gbk.empty()) {
            static const QString none;
            return none;
        }
        vx::GbkToUtf16Into(gbk, units);
        unicode.resize(static_cast<qsizetype>(units.size()));
        std::copy(units.begin(), units.end(), reinterpret_cast<char16_t*>(unicode.data()));
        return unicode;
    }

    quint16 FaceOf(const QRawFont& face) {
        const auto it = std::find(faces.begin(), faces.end(), face);
        if (it != faces.end()) return static_cast<quint16>(it - faces.begin());
        faces.push_back(face);
        return static_cast<quint16>(faces.size() - 1);
    }

    // Sets the run's glyphs from the pieces gathered, into the newer arena.
    void KeepPieces(TextRun& run) {
        run.pieces = NewerArena().Copy(pieces.data(), pieces.size());
        run.pieceCount = static_cast<int>(pieces.size());
    }
    // A piece of glyphs copied into the newer arena.
    GlyphPiece KeptPiece(const quint32* glyphIndexes, const QPointF* glyphPlaces, int count, quint16 face, int flags) {
        return GlyphPiece{NewerArena().Copy(glyphIndexes, static_cast<size_t>(count)),
                          NewerArena().Copy(glyphPlaces, static_cast<size_t>(count)), count, face,
                          static_cast<quint8>(flags)};
    }

    // Draws the run's glyphs with their baseline starting at the origin.
    void Draw(QPainter& p, QPointF origin, const TextRun& run) {
        for (int k = 0; k < run.pieceCount; ++k) {
            const GlyphPiece& piece = run.pieces[k];
            drawn.setRawFont(faces[piece.face]);
            drawn.setRawData(piece.indexes, piece.places, piece.count);
            drawn.setFlags(QGlyphRun::GlyphRunFlags(piece.flags));
            p.drawGlyphRun(origin, drawn);
        }
    }

private:
    // A run of the older generation with its glyphs copied into the newer arena.
    TextRun Moved(const TextRun& old) {
        TextRun run = old;
        pieces.clear();
        for (int k = 0; k < old.pieceCount; ++k) {
            const GlyphPiece& piece = old.pieces[k];
            pieces.push_back(KeptPiece(piece.indexes, piece.places, piece.count, piece.face, piece.flags));
        }
        KeepPieces(run);
        return run;
    }
    // Every text and face goes.
    void Forget() {
        for (Generation& g : generations) g.Empty();
        faces.clear();
        lastRun = nullptr;
    }
};

struct FontOnDevice {
    QFontMetrics metrics;
    // Shared so that a device context keeps its table while the cache starts again.
    std::shared_ptr<TextRuns> texts = std::make_shared<TextRuns>();
};

// The picture cut texts are drawn on and its painter.
struct GlyphCopy {
    QImage image;
    std::unique_ptr<QPainter> painter;  // after the image: ended before it goes
};

}  // namespace vx::win::dc

using vx::win::dc::FontOnDevice;
using vx::win::dc::GlyphCopy;
using vx::win::dc::GlyphPiece;
using vx::win::dc::TextRun;
using vx::win::dc::TextRuns;

namespace {

// Qt draws glyphs below this pixel size from its glyph cache, larger ones as
// outlines (QT_MAX_CACHED_GLYPH_SIZE changes it, as for Qt).
int LargestCachedGlyphSize() {
    static const int size = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return set > 0 ? set : 64;
    }();
    return size;
}

// The ink a run's glyphs put, from the baseline's start: the union of the inks
// its glyphs have where they stand, widened by a pixel for a window whose
// glyphs are filtered for its screen's sub-pixels. Null when a glyph's ink is
// not known.
void SetInk(TextRun& run, TextRuns& texts) {
    run.ink = QRect();
    QRect ink;
    for (int k = 0; k < run.pieceCount; ++k) {
        const GlyphPiece& piece = run.pieces[k];
        const QRawFont& face = texts.faces[piece.face];
        for (int i = 0; i < piece.count; ++i) {
            const QPointF& place = piece.places[i];
            if (place.y() != static_cast<int>(place.y())) return;
            const std::optional<QRect> glyph = texts.inks.Ink(face, piece.indexes[i], qRound(place.x() * 64));
            if (!glyph) return;
            ink |= glyph->translated(0, static_cast<int>(place.y()));
        }
    }
    constexpr int kMargin = 1;
    run.ink = ink.isNull() ? QRect(0, 0, 1, 1) : ink.adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

// Shapes a run for drawing: its glyphs on a baseline at 0 and, when not yet
// measured, its advance, which is the font metrics' advance of the text (one
// shaping serves the measure and the drawing of a text never drawn before).
// A text of characters whose shaping the font's earlier texts showed is laid
// out from them; every other text is shaped and teaches its characters.
void ShapeRun(TextRun& run, std::string_view gbk, TextRuns& texts, const QFont& font, QPaintDevice* device) {
    run.shaped = true;
    // Qt puts a text's lines once under the whole text, at its first face's
    // place and thickness; shaped runs would each put their own, one for each
    // face a fallback character brings, and as long as their own glyphs.
    if (font.underline() || font.strikeOut() || font.overline()) run.plain = false;
    if (font.pixelSize() >= LargestCachedGlyphSize()) run.plain = false;
    const QString& text = texts.Unicode(gbk);
    for (QChar c : text)
        if (c.unicode() < 0x20) run.plain = false;
    if (!run.plain) return;
    const int deviceType = device ? device->devType() : -1;
    texts.pieces.clear();
    qreal width = 0;
    if (texts.learnt.Lay(text, deviceType, texts.indexes, texts.places, width)) {
        const int advance = qRound(width);
        // A text measured before in the font metrics keeps its measure; the two agree.
        if (run.width < 0 || run.width == advance) {
            if (run.width < 0) run.width = advance;
            texts.pieces.push_back(texts.KeptPiece(texts.indexes.data(), texts.places.data(),
                                                   static_cast<int>(texts.indexes.size()),
                                                   texts.FaceOf(texts.learnt.face), 0));
            texts.KeepPieces(run);
            SetInk(run, texts);
            return;
        }
    }
    QTextLayout layout(text, font, device);
    // Kept after the layout, so that the glyph runs are not shaped a second time.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) {
        run.plain = false;
        return;
    }
    const int advance = qRound(line.horizontalAdvance());
    if (run.width < 0) run.width = advance;
    line.setPosition(QPointF(0, -line.ascent()));
    const QList<QGlyphRun> glyphs = layout.glyphRuns();
    if (run.width == advance) texts.learnt.Learn(text, deviceType, glyphs, advance);
    for (const QGlyphRun& g : glyphs) {
        const QRawFont face = g.rawFont();
        if (face.pixelSize() >= LargestCachedGlyphSize()) {
            run.plain = false;
            return;
        }
        const QList<quint32> indexes = g.glyphIndexes();
        const QList<QPointF> places = g.positions();
        texts.pieces.push_back(texts.KeptPiece(indexes.constData(), places.constData(),
                                               static_cast<int>(std::min(indexes.size(), places.size())),
                                               texts.FaceOf(face), static_cast<int>(g.flags())));
    }
    texts.KeepPieces(run);
    SetInk(run, texts);
}

// The painter draws on raster pixels one for one: a raster engine, moved by
// whole pixels only (no scale, also none for a high-resolution screen).
bool OnRasterPixels(const QPainter& p) {
    const QPaintEngine* engine = p.paintEngine();
    const QTransform t = p.deviceTransform();
    return engine && engine->type() == QPaintEngine::Raster && t.type() <= QTransform::TxTranslate &&
           t.dx() == static_cast<int>(t.dx()) && t.dy() == static_cast<int>(t.dy());
}

// The image a painter draws on one for one (also a window's backing store),
// whose pixels may be read and put back; null for every other painter.
QImage* RasterImageOf(const QPainter& p) {
    if (!OnRasterPixels(p) || p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0)
        return nullptr;
    QPaintDevice* device = p.paintEngine()->paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ? image : nullptr;
}

// Draws glyph runs cut at a rectangle without a clip: onto a copy of the
// rectangle's pixels, which is then put back. The raster engine makes every
// clip afresh, a table of the device's whole height, and clipped text is drawn
// through it span by span; the copy costs a few hundred bytes a line. The
// glyphs blend onto the same pixels at the same fractions of a pixel as in
// place, so the pixels come out the same. The copy and its painter are kept
// for the thread's later paints, at the largest size met.
void DrawGlyphsOnCopy(QPainter& p, const QImage& target, TextRuns& texts, const TextRun& run, QPointF origin,
                      const QRect& clip, const QPen& pen) {
    thread_local GlyphCopy copy;
    const QTransform t = p.deviceTransform();
    const QPoint shift(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    const QRect area = clip.translated(shift) & target.rect();
    if (area.isEmpty()) return;
    QImage& image = copy.image;
    if (image.format() != target.format() || image.width() < area.width() || image.height() < area.height()) {
        copy.painter.reset();
        image = QImage(std::max(area.width(), image.width()), std::max(area.height(), image.height()), target.format());
    }
    const size_t bytes = static_cast<size_t>(area.width()) * 4;
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(image.scanLine(y), target.constScanLine(area.top() + y) + static_cast<size_t>(area.left()) * 4, bytes);
    if (!copy.painter) copy.painter = std::make_unique<QPainter>(&image);
    QPainter& q = *copy.painter;
    if (q.renderHints() != p.renderHints()) {
        q.setRenderHints(q.renderHints(), false);
        q.setRenderHints(p.renderHints(), true);
    }
    q.setPen(pen);
    const QPointF at = origin + QPointF(shift - area.topLeft());
    texts.Draw(q, at, run);
    // Put back through the painter, so that its own clip and the paint's region still hold.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft() - shift, image, QRect(QPoint(0, 0), area.size()));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The pixels a solid, opaque, upright line of the pen covers on a raster
// device without antialiasing, as QPainter's line covers them: along the line
// from its lower end up to (not with) its higher one, across it pen-width
// pixels from the middle less half the width. A rectangle fill puts them at a
// fraction of a line's cost. Null for every other line: it is drawn as a line.
QRect UprightLineBand(const QPainter& p, const QPen& pen, QPoint from, QPoint to) {
    if (pen.style() != Qt::SolidLine || pen.isCosmetic() || pen.brush().style() != Qt::SolidPattern ||
        pen.color().alpha() != 255 || pen.widthF() != pen.width() || pen.width() < 1)
        return QRect();
    if ((from.x() != to.x()) == (from.y() != to.y())) return QRect();  // slanted, or a point
    if (!OnRasterPixels(p) || p.testRenderHint(QPainter::Antialiasing) ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return QRect();
    const int w = pen.width(), half = w / 2;
    if (from.y() == to.y())
        return QRect(std::min(from.x(), to.x()), from.y() - half, std::abs(to.x() - from.x()), w);
    return QRect(from.x() - half, std::min(from.y(), to.y()), w, std::abs(to.y() - from.y()));
}

const FontOnDevice& CachedMetrics(const LOGFONT& lf, const QFont& font, const QPaintDevice* device, int dpiX,
                                  int dpiY) {
    thread_local std::unordered_map<std::string, FontOnDevice> metrics;
    std::string key = FontKey(lf);
    key.append(reinterpret_cast<const char*>(&dpiX), sizeof dpiX);
    key.append(reinterpret_cast<const char*>(&dpiY), sizeof dpiY);
    if (auto it = metrics.find(key); it != metrics.end()) return it->second;
    if (metrics.size() >= kMaxCachedFonts) metrics.clear();
    return metrics.emplace(std::move(key), FontOnDevice{QFontMetrics(font, const_cast<QPaintDevice*>(device))})
        .first->second;
}

}  // namespace

struct CDC::Impl {
    struct DcState {
        Selected<CFont> font;
        Selected<CPen> pen;
        Selected<CBrush> brush;
        COLORREF text = RGB(0, 0, 0);
        COLORREF bk = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        UINT align = TA_LEFT | TA_TOP;
        CPoint pos;
        CPoint viewportOrg;
        int mapMode = 1;
    };
    QPainter* painter = nullptr;
    std::unique_ptr<QPainter> owned;
    QImage* image = nullptr;
    Selected<CBitmap> bitmap;
    // The selected bitmap's image, kept while the painter draws on it.
    std::shared_ptr<QImage> bitmapImage;
    // The 1 x 1 monochrome bitmap a new memory device starts with.
    std::unique_ptr<CBitmap> stockBitmap;
    bool memory = false;
    std::unique_ptr<QPrinter> printer;
    bool firstPage = true;
    bool printing = false;
    CDC* attrib = nullptr;
    bool recording = false;
    std::vector<CString> log;
    DcState st;
    std::vector<DcState> saved;
    // What was drawn, in device pixels: a client device context copies back only that.
    QRect drawn;
    // The device pixels a window's paint covers (SetPaintRegion); null: the whole device.
    std::optional<QRegion> paintRegion;
    // The logical rectangle drawing can change (GetClipBox).
    QRect clipBox() const {
        QRect box;
        if (const QPaintDevice* dev = painter ? painter->device() : nullptr) box = QRect(0, 0, dev->width(), dev->height());
        if (paintRegion) box = box.isNull() ? paintRegion->boundingRect() : box & paintRegion->boundingRect();
        box.translate(-st.viewportOrg.x, -st.viewportOrg.y);
        if (painter && painter->hasClipping()) box &= painter->clipBoundingRect().toAlignedRect();
        return box;
    }
    mutable bool drawnAll = false;
    // Marks a logical rectangle drawn, widened on every side by margin.
    void touch(QRect logical, int margin = 0) {
        if (!painter || drawnAll) return;
        logical = logical.normalized().adjusted(-margin, -margin, margin + 1, margin + 1);
        drawn |= logical.translated(st.viewportOrg.x, st.viewportOrg.y);
    }

    // The Qt font and metrics of the selected font. Both come from one cache
    // shared by every device context (FontCache), so that the texts of a
    // report, drawn and measured many at a time in a few alternating fonts,
    // never build a font or its metrics again; the last pair is kept at hand.
    mutable LOGFONT lastLogFont{};
    mutable QFont lastFont;
    mutable bool haveLastFont = false;
    mutable std::optional<QFontMetrics> lastMetrics;
    mutable std::shared_ptr<TextRuns> lastTexts;
    mutable int lastDpiX = -1, lastDpiY = -1;
    const LOGFONT& selectedLogFont() const {
        const CFont* f = st.font.get();
        return f && f->IsCreated() ? f->LogFont() : CFont::GetDefaultGuiFont()->LogFont();
    }
    const QFont& font() const {
        const LOGFONT& lf = selectedLogFont();
        if (!haveLastFont || !SameLogFont(lf, lastLogFont)) {
            lastLogFont = lf;
            lastFont = CachedFont(lf);
            haveLastFont = true;
            lastMetrics.reset();
        }
        return lastFont;
    }
    // The selected font's metrics; its height and ascent, asked of every text, kept at hand.
    mutable int lastHeight = 0, lastAscent = 0;
    const QFontMetrics& metrics() const {
        const QFont& f = font();
        const QPaintDevice* device = painter ? painter->device() : nullptr;
        const int dpiX = device ? deviceDpi(true) : 0, dpiY = device ? deviceDpi(false) : 0;
        if (!lastMetrics || dpiX != lastDpiX || dpiY != lastDpiY) {
            const FontOnDevice& cached = CachedMetrics(lastLogFont, f, device, dpiX, dpiY);
            lastMetrics = cached.metrics;
            lastHeight = lastMetrics->height();
            lastAscent = lastMetrics->ascent();
            lastTexts = cached.texts;
            lastDpiX = dpiX;
            lastDpiY = dpiY;
        }
        return *lastMetrics;
    }
    // The painter's device resolution, asked of the device once while it paints
    // (a window answers it through its screen, at a cost a text run notices).
    mutable const QPaintDevice* dpiDevice = nullptr;
    mutable int dpi[2] = {0, 0};
    int deviceDpi(bool x) const {
        const QPaintDevice* device = painter ? painter->device() : nullptr;
        if (!device) return 96;
        if (device != dpiDevice) {
            dpi[0] = device->logicalDpiX();
            dpi[1] = device->logicalDpiY();
            dpiDevice = device;
        }
        return dpi[x ? 0 : 1];
    }
    // The text converted and measured in the selected font (after metrics()); on
    // a device it is shaped for drawing at once.
    TextRun& run(const CString& text) const {
        TextRun& r = lastTexts->Get(text.str());
        if (r.width < 0) {
            if (painter) ShapeRun(r, text.str(), *lastTexts, lastFont, painter->device());
            if (r.width < 0) r.width = lastMetrics->horizontalAdvance(lastTexts->Unicode(text.str()));
        }
        return r;
    }
    // The pen of the text colour, made once a colour rather than in each text.
    mutable QPen textPen;
    mutable std::optional<COLORREF> textPenColor;
    const QPen& penOfText() const {
        if (!textPenColor || *textPenColor != st.text) {
            textPen = QPen(ToQColor(st.text));
            textPenColor = st.text;
        }
        return textPen;
    }
    // The selected pen as Qt's, made again only when its style, width or colour changes.
    mutable QPen linePen;
    mutable std::optional<std::tuple<int, int, COLORREF>> linePenOf;
    const QPen& pen() const {
        const CPen* p = st.pen.get() ? st.pen.get() : &StockPen(BLACK_PEN);
        const std::tuple<int, int, COLORREF> of(p->Style(), p->Width(), p->Color());
        if (linePenOf == of) return linePen;
        linePenOf = of;
        if (p->Style() == PS_NULL) {
            linePen = QPen(Qt::NoPen);
            return linePen;
        }
        linePen = QPen(ToQColor(p->Color()));
        linePen.setWidth(p->Width() <= 1 ? 1 : p->Width());
        linePen.setStyle(p->Style() == PS_DASH ? Qt::DashLine : p->Style() == PS_DOT ? Qt::DotLine : Qt::SolidLine);
        linePen.setCapStyle(Qt::FlatCap);
        linePen.setJoinStyle(Qt::MiterJoin);
        return linePen;
    }
    QBrush brush(const CBrush* b) const {
        if (!b || b->IsNullBrush()) return QBrush(Qt::NoBrush);
        if (b->IsHalftone()) return QBrush(ToQColor(b->Color()), Qt::Dense4Pattern);
        return QBrush(ToQColor(b->Color()));
    }
    // A painter that starts drawing for this device context takes its viewport origin.
    void applyOrg() {
        if (painter && (st.viewportOrg.x || st.viewportOrg.y)) painter->translate(st.viewportOrg.x, st.viewportOrg.y);
    }
    void end() {
        // A painter lent by somebody else is handed back without the origin.
        if (painter && !owned && (st.viewportOrg.x || st.viewportOrg.y))
            painter->translate(-st.viewportOrg.x, -st.viewportOrg.y);
        if (owned && printer && owned->isActive()) printer->abort();
        if (owned) {
            owned->end();
            owned.reset();
        }
        bitmapImage.reset();
        painter = nullptr;
        image = nullptr;
        paintRegion.reset();
        dpiDevice = nullptr;
    }
};

CDC::CDC() : d(std::make_unique<Impl>()) {}
CDC::~CDC() { d->end(); }

namespace {

// Installed faces standing for the Chinese face names: Ming (serif), sans and Kai.
struct FaceKind {
    const char* names[6];  // GBK face names of the kind
    const char* families[3];
    QFont::StyleHint hint;
};
const FaceKind kFaceKinds[] = {
    {{"宋体", "新宋体", "SimSun", "NSimSun", "仿宋", "仿宋_GB2312"},
     {"AR PL UMing CN", "Noto Serif CJK SC", "WenQuanYi Micro Hei"},
     QFont::Serif},
    {{"黑体", "SimHei", "微软雅黑", "Microsoft YaHei", nullptr, nullptr},
     {"WenQuanYi Micro Hei", "Noto Sans CJK SC", nullptr},
     QFont::SansSerif},
    {{"楷体", "楷体_GB2312", "KaiTi", "KaiTi_GB2312", nullptr, nullptr},
     {"AR PL UKai CN", "AR PL KaitiM GB", "WenQuanYi Micro Hei"},
     QFont::Serif},
};

}  // namespace

QStringList vx::win::FontFamiliesOf(const char* face, QFont::StyleHint* hint) {
    if (hint) *hint = QFont::AnyStyle;
    QStringList out;
    if (!face || !*face) return {QStringLiteral("WenQuanYi Micro Hei")};
    for (const FaceKind& k : kFaceKinds)
        for (const char* n : k.names)
            if (n && std::strcmp(n, face) == 0) {
                for (const char* f : k.families)
                    if (f) out << QString::fromLatin1(f);
                if (hint) *hint = k.hint;
                return out;
            }
    return {ToQString(face), QStringLiteral("WenQuanYi Micro Hei")};
}

QFont CDC::MakeQFont(const LOGFONT& lf) {
    QFont f;
    if (lf.lfFaceName[0]) {
        QFont::StyleHint hint = QFont::AnyStyle;
        f.setFamilies(vx::win::FontFamiliesOf(lf.lfFaceName, &hint));
        f.setStyleHint(hint);
    }
    int h = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    f.setPixelSize(h > 0 ? h : 12);
    int w = lf.lfWeight <= 0 ? 400 : lf.lfWeight > 1000 ? 1000 : lf.lfWeight;
    f.setWeight(static_cast<QFont::Weight>(w));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

void CDC::AttachPainter(QPainter* painter) {
    d->end();
    // Somebody else's painter: what it drew before is not known.
    d->drawnAll = true;
    d->painter = painter;
    d->applyOrg();
}

BOOL CDC::BeginImage(QImage* image) {
    d->end();
    if (!image || image->isNull()) return FALSE;
    d->owned = std::make_unique<QPainter>(image);
    d->painter = d->owned.get();
    d->image = image;
    d->drawn = QRect();
    d->drawnAll = false;
    d->applyOrg();
    return TRUE;
}

QPainter* CDC::GetPainter() const {
    d->drawnAll = true;
    return d->painter;
}

QRect CDC::DrawnRect() const {
    constexpr int kAll = 1 << 28;
    return d->drawnAll ? QRect(-kAll, -kAll, 2 * kAll, 2 * kAll) : d->drawn;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    d->end();
    d->memory = true;
    // As on the original platform, a memory device holds a 1 x 1 monochrome bitmap until
    // another is selected, so that selecting a bitmap always answers the one before.
    d->stockBitmap = std::make_unique<CBitmap>();
    d->stockBitmap->CreateBitmap(1, 1, 1, 1, nullptr);
    SelectObject(d->stockBitmap.get());
    return TRUE;
}

BOOL CDC::DeleteDC() {
    d->end();
    d->bitmap = nullptr;
    return TRUE;
}

void CDC::SetPrinting(BOOL printing) { d->printing = printing != 0; }

BOOL CDC::CreatePrinterDC(const char* printerName, const char* outputFile) {
    d->end();
    d->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printerName && *printerName) {
        d->printer->setPrinterName(ToQString(printerName));
        if (!d->printer->isValid()) {
            d->printer.reset();
            return FALSE;
        }
    } else {
        if (!outputFile || !*outputFile) {
            d->printer.reset();
            return FALSE;
        }
        d->printer->setOutputFormat(QPrinter::PdfFormat);
        d->printer->setOutputFileName(ToQString(outputFile));
    }
    d->printing = true;
    return TRUE;
}

QPrinter* CDC::GetPrinter() const { return d->printer.get(); }

int CDC::StartDoc(const char* docName) {
    if (!d->printer) return -1;
    d->printer->setDocName(ToQString(docName ? docName : ""));
    d->owned = std::make_unique<QPainter>();
    if (!d->owned->begin(d->printer.get())) {
        d->owned.reset();
        return -1;
    }
    d->painter = d->owned.get();
    d->applyOrg();
    d->firstPage = true;
    return 1;
}

int CDC::StartDoc(const char* docName, const char* outputFile) {
    if (!d->printer) return -1;
    if (outputFile && *outputFile) d->printer->setOutputFileName(ToQString(outputFile));
    return StartDoc(docName);
}

int CDC::StartPage() {
    if (!d->printer || !d->painter) return -1;
    if (!d->firstPage && !d->printer->newPage()) return -1;
    d->firstPage = false;
    return 1;
}

int CDC::EndPage() { return d->printer && d->painter ? 1 : -1; }

int CDC::EndDoc() {
    if (!d->printer || !d->owned) return -1;
    bool ok = d->owned->end();
    d->owned.reset();
    d->painter = nullptr;
    d->dpiDevice = nullptr;
    return ok ? 1 : -1;
}

int CDC::AbortDoc() {
    if (!d->printer) return -1;
    d->printer->abort();
    if (d->owned) d->owned->end();
    d->owned.reset();
    d->painter = nullptr;
    d->dpiDevice = nullptr;
    return 1;
}
BOOL CDC::IsPrinting() const { return d->printing; }

void CDC::StartRecording() {
    d->recording = true;
    d->log.clear();
}
const std::vector<CString>& CDC::GetRecording() const { return d->log; }

void CDC::Record(const char* fmt, ...) {
    if (!d->recording) return;
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    d->log.emplace_back(buf);
}

CFont* CDC::SelectObject(CFont* pFont) {
    CFont* old = d->st.font.get();
    d->st.font = pFont;
    return old;
}
CPen* CDC::SelectObject(CPen* pPen) {
    CPen* old = d->st.pen.get();
    d->st.pen = pPen;
    return old;
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
    CBrush* old = d->st.brush.get();
    d->st.brush = pBrush;
    return old;
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    CBitmap* old = d->bitmap.get();
    d->end();
    // A device that was not a memory one loses track of what it drew before.
    if (!d->memory) d->drawnAll = true;
    d->bitmap = pBitmap;
    d->bitmapImage = pBitmap ? pBitmap->SharedImage() : nullptr;
    if (d->bitmapImage) {
        d->owned = std::make_unique<QPainter>(d->bitmapImage.get());
        d->painter = d->owned.get();
        d->image = d->bitmapImage.get();
        d->applyOrg();
    }
    return old;
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
    if (nIndex == NULL_PEN || nIndex == WHITE_PEN || nIndex == BLACK_PEN) return SelectObject(&StockPen(nIndex));
    if (nIndex == DEFAULT_GUI_FONT) return SelectObject(CFont::GetDefaultGuiFont());
    return SelectObject(&StockBrush(nIndex));
}

CFont* CDC::GetCurrentFont() const { return d->st.font.get() ? d->st.font.get() : CFont::GetDefaultGuiFont(); }
COLORREF CDC::SetTextColor(COLORREF c) { COLORREF o = d->st.text; d->st.text = c; return o; }
COLORREF CDC::GetTextColor() const { return d->st.text; }
COLORREF CDC::SetBkColor(COLORREF c) { COLORREF o = d->st.bk; d->st.bk = c; return o; }
COLORREF CDC::GetBkColor() const { return d->st.bk; }
int CDC::SetBkMode(int m) { int o = d->st.bkMode; d->st.bkMode = m; return o; }
int CDC::GetBkMode() const { return d->st.bkMode; }
UINT CDC::SetTextAlign(UINT f) { UINT o = d->st.align; d->st.align = f; return o; }
UINT CDC::GetTextAlign() const { return d->st.align; }
int CDC::SetStretchBltMode(int) { return COLORONCOLOR; }

int CDC::SaveDC() {
    d->saved.push_back(d->st);
    if (d->painter) d->painter->save();
    return static_cast<int>(d->saved.size());
}

BOOL CDC::RestoreDC(int n) {
    if (n < 0) n = static_cast<int>(d->saved.size()) + 1 + n;
    if (n <= 0 || n > static_cast<int>(d->saved.size())) return FALSE;
    while (static_cast<int>(d->saved.size()) >= n) {
        d->st = d->saved.back();
        d->saved.pop_back();
        if (d->painter) d->painter->restore();
    }
    return TRUE;
}

int CDC::IntersectClipRect(LPCRECT rect) {
    Record("IntersectClipRect %d %d %d %d", (int)rect->left, (int)rect->top, (int)rect->right, (int)rect->bottom);
    if (d->painter) d->painter->setClipRect(ToQRect(*rect), d->painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    return 2;
}

int CDC::GetClipBox(LPRECT rect) const {
    const QRect box = d->clipBox();
    if (rect) *rect = CRect(box.left(), box.top(), box.left() + std::max(0, box.width()), box.top() + std::max(0, box.height()));
    return box.isEmpty() ? NULLREGION : SIMPLEREGION;
}

BOOL CDC::RectVisible(LPCRECT rect) const {
    const QRect r = ToQRect(*rect);
    if (!r.intersects(d->clipBox())) return FALSE;
    return !d->paintRegion || d->paintRegion->intersects(r.translated(d->st.viewportOrg.x, d->st.viewportOrg.y));
}

void CDC::SetPaintRegion(const QRegion& device) { d->paintRegion = device; }

void CDC::SetAttribDC(CDC* pAttribDC) { d->attrib = pAttribDC; }

CDC* CDC::GetAttribDC() const { return d->attrib; }

int CDC::SetMapMode(int nMapMode) {
    const int old = d->st.mapMode;
    d->st.mapMode = nMapMode;
    return old;
}

int CDC::GetMapMode() const { return d->st.mapMode; }

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint old = d->st.viewportOrg;
    Record("SetViewportOrg %d %d", x, y);
    if (d->painter) d->painter->translate(x - old.x, y - old.y);
    d->st.viewportOrg = CPoint(x, y);
    return old;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    const CPoint old = d->st.viewportOrg;
    SetViewportOrg(old.x + dx, old.y + dy);
    return old;
}

CPoint CDC::GetViewportOrg() const { return d->st.viewportOrg; }

void CDC::DPtoLP(LPPOINT p, int count) const {
    for (int i = 0; p && i < count; ++i) {
        p[i].x -= d->st.viewportOrg.x;
        p[i].y -= d->st.viewportOrg.y;
    }
}

void CDC::LPtoDP(LPPOINT p, int count) const {
    for (int i = 0; p && i < count; ++i) {
        p[i].x += d->st.viewportOrg.x;
        p[i].y += d->st.viewportOrg.y;
    }
}

int CDC::GetDeviceCaps(int nIndex) const {
    if (d->attrib) return d->attrib->GetDeviceCaps(nIndex);
    if (QPrinter* pr = d->printer.get()) {
        QRectF paper = pr->paperRect(QPrinter::DevicePixel);
        QRectF page = pr->pageRect(QPrinter::DevicePixel);
        switch (nIndex) {
        case HORZRES: return static_cast<int>(page.width());
        case VERTRES: return static_cast<int>(page.height());
        case HORZSIZE: return static_cast<int>(pr->pageRect(QPrinter::Millimeter).width());
        case VERTSIZE: return static_cast<int>(pr->pageRect(QPrinter::Millimeter).height());
        case LOGPIXELSX: return pr->resolution();
        case LOGPIXELSY: return pr->resolution();
        case PHYSICALWIDTH: return static_cast<int>(paper.width());
        case PHYSICALHEIGHT: return static_cast<int>(paper.height());
        case PHYSICALOFFSETX: return static_cast<int>(page.left() - paper.left());
        case PHYSICALOFFSETY: return static_cast<int>(page.top() - paper.top());
        case BITSPIXEL: return 24;
        case PLANES: return 1;
        default: return 0;
        }
    }
    const QPaintDevice* dev = d->painter ? d->painter->device() : nullptr;
    switch (nIndex) {
    case HORZRES: return dev ? dev->width() : 0;
    case VERTRES: return dev ? dev->height() : 0;
    case HORZSIZE: return dev ? dev->widthMM() : 0;
    case VERTSIZE: return dev ? dev->heightMM() : 0;
    case LOGPIXELSX: return d->deviceDpi(true);
    case LOGPIXELSY: return d->deviceDpi(false);
    case BITSPIXEL: return dev ? dev->depth() : 32;
    case PLANES: return 1;
    case PHYSICALWIDTH: return dev ? dev->width() : 0;
    case PHYSICALHEIGHT: return dev ? dev->height() : 0;
    default: return 0;
    }
}

// ---- text ----

BOOL CDC::TextOut(int x, int y, const CString& text) { return ExtTextOut(x, y, 0, nullptr, text); }

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT rect, const CString& text) {
    if (d->recording) {
        std::string utf8 = vx::GbkToUtf8(text.str());
        if (rect)
            Record("ExtTextOut %d %d opt=%u rect=%d,%d,%d,%d text=%u bk=%u mode=%d \"%s\"", x, y, nOptions,
                   (int)rect->left, (int)rect->top, (int)rect->right, (int)rect->bottom, (unsigned)d->st.text,
                   (unsigned)d->st.bk, d->st.bkMode, utf8.c_str());
        else
            Record("TextOut %d %d text=%u bk=%u mode=%d \"%s\"", x, y, (unsigned)d->st.text, (unsigned)d->st.bk,
                   d->st.bkMode, utf8.c_str());
    }
    QPainter* p = d->painter;
    if (!p) return TRUE;
    const QFont& f = d->font();
    d->metrics();
    const int height = d->lastHeight, ascent = d->lastAscent;
    TextRun& run = d->run(text);
    TextRuns& texts = *d->lastTexts;
    if (!run.shaped) ShapeRun(run, text.str(), texts, f, p->device());
    const int w = run.width;
    int left = x;
    UINT h = d->st.align & 6;
    if (h == TA_CENTER) left = x - w / 2;
    else if (h == TA_RIGHT) left = x - w;
    int top = y;
    UINT v = d->st.align & 24;
    if (v == TA_BOTTOM) top = y - height;
    else if (v == TA_BASELINE) top = y - ascent;
    const QRect box(left, top, w, height);
    const int baseline = top + ascent;
    // A clip is costly for the raster engine (a clipped glyph is blended span by
    // span through a clip made afresh for the run): a run whose glyphs lie inside
    // its rectangle is drawn unclipped, its background cut to the rectangle by
    // hand, which puts the same pixels.
    const QRect clipRect = rect ? ToQRect(*rect) : QRect();
    const bool clipped = rect && (nOptions & ETO_CLIPPED) &&
                         (run.ink.isNull() || !clipRect.contains(run.ink.translated(left, baseline)) ||
                          !OnRasterPixels(*p));
    const bool cut = rect && (nOptions & ETO_CLIPPED) && !clipped;
    // Shaped glyphs that must be clipped are drawn onto a copy of the rectangle where the painter allows.
    const QImage* target = clipped && run.plain ? RasterImageOf(*p) : nullptr;
    const bool painterClip = clipped && !target;
    // Only a run clipped by the painter needs the painter's whole state kept;
    // otherwise the font and pen it changes are put back, which costs far less.
    if (painterClip) p->save();
    if (rect && (nOptions & ETO_OPAQUE)) p->fillRect(clipRect, ToQColor(d->st.bk));
    if (painterClip) p->setClipRect(clipRect, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (d->st.bkMode == OPAQUE) p->fillRect(cut || target ? box & clipRect : box, ToQColor(d->st.bk));
    // Glyphs may reach past their advance (italics, overhangs, decorations).
    if (clipped || cut) d->touch(clipRect);
    else d->touch(box, height);
    if (rect && (nOptions & ETO_OPAQUE)) d->touch(clipRect);
    if (target) {
        DrawGlyphsOnCopy(*p, *target, texts, run, QPointF(left, baseline), clipRect, d->penOfText());
        return TRUE;
    }
    // Glyph runs carry their own font: only the text drawn as a string needs the painter's.
    const bool setFont = !run.plain;
    std::optional<QFont> oldFont;
    if (setFont && !painterClip) oldFont = p->font();
    const QPen oldPen = painterClip ? QPen() : p->pen();
    if (setFont) p->setFont(f);
    p->setPen(d->penOfText());
    if (run.plain) texts.Draw(*p, QPointF(left, baseline), run);
    else p->drawText(QPoint(left, baseline), texts.Unicode(text.str()));
    if (painterClip) {
        p->restore();
    } else {
        p->setPen(oldPen);
        if (oldFont) p->setFont(*oldFont);
    }
    return TRUE;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT nFormat) {
    QFont f = d->font();
    const QFontMetrics fm = d->metrics();
    QString s = ToQString(text);
    int flags = 0;
    flags |= (nFormat & DT_CENTER) ? Qt::AlignHCenter : (nFormat & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (nFormat & DT_SINGLELINE)
        flags |= (nFormat & DT_VCENTER) ? Qt::AlignVCenter : (nFormat & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        flags |= Qt::AlignTop;
    if (nFormat & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    if (!(nFormat & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    QRect r = ToQRect(*rect);
    QRect need = fm.boundingRect(r, flags, s);
    if (nFormat & DT_CALCRECT) {
        rect->right = rect->left + need.width();
        rect->bottom = rect->top + need.height();
        return need.height();
    }
    if (d->recording) Record("DrawText %d %d %d %d fmt=%u \"%s\"", (int)rect->left, (int)rect->top, (int)rect->right,
                             (int)rect->bottom, nFormat, vx::GbkToUtf8(text.str()).c_str());
    if (QPainter* p = d->painter) {
        // Unclipped, a wrapped text may run anywhere below its rectangle.
        if (nFormat & DT_NOCLIP) d->drawnAll = true;
        else d->touch(r);
        p->save();
        p->setFont(f);
        if (!(nFormat & DT_NOCLIP)) p->setClipRect(r, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        if (d->st.bkMode == OPAQUE) p->fillRect(need.intersected(r), ToQColor(d->st.bk));
        p->setPen(ToQColor(d->st.text));
        p->drawText(r, flags, s);
        p->restore();
    }
    return need.height();
}

CSize CDC::GetTextExtent(const CString& text) const {
    d->metrics();
    return CSize(d->run(text).width, d->lastHeight);
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    if (!tm) return FALSE;
    const QFontMetrics fm = d->metrics();
    tm->tmHeight = fm.height();
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    tm->tmInternalLeading = 0;
    tm->tmExternalLeading = fm.leading();
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    return TRUE;
}

// ---- lines and shapes ----

CPoint CDC::MoveTo(int x, int y) {
    CPoint old = d->st.pos;
    d->st.pos = CPoint(x, y);
    return old;
}

BOOL CDC::LineTo(int x, int y) {
    Record("LineTo %d %d %d %d", (int)d->st.pos.x, (int)d->st.pos.y, x, y);
    if (QPainter* p = d->painter) {
        const QPen pen = d->pen();
        d->touch(QRect(QPoint(d->st.pos.x, d->st.pos.y), QPoint(x, y)), pen.width() + 1);
        if (const QRect band = UprightLineBand(*p, pen, QPoint(d->st.pos.x, d->st.pos.y), QPoint(x, y)); !band.isNull()) {
            p->fillRect(band, pen.color());
            d->st.pos = CPoint(x, y);
            return TRUE;
        }
        // Only the pen changes: putting it back costs far less than the painter's whole state.
        const QPen old = p->pen();
        p->setPen(pen);
        p->drawLine(d->st.pos.x, d->st.pos.y, x, y);
        p->setPen(old);
    }
    d->st.pos = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
    Record("Rectangle %d %d %d %d", l, t, r, b);
    if (QPainter* p = d->painter) {
        const QPen pen = d->pen();
        d->touch(QRect(QPoint(l, t), QPoint(r, b)), pen.width() + 1);
        p->save();
        p->setPen(pen);
        p->setBrush(d->brush(d->st.brush.get() ? d->st.brush.get() : &StockBrush(WHITE_BRUSH)));
        p->drawRect(QRect(l, t, r - l - 1, b - t - 1));
        p->restore();
    }
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
    Record("Ellipse %d %d %d %d", l, t, r, b);
    if (QPainter* p = d->painter) {
        const QPen pen = d->pen();
        d->touch(QRect(QPoint(l, t), QPoint(r, b)), pen.width() + 1);
        p->save();
        p->setPen(pen);
        p->setBrush(d->brush(d->st.brush.get() ? d->st.brush.get() : &StockBrush(WHITE_BRUSH)));
        p->drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
        p->restore();
    }
    return TRUE;
}

void CDC::FillRect(LPCRECT rect, CBrush* pBrush) {
    Record("FillRect %d %d %d %d %u", (int)rect->left, (int)rect->top, (int)rect->right, (int)rect->bottom,
           pBrush ? (unsigned)pBrush->Color() : 0u);
    d->touch(ToQRect(*rect));
    if (d->painter && pBrush && !pBrush->IsNullBrush()) d->painter->fillRect(ToQRect(*rect), d->brush(pBrush));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF c) {
    Record("FillSolidRect %d %d %d %d %u", (int)rect->left, (int)rect->top, (int)rect->right, (int)rect->bottom,
           (unsigned)c);
    d->touch(ToQRect(*rect));
    if (d->painter) d->painter->fillRect(ToQRect(*rect), ToQColor(c));
    d->st.bk = c;
}

void CDC::FrameRect(LPCRECT rect, CBrush* pBrush) {
    if (!pBrush) return;
    CRect r(*rect);
    COLORREF c = pBrush->Color();
    auto keep = d->st.brush;
    FillSolidRect(r.left, r.top, r.Width(), 1, c);
    FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, c);
    FillSolidRect(r.left, r.top, 1, r.Height(), c);
    FillSolidRect(r.right - 1, r.top, 1, r.Height(), c);
    d->st.brush = keep;
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF tl, COLORREF br) {
    CRect r(*rect);
    COLORREF bk = d->st.bk;
    FillSolidRect(r.left, r.top, r.Width() - 1, 1, tl);
    FillSolidRect(r.left, r.top, 1, r.Height() - 1, tl);
    FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
    FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
    d->st.bk = bk;
}

void CDC::InvertRect(LPCRECT rect) {
    Record("InvertRect %d %d %d %d", (int)rect->left, (int)rect->top, (int)rect->right, (int)rect->bottom);
    d->touch(ToQRect(*rect));
    if (QPainter* p = d->painter) {
        p->save();
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(ToQRect(*rect), Qt::white);
        p->restore();
    }
}

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) {
    Record("PatBlt %d %d %d %d %lx", x, y, w, h, (unsigned long)rop);
    QPainter* p = d->painter;
    if (!p) return TRUE;
    d->touch(QRect(x, y, w, h));
    p->save();
    if (rop == PATINVERT || rop == DSTINVERT) {
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        if (rop == DSTINVERT) p->fillRect(QRect(x, y, w, h), Qt::white);
        else p->fillRect(QRect(x, y, w, h), d->brush(d->st.brush.get() ? d->st.brush.get() : &StockBrush(WHITE_BRUSH)));
    } else {
        p->fillRect(QRect(x, y, w, h), d->brush(d->st.brush.get() ? d->st.brush.get() : &StockBrush(WHITE_BRUSH)));
    }
    p->restore();
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const {
    const QImage* img = d->image;
    if (!img && d->painter && d->painter->device() && d->painter->device()->devType() == QInternal::Image)
        img = static_cast<const QImage*>(d->painter->device());
    if (!img || !img->valid(x, y)) return 0xFFFFFFFF;
    return FromQColor(img->pixelColor(x, y));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
    d->touch(QRect(x, y, 1, 1));
    if (d->painter) d->painter->fillRect(QRect(x, y, 1, 1), ToQColor(c));
    return c;
}

// ---- pictures ----

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* pSrc, int xSrc, int ySrc, DWORD rop) {
    return StretchBlt(x, y, w, h, pSrc, xSrc, ySrc, w, h, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* pSrc, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
    Record("StretchBlt %d %d %d %d from %d %d %d %d", x, y, w, h, xSrc, ySrc, wSrc, hSrc);
    if (!pSrc || !d->painter) return FALSE;
    const QImage* img = pSrc->d->image;
    if (!img) return FALSE;
    d->touch(QRect(x, y, w, h));
    d->painter->save();
    if (rop == PATINVERT || rop == DSTINVERT) d->painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    d->painter->drawImage(QRect(x, y, w, h), *img, QRect(xSrc, ySrc, wSrc, hSrc));
    d->painter->restore();
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    const QImage* img = vx::win::IconImage(hIcon);
    if (!img) return FALSE;
    return DrawIconEx(x, y, hIcon, img->width(), img->height());
}

BOOL CDC::DrawIconEx(int x, int y, HICON hIcon, int cx, int cy) {
    const QImage* img = vx::win::IconImage(hIcon);
    Record("DrawIcon %d %d %d %d", x, y, cx, cy);
    if (!img || !d->painter) return FALSE;
    d->touch(QRect(x, y, cx, cy));
    d->painter->drawImage(QRect(x, y, cx, cy), *img);
    return TRUE;
}

void CDC::DrawImage(const CRect& dst, const QImage& image, const CRect& src) {
    Record("DrawImage %d %d %d %d from %d %d %d %d", (int)dst.left, (int)dst.top, dst.Width(), dst.Height(),
           (int)src.left, (int)src.top, src.Width(), src.Height());
    d->touch(ToQRect(dst));
    if (d->painter) d->painter->drawImage(ToQRect(dst), image, ToQRect(src));
}

int CDC::SetDIBitsToDevice(int xDest, int yDest, int w, int h, int xSrc, int ySrc, const DibView& dib) {
    if (!vx::DibIsDrawable(dib)) return 0;
    int rows = dib.header->biHeight < 0 ? -dib.header->biHeight : dib.header->biHeight;
    // Rows counted from the top of the picture.
    int top = rows - ySrc - h;
    DrawImage(CRect(xDest, yDest, xDest + w, yDest + h), vx::win::DibToImage(dib), CRect(xSrc, top, xSrc + w, top + h));
    return h;
}

int CDC::StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                       const DibView& dib, DWORD) {
    if (!vx::DibIsDrawable(dib)) return 0;
    int rows = dib.header->biHeight < 0 ? -dib.header->biHeight : dib.header->biHeight;
    int top = rows - ySrc - hSrc;
    DrawImage(CRect(xDest, yDest, xDest + wDest, yDest + hDest), vx::win::DibToImage(dib),
              CRect(xSrc, top, xSrc + wSrc, top + hSrc));
    return hSrc;
}

COLORREF GetSysColor(int nIndex) {
    QPalette pal = QApplication::palette();
    switch (nIndex) {
    case COLOR_WINDOW: return FromQColor(pal.color(QPalette::Base));
    case COLOR_WINDOWTEXT: return FromQColor(pal.color(QPalette::Text));
    case COLOR_BTNFACE: return FromQColor(pal.color(QPalette::Button));
    case COLOR_BTNTEXT: return FromQColor(pal.color(QPalette::ButtonText));
    case COLOR_BTNSHADOW: return FromQColor(pal.color(QPalette::Mid));
    case COLOR_BTNHIGHLIGHT: return FromQColor(pal.color(QPalette::Light));
    case COLOR_3DDKSHADOW: return FromQColor(pal.color(QPalette::Shadow));
    case COLOR_HIGHLIGHT: return FromQColor(pal.color(QPalette::Highlight));
    case COLOR_INACTIVEBORDER: return FromQColor(pal.color(QPalette::Midlight));
    default: return FromQColor(pal.color(QPalette::Window));
    }
}
