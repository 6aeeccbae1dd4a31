/*
 * Runs the printer paper setup against an in-memory spooler, so paper choice, form creation, page
 * measurement and error messages are checked without a printer. A request goes through the port
 * lookup, the paper lists, the printer's setting and a device context, whose measured page is then
 * written back into the same request. The fixture installs the fake spooler and a message recorder
 * before each test and puts the previous ones back afterwards. Tests steer the fake through its
 * public switches, then read what it and the recorder collected. Messages pile up until cleared,
 * so a test with several failures has to empty the record between them.
 */
#include "core/util/PaperForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/base/MessageBoxPort.h"

namespace {

struct Paper {
    // Sizes are in 0.1 mm, so 2100 by 2970 is A4. The code is what a printer mode's paperSize is
    // matched against.
    CString name;
    WORD code;
    LONG width, length;
};

// A device context whose page is a paper size in 0.1 mm with unprintable
// margins, at one resolution.
class FakeDC : public vx::PrinterDeviceContext {
public:
    // The margins are copied, so a context handed to the caller keeps its values when a test
    // changes the spooler's margins later. Their order is left, top, right, bottom.
    FakeDC(int dpi, LONG width, LONG length, const LONG margins[4]) : m_dpi(dpi), m_w(width), m_l(length) {
        for (int i = 0; i < 4; ++i) m_m[i] = margins[i];
    }
    int GetDeviceCaps(int index) const override {
        switch (index) {
        case vx::kCapsLogPixelsX:
        case vx::kCapsLogPixelsY: return m_dpi;
        case vx::kCapsPhysicalWidth: return Px(m_w);
        case vx::kCapsPhysicalHeight: return Px(m_l);
        case vx::kCapsPhysicalOffsetX: return Px(m_m[0]);
        case vx::kCapsPhysicalOffsetY: return Px(m_m[1]);
        // The printable size is in whole millimetres and the division drops the rest: A4 with
        // margins of 42 has 2016 tenths left and reports 201. Physical sizes and offsets are in
        // dots instead, so the code under test has to combine both units.
        case vx::kCapsHorzSize: return (m_w - m_m[0] - m_m[2]) / 10;
        case vx::kCapsVertSize: return (m_l - m_m[1] - m_m[3]) / 10;
        default: return 0;
        }
    }

private:
    // There are 254 tenths of a millimetre to the inch: 2100 at 600 dpi is 4960.6 and rounds to
    // 4961 dots. This rounding is why the tests compare measured sizes with a tolerance of one.
    int Px(LONG tenthMm) const { return static_cast<int>(std::lround(tenthMm * m_dpi / 254.0)); }
    int m_dpi;
    LONG m_w, m_l, m_m[4];
};

// Declared early because the form access holds a reference to the spooler, while the spooler
// creates the form access. The bodies that use the spooler's members therefore come after both
// classes.
class FakeSpooler;

class FakeForms : public vx::PrinterFormAccess {
public:
    explicit FakeForms(FakeSpooler& s) : m_s(s) {}
    BOOL DeleteForm(const CString& formName) override;
    BOOL AddForm(const vx::PaperFormInfo& form) override;

private:
    // Not owned: the spooler has to outlive every form access it opens.
    FakeSpooler& m_s;
};

// A spooler with one printer "P" on port "LPT1:" (and another, "Q").
class FakeSpooler : public vx::PrintSpooler {
public:
    bool enumOk = true;
    bool userForms = true;
    bool formsOpen = true;
    bool addOk = true;
    bool formsListed = true;  // an added form shows in the paper list
    // When false, the printer has no setting to start from and the request fails with a message
    // naming the printer.
    bool hasSetting = true;
    bool ignoreOrientation = false;
    // Given upright, since the landscape swap in CreatePrinterDC is applied after this override.
    LONG printedWidth = 0;  // non-zero: the page the printer really takes
    LONG printedLength = 0;
    LONG margins[4] = {42, 42, 42, 42};
    int dpi = 600;
    std::vector<Paper> papers = {{"Letter", 1, 2159, 2794}, {"A4", 9, 2100, 2970}, {"A3", 8, 2970, 4200}};
    // Form sizes are in thousandths of a millimetre, a hundred times finer than the 0.1 mm of the
    // paper list.
    std::vector<vx::PaperFormInfo> forms;
    std::vector<CString> deletedForms;
    std::vector<CString> portsAsked;
    vx::PrinterDevMode merged;

    BOOL EnumLocalPrinters(std::vector<vx::LocalPrinter>& printers) override {
        if (!enumOk) return FALSE;
        // "P" comes second, so a lookup that simply took the first entry would return COM1: and
        // fail the port check.
        printers = {{"Q", "COM1:"}, {"P", "LPT1:"}};
        return TRUE;
    }
    // The one source for the size, name and code queries, so the same index means the same paper
    // in all three lists. Added forms follow the built-in papers with codes from 300 on, and their
    // sizes are divided by 100: a width of 150000 is listed as 1500.
    std::vector<Paper> All() const {
        std::vector<Paper> all = papers;
        if (formsListed)
            for (size_t i = 0; i < forms.size(); ++i)
                all.push_back({forms[i].name, WORD(300 + i), forms[i].width / 100, forms[i].length / 100});
        return all;
    }
    int GetPaperSizes(const CString&, const CString& port, std::vector<vx::PaperSize>& sizes) override {
        portsAsked.push_back(port);
        for (const Paper& p : All()) sizes.push_back({p.width, p.length});
        return static_cast<int>(sizes.size());
    }
    int GetPaperNames(const CString&, const CString&, std::vector<CString>& names) override {
        for (const Paper& p : All()) names.push_back(p.name);
        return static_cast<int>(names.size());
    }
    int GetPaperCodes(const CString&, const CString&, std::vector<WORD>& codes) override {
        for (const Paper& p : All()) codes.push_back(p.code);
        return static_cast<int>(codes.size());
    }
    BOOL SupportsUserForms() const override { return userForms; }
    std::unique_ptr<vx::PrinterFormAccess> OpenPrinterForms(const CString&) override {
        return formsOpen ? std::make_unique<FakeForms>(*this) : nullptr;
    }
    std::unique_ptr<vx::PrinterDevMode> GetPrinterSetting(const CString& printer) override {
        if (!hasSetting) return nullptr;
        auto mode = std::make_unique<vx::PrinterDevMode>();
        mode->deviceName = printer;
        // Starts on Letter, so a test that finds code 9 or 300 knows that the code under test set
        // it.
        mode->paperSize = 1;
        return mode;
    }
    BOOL MergePrinterSetting(const CString&, vx::PrinterDevMode& mode) override {
        // Keeps a copy of what the driver was given, for the tests to compare with the mode
        // returned.
        merged = mode;
        return TRUE;
    }
    std::unique_ptr<vx::PrinterDeviceContext> CreatePrinterDC(const CString&, const vx::PrinterDevMode& mode) override {
        // The mode's own width and length count only for the user-defined size or for a code that
        // is not in the list. A listed code replaces them with that paper's size.
        LONG w = mode.paperWidth, l = mode.paperLength;
        if (mode.paperSize != vx::kPaperUser) {
            for (const Paper& p : All())
                if (p.code == mode.paperSize) w = p.width, l = p.length;
        }
        if (printedWidth) w = printedWidth, l = printedLength;
        // Only the page is turned. The margins stay in the order left, top, right, bottom of the
        // page as measured.
        if (mode.orientation == vx::kOrientLandscape && !ignoreOrientation) std::swap(w, l);
        return std::make_unique<FakeDC>(dpi, w, l, margins);
    }
};

// Deleting a name that is not there is recorded too and returns FALSE. The first definition of a
// form goes through this case and has to carry on.
BOOL FakeForms::DeleteForm(const CString& formName) {
    m_s.deletedForms.push_back(formName);
    for (auto it = m_s.forms.begin(); it != m_s.forms.end(); ++it)
        if (it->name == formName) {
            m_s.forms.erase(it);
            return TRUE;
        }
    return FALSE;
}

BOOL FakeForms::AddForm(const vx::PaperFormInfo& form) {
    if (!m_s.addOk) return FALSE;
    m_s.forms.push_back(form);
    return TRUE;
}

struct Shown {
    CString text;
    UINT type;
};
// Kept outside the fixture because the message handler is a free function with no access to it.
std::vector<Shown> g_shown;

int RecordMessage(const CString& text, UINT type) {
    g_shown.push_back({text, type});
    return vx::kIdOk;
}

class PaperFormTest : public ::testing::Test {
protected:
    // The previous spooler and handler are remembered because the installed ones belong to this
    // test. Without the restore in TearDown, the spooler pointer would dangle once the fixture is
    // destroyed.
    void SetUp() override {
        g_shown.clear();
        m_prevSpooler = vx::SetPrintSpooler(&spooler);
        m_prevHandler = vx::SetMessageBoxHandler(&RecordMessage);
    }
    void TearDown() override {
        vx::SetPrintSpooler(m_prevSpooler);
        vx::SetMessageBoxHandler(m_prevHandler);
    }
    // The slots are width, length, printable width and length, the four margins, the landscape
    // flag and a spare. A successful call overwrites them all with measurements, and the last two
    // then hold the resolution, so a request reused after success no longer carries its landscape
    // flag.
    static PrinterPageRequest Request(int w, int l, bool landscape = false, int margin = -1) {
        return {w, l, 0, 0, margin, margin, margin, margin, landscape ? 1 : 0, 0};
    }
    // The one message shown, with the error icon.
    void ExpectError(const char* text) {
        // The assertion leaves this helper before an empty record is indexed. It also demands
        // exactly one message, so earlier ones must have been cleared.
        ASSERT_EQ(g_shown.size(), 1u);
        EXPECT_EQ(g_shown[0].text, CString(text));
        EXPECT_EQ(g_shown[0].type, vx::kMbOk | vx::kMbIconError);
    }

    FakeSpooler spooler;
    vx::PrintSpooler* m_prevSpooler = nullptr;
    vx::MessageBoxHandler m_prevHandler = nullptr;
};

TEST_F(PaperFormTest, A4UsesThePrintersPaperAndMeasuresThePage) {
    PrinterPageRequest req = Request(2100, 2970, false, 200);
    std::unique_ptr<vx::PrinterDeviceContext> dc;
    auto mode = ApplyPrinterPaper("P", req, &dc);
    ASSERT_TRUE(mode);
    EXPECT_TRUE(g_shown.empty());
    EXPECT_EQ(mode->paperSize, 9);
    EXPECT_EQ(mode->orientation, vx::kOrientPortrait);
    EXPECT_EQ(mode->fields, vx::kDmPaperSize | vx::kDmOrientation);
    EXPECT_EQ(spooler.merged.paperSize, 9);  // the driver saw the setting
    EXPECT_EQ(spooler.portsAsked.front(), CString("LPT1:"));
    EXPECT_NEAR(req[0], 2100, 1);
    EXPECT_NEAR(req[1], 2970, 1);
    // The printable size comes in whole millimetres; what it loses goes to the far margins.
    EXPECT_EQ(req[2], 2010);
    EXPECT_EQ(req[3], 2880);
    EXPECT_NEAR(req[4], 42, 1);
    EXPECT_NEAR(req[5], 42, 1);
    // The page measures about 210.0 mm, the printable part 201 mm and the near margin 4.2 mm,
    // which leaves 4.8 mm. The printer's real far margin is 4.2 mm.
    EXPECT_EQ(req[6], 48);
    EXPECT_EQ(req[7], 48);
    EXPECT_EQ(req[8], 600);
    EXPECT_EQ(req[9], 600);
    ASSERT_TRUE(dc);  // the caller keeps the device context
    EXPECT_EQ(dc->GetDeviceCaps(vx::kCapsLogPixelsX), 600);
}

TEST_F(PaperFormTest, LandscapeIsMeasuredAcrossAndAcceptedEitherWay) {
    PrinterPageRequest req = Request(2100, 2970, true, 200);
    auto mode = ApplyPrinterPaper("P", req);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->orientation, vx::kOrientLandscape);
    EXPECT_NEAR(req[0], 2970, 1);
    EXPECT_NEAR(req[1], 2100, 1);

    // A printer that keeps the page upright still gives the right paper.
    spooler.ignoreOrientation = true;
    // Built afresh because the call above replaced the size, margins and flag with the measured
    // page.
    req = Request(2100, 2970, true);
    EXPECT_TRUE(ApplyPrinterPaper("P", req));
    EXPECT_NEAR(req[0], 2100, 1);
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(PaperFormTest, MarginNotAboveTheUnprintableOneIsRefused) {
    spooler.dpi = 254;  // one dot per 0.1 mm: the margins measure exactly
    // Opposite margins add up to whole millimetres, 30 + 70 and 50 + 90, so the printable size
    // loses nothing to truncation. The far margins then measure exactly 70 and 90, and the limits
    // can be tested to 0.1 mm.
    spooler.margins[0] = 30, spooler.margins[1] = 50, spooler.margins[2] = 70, spooler.margins[3] = 90;
    struct Case {
        int left, top, right, bottom;
        const char* message;  // null: accepted
    } cases[] = {
        {32, 52, 72, 92, nullptr},
        {30, 52, 72, 92, "左边距太小！"},  // equal is too small
        {32, 50, 72, 92, "上边距太小！"},
        {32, 52, 70, 92, "右边距太小！"},
        {32, 52, 72, 89, "下边距太小！"},
        {32, 0, 0, 0, "上边距太小！"},  // only the first side is reported
        {-1, -1, -1, 0, "左边距太小！"},  // only all four -1 skip the check
        {-1, -1, -1, -1, nullptr},
    };
    for (const Case& c : cases) {
        g_shown.clear();
        PrinterPageRequest req = {2100, 2970, 0, 0, c.left, c.top, c.right, c.bottom, 0, 0};
        auto mode = ApplyPrinterPaper("P", req);
        SCOPED_TRACE(c.left);
        if (!c.message) {
            EXPECT_TRUE(mode);
            EXPECT_TRUE(g_shown.empty());
        } else {
            EXPECT_FALSE(mode);
            ExpectError(c.message);
        }
    }
}

TEST_F(PaperFormTest, SizeOfferedByNoPaperDefinesTheProgramsForm) {
    PrinterPageRequest req = Request(1500, 1000);
    auto mode = ApplyPrinterPaper("P", req);
    ASSERT_TRUE(mode);
    EXPECT_TRUE(g_shown.empty());
    ASSERT_EQ(spooler.forms.size(), 1u);
    const vx::PaperFormInfo& f = spooler.forms[0];
    EXPECT_EQ(f.name, CString("Vexlor自定义纸"));
    // The request's 1500 tenths of a millimetre become 150000 thousandths. The image area stays
    // 100, or 0.1 mm, inside each edge, so its right side is 149900.
    EXPECT_EQ(f.width, 150000);
    EXPECT_EQ(f.length, 100000);
    EXPECT_EQ(f.imageLeft, 100);
    EXPECT_EQ(f.imageTop, 100);
    EXPECT_EQ(f.imageRight, 149900);
    EXPECT_EQ(f.imageBottom, 99900);
    EXPECT_EQ(mode->paperSize, 300);  // the form's code
    EXPECT_NEAR(req[0], 1500, 1);

    // Another size redefines the one form.
    req = Request(1200, 800);
    ASSERT_TRUE(ApplyPrinterPaper("P", req));
    ASSERT_EQ(spooler.forms.size(), 1u);
    EXPECT_EQ(spooler.forms[0].width, 120000);
    // The form is deleted before each definition, the first one included, when there was nothing
    // to delete. That order keeps a single form under the name instead of one for each size.
    EXPECT_EQ(spooler.deletedForms, (std::vector<CString>{"Vexlor自定义纸", "Vexlor自定义纸"}));
}

// The switches fail one step later each time: opening the forms, adding the form, then finding it
// in the paper list. The same request serves all the calls, so a failed one must leave its size
// alone, as the 1500 by 1000 at the end confirms.
TEST_F(PaperFormTest, FormFailuresAndPrintersWithoutForms) {
    PrinterPageRequest req = Request(1500, 1000);
    spooler.formsOpen = false;
    EXPECT_FALSE(ApplyPrinterPaper("P", req));
    ExpectError("打开打印机“P”失败！");

    g_shown.clear();
    spooler.formsOpen = true;
    spooler.addOk = false;
    EXPECT_FALSE(ApplyPrinterPaper("P", req));
    ExpectError("设置纸张格式失败！");

    g_shown.clear();
    spooler.addOk = true;
    spooler.formsListed = false;
    EXPECT_FALSE(ApplyPrinterPaper("P", req));
    ExpectError("该打印机不支持这种规格的纸张！");

    // Without user forms the size goes to the printer as width and length.
    g_shown.clear();
    spooler.userForms = false;
    auto mode = ApplyPrinterPaper("P", req);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->paperSize, vx::kPaperUser);
    EXPECT_EQ(mode->fields, vx::kDmPaperSize | vx::kDmOrientation | vx::kDmPaperWidth | vx::kDmPaperLength);
    EXPECT_EQ(mode->paperWidth, 1500);
    EXPECT_EQ(mode->paperLength, 1000);
    EXPECT_TRUE(g_shown.empty());
}

// The list is searched in order and the first fit wins. The user-size entry sits between Letter
// and A4, so asking for A4 stops there, although the exact paper follows.
TEST_F(PaperFormTest, SizeCodeEntryBeforeAMatchingPaperWins) {
    spooler.papers.insert(spooler.papers.begin() + 1, {"自定义", vx::kPaperUser, 0, 0});
    WORD code = 0;
    ASSERT_TRUE(FindPrinterPaper("P", "LPT1:", 2100, 2970, code));
    EXPECT_EQ(code, vx::kPaperUser);
    // A paper before it still wins, within 1 mm.
    ASSERT_TRUE(FindPrinterPaper("P", "LPT1:", 2155, 2798, code));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(spooler.forms.empty());
}

TEST_F(PaperFormTest, MinusOneShowsThePaperList) {
    spooler.papers.push_back({CString("A票据纸张名称很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长"), 400, 1000, 2405});
    // A size of -1 asks for the list instead of a setup, so no mode is returned and the message is
    // information rather than an error.
    PrinterPageRequest req = Request(-1, -1);
    EXPECT_FALSE(ApplyPrinterPaper("P", req));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].type, vx::kMbOk | vx::kMbIconInformation);
    EXPECT_EQ(g_shown[0].text, CString("宽×长(mm)\t名称\n"
                                       "215.9×279.4\tLetter\n"
                                       "210.0×297.0\tA4\n"
                                       "297.0×420.0\tA3\n"
                                       // a name keeps 64 bytes, never half a character
                                       "100.0×240.5\tA票据纸张名称很长很长很长很长很长很长很长很长很长很长很长很长很\n"));
    EXPECT_TRUE(spooler.forms.empty());
}

TEST_F(PaperFormTest, PrinterFailures) {
    // No list of printers: nothing, silently.
    spooler.enumOk = false;
    PrinterPageRequest req = Request(2100, 2970);
    EXPECT_FALSE(ApplyPrinterPaper("P", req));
    EXPECT_TRUE(g_shown.empty());
    spooler.enumOk = true;

    // A name that is no local printer has no port; its papers are still asked for.
    CString port = "x";
    // The name is compared with case, so "p" does not match "P". The lookup still succeeds with an
    // empty port and overwrites the old text; it fails only when the printers cannot be listed.
    EXPECT_TRUE(GetPrinterPort("p", port));
    EXPECT_EQ(port, CString(""));
    EXPECT_TRUE(ApplyPrinterPaper("p", req));

    spooler.hasSetting = false;
    EXPECT_FALSE(ApplyPrinterPaper("打印机", req));
    ExpectError("测试打印机“打印机”失败！");

    g_shown.clear();
    spooler.hasSetting = true;
    // The paper is found in the list as A4, but the page then measures as Letter. Only this check
    // of the real page catches a driver that accepts a setting and ignores it.
    spooler.printedWidth = 2159, spooler.printedLength = 2794;  // takes Letter whatever is asked
    EXPECT_FALSE(ApplyPrinterPaper("P", req));
    ExpectError("打印机不支持这种规格的纸张！");

    // Without a spooler nothing can be listed.
    g_shown.clear();
    // TearDown puts the earlier spooler back, so this does not reach later tests.
    vx::SetPrintSpooler(nullptr);
    EXPECT_FALSE(ApplyPrinterPaper("P", req));
    EXPECT_FALSE(GetPrinterPort("P", port));
    EXPECT_TRUE(g_shown.empty());
}

// Needs neither spooler nor message handler, so it stands outside the fixture.
TEST(PaperFormMeasure, PageValuesInMicrometres) {
    struct Case {
        int dpi, physicalPx, printableMm, offsetPx;
        LONG physical, printable, nearMargin, farMargin;
    } cases[] = {
        // A4 width at 600 dpi with 4.2 mm offsets: 4960 px, 201 mm printable.
        {600, 4960, 201, 99, 209973, 201000, 4191, 4782},
        // No offset, a page printable to the edge: the far margin never goes negative.
        {1200, 9917, 210, 0, 209910, 210000, 0, 0},
        // A device without a resolution measures nothing rather than dividing by zero.
        {0, 4960, 201, 99, 0, 201000, 0, 0},
    };
    for (const Case& c : cases) {
        LONG v[4];
        MeasurePageFromCaps(c.dpi, c.physicalPx, c.printableMm, c.offsetPx, v);
        EXPECT_EQ(v[0], c.physical) << c.dpi;
        EXPECT_EQ(v[1], c.printable) << c.dpi;
        EXPECT_EQ(v[2], c.nearMargin) << c.dpi;
        EXPECT_EQ(v[3], c.farMargin) << c.dpi;
    }
}

}  // namespace
