/*
 * Answers the logic layers' questions about printers, papers and settings through Qt, and makes
 * device contexts for printing. The paper queries and settings start from PapersOf, which lists a
 * printer's papers with their codes; PageSizeOf turns a setting into a Qt page size through that
 * list, and SetPaper does the reverse. CreatePrinterDC substitutes no paper of its own, so a
 * setting that may not fit the printer goes through MergePrinterSetting first. The user forms in
 * m_forms are shared between these lists and the QtFormAccess objects that edit them.
 */
#include "platform/win/QtPrintSpooler.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

#include "platform/win/DC.h"
#include "platform/win/QtText.h"
#include "platform/win/WinDefs.h"

// QtPrinterDC::GetDeviceCaps hands its index straight to the CDC, so the logic layers' numbers
// must equal the Windows ones; a mismatch stops the build here.
static_assert(vx::kCapsHorzSize == HORZSIZE && vx::kCapsVertSize == VERTSIZE && vx::kCapsLogPixelsX == LOGPIXELSX &&
              vx::kCapsLogPixelsY == LOGPIXELSY && vx::kCapsPhysicalWidth == PHYSICALWIDTH &&
              vx::kCapsPhysicalHeight == PHYSICALHEIGHT && vx::kCapsPhysicalOffsetX == PHYSICALOFFSETX &&
              vx::kCapsPhysicalOffsetY == PHYSICALOFFSETY);

namespace vx::win {

namespace {

// Codes of sizes without a paper code of their own.
constexpr WORD kOwnSizeCodes = 0x4000;   // + the standard size's Qt id
constexpr WORD kQueueSizeCodes = 0x5000;  // + its place in the queue's list
constexpr WORD kFormCodes = 0x6000;       // + the form's place among the printer's forms

// One paper in both worlds: name, code and size (tenths of a millimetre) go to the callers,
// pageSize goes to Qt.
struct QtPaper {
    CString name;
    WORD code = 0;
    vx::PaperSize size;
    QPageSize pageSize;  // invalid for the free size (code 256)
};

bool IsPdfPrinter(const CString& printer) { return printer.IsEmpty(); }

QPrinterInfo QueueInfo(const CString& printer) { return QPrinterInfo::printerInfo(ToQString(printer)); }

bool PrinterExists(const CString& printer) { return IsPdfPrinter(printer) || !QueueInfo(printer).isNull(); }

vx::PaperSize TenthsOfMm(const QSizeF& mm) {
    return {static_cast<LONG>(std::lround(mm.width() * 10)), static_cast<LONG>(std::lround(mm.height() * 10))};
}

// Takes tenths of a millimetre, the inverse of TenthsOfMm. ExactMatch keeps Qt from replacing the
// size with a standard one that is merely close.
QPageSize FreeSize(LONG width, LONG length, const QString& name = QString()) {
    return QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter, name, QPageSize::ExactMatch);
}

// The paper code of a size: its own where it has one, else `other`.
WORD CodeOf(const QPageSize& size, WORD other) {
    // A size whose Windows id is kPaperUser also gets `other`, because that code is read
    // everywhere here as a size given by width and length.
    const int id = size.windowsId();
    return size.id() != QPageSize::Custom && id > 0 && id != vx::kPaperUser ? static_cast<WORD>(id) : other;
}

QtPaper PaperOf(const QPageSize& size, WORD code) {
    return {FromQString(size.name()), code, TenthsOfMm(size.size(QPageSize::Millimeter)), size};
}

// The papers a printer offers, in order; false when the printer is unknown.
bool PapersOf(const CString& printer, const std::vector<vx::PaperFormInfo>& forms, std::vector<QtPaper>& papers) {
    papers.clear();
    if (IsPdfPrinter(printer)) {
        for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
            const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
            if (id == QPageSize::Custom || !size.isValid()) continue;
            papers.push_back(PaperOf(size, CodeOf(size, static_cast<WORD>(kOwnSizeCodes + id))));
        }
    } else {
        const QPrinterInfo info = QueueInfo(printer);
        if (info.isNull()) return false;
        const QList<QPageSize> sizes = info.supportedPageSizes();
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            WORD code = CodeOf(sizes[i], static_cast<WORD>(kQueueSizeCodes + i));
            // PageSizeOf takes the first paper with a matching code, so a later size sharing a
            // code could never be chosen. It gets its place in the list instead: a second code 9
            // at index 3 becomes 0x5003.
            for (const QtPaper& seen : papers)
                if (seen.code == code) code = static_cast<WORD>(kQueueSizeCodes + i);
            papers.push_back(PaperOf(sizes[i], code));
        }
        if (info.supportsCustomPageSizes()) {
            QtPaper free;
            free.name = "自定义大小";
            free.code = vx::kPaperUser;
            // The size shown for the free entry is the largest the queue takes. Its pageSize stays
            // invalid, which makes PageSizeOf and SetPaper pass over it.
            free.size = TenthsOfMm(info.maximumPhysicalPageSize().size(QPageSize::Millimeter));
            papers.push_back(free);
        }
    }
    for (size_t i = 0; i < forms.size(); ++i) {
        const vx::PaperFormInfo& form = forms[i];
        const QPageSize size(QSizeF(form.width / 1000.0, form.length / 1000.0), QPageSize::Millimeter,
                             ToQString(form.name), QPageSize::ExactMatch);
        // Form sizes are in thousandths of a millimetre: 210000 becomes 210 mm for Qt above and
        // 2100 tenths here. The code is the form's present position, so deleting a form lowers the
        // codes of those after it.
        papers.push_back({form.name, static_cast<WORD>(kFormCodes + i), {form.width / 100, form.length / 100}, size});
    }
    return true;
}

bool TakesFreeSizes(const CString& printer) {
    // The PDF printer accepts a free size in a setting even though PapersOf lists no such entry
    // for it.
    return IsPdfPrinter(printer) || QueueInfo(printer).supportsCustomPageSizes();
}

// The page size a setting asks of the printer; false when the printer has no such paper.
bool PageSizeOf(const CString& printer, const std::vector<QtPaper>& papers, const vx::PrinterDevMode& mode,
                QPageSize& size) {
    // Without its field flag paperSize counts as unset. A free size needs both measurement flags,
    // positive values and a printer that takes it; on FALSE the caller must not use `size`.
    if (!(mode.fields & vx::kDmPaperSize)) return false;
    if (mode.paperSize == vx::kPaperUser) {
        if (!(mode.fields & vx::kDmPaperWidth) || !(mode.fields & vx::kDmPaperLength)) return false;
        if (mode.paperWidth <= 0 || mode.paperLength <= 0 || !TakesFreeSizes(printer)) return false;
        size = FreeSize(mode.paperWidth, mode.paperLength);
        return size.isValid();
    }
    for (const QtPaper& paper : papers) {
        if (paper.code == mode.paperSize && paper.pageSize.isValid()) {
            size = paper.pageSize;
            return true;
        }
    }
    return false;
}

// The printer's own paper: the queue's default size, A4 for the PDF printer.
QPageSize DefaultPageSize(const CString& printer) {
    if (!IsPdfPrinter(printer)) {
        const QPrinterInfo info = QueueInfo(printer);
        if (info.defaultPageSize().isValid()) return info.defaultPageSize();
        if (!info.supportedPageSizes().isEmpty()) return info.supportedPageSizes().front();
    }
    return QPageSize(QPageSize::A4);
}

// Writes a page size into the setting, by its code where the printer lists it.
void SetPaper(vx::PrinterDevMode& mode, const std::vector<QtPaper>& papers, const QPageSize& size) {
    const vx::PaperSize tenths = TenthsOfMm(size.size(QPageSize::Millimeter));
    mode.paperWidth = tenths.width;
    mode.paperLength = tenths.length;
    mode.fields |= vx::kDmPaperSize;
    // The first paper of equal size wins, and forms stand last in the list, so a form measuring
    // the same as a listed A4 still yields A4's code. Only an unlisted size becomes kPaperUser,
    // with the width and length flags that PageSizeOf then demands.
    for (const QtPaper& paper : papers) {
        if (paper.pageSize.isValid() && paper.pageSize.isEquivalentTo(size)) {
            mode.paperSize = paper.code;
            return;
        }
    }
    mode.paperSize = vx::kPaperUser;
    mode.fields |= vx::kDmPaperWidth | vx::kDmPaperLength;
}

class QtPrinterDC : public vx::PrinterDeviceContext {
public:
    explicit QtPrinterDC(std::unique_ptr<CDC> dc) : m_dc(std::move(dc)) {}
    int GetDeviceCaps(int index) const override { return m_dc->GetDeviceCaps(index); }
    CDC* Dc() const { return m_dc.get(); }

private:
    std::unique_ptr<CDC> m_dc;
};

class QtFormAccess : public vx::PrinterFormAccess {
public:
    // Refers to the spooler's own list, so changes show in the next paper query. Entries of a
    // std::map stay in place when others are added, but this object must not outlive the spooler.
    explicit QtFormAccess(std::vector<vx::PaperFormInfo>& forms) : m_forms(forms) {}

    BOOL DeleteForm(const CString& formName) override {
        for (auto it = m_forms.begin(); it != m_forms.end(); ++it) {
            if (it->name.Compare(formName) == 0) {
                m_forms.erase(it);
                return TRUE;
            }
        }
        return FALSE;
    }

    BOOL AddForm(const vx::PaperFormInfo& form) override {
        if (form.name.IsEmpty() || form.width <= 0 || form.length <= 0) return FALSE;
        // The printable rectangle must lie within the sheet and must not be empty; touching the
        // sheet's edges is allowed.
        if (form.imageLeft < 0 || form.imageTop < 0 || form.imageRight > form.width || form.imageBottom > form.length ||
            form.imageLeft >= form.imageRight || form.imageTop >= form.imageBottom)
            return FALSE;
        for (const vx::PaperFormInfo& existing : m_forms)
            if (existing.name.Compare(form.name) == 0) return FALSE;  // one form per name
        m_forms.push_back(form);
        return TRUE;
    }

private:
    std::vector<vx::PaperFormInfo>& m_forms;
};

}  // namespace

void QtPrintSpooler::SetPdfOutputFile(const CString& path) { m_pdfFile = path; }

BOOL QtPrintSpooler::EnumLocalPrinters(std::vector<vx::LocalPrinter>& printers) {
    printers.clear();
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        const CString gbk = FromQString(name);
        printers.push_back({gbk, gbk});  // a queue is addressed by its name
    }
    printers.push_back({CString(), "FILE:"});
    return TRUE;
}

// This and the two queries below walk the same PapersOf order, so one index means the same paper
// in sizes, names and codes as long as no form is added or deleted between the calls. An unknown
// printer gives -1 and leaves the caller's vector as it was.
int QtPrintSpooler::GetPaperSizes(const CString& printer, const CString&, std::vector<vx::PaperSize>& sizes) {
    std::vector<QtPaper> papers;
    if (!PapersOf(printer, m_forms[printer], papers)) return -1;
    sizes.clear();
    for (const QtPaper& paper : papers) sizes.push_back(paper.size);
    return static_cast<int>(sizes.size());
}

int QtPrintSpooler::GetPaperNames(const CString& printer, const CString&, std::vector<CString>& names) {
    std::vector<QtPaper> papers;
    if (!PapersOf(printer, m_forms[printer], papers)) return -1;
    names.clear();
    for (const QtPaper& paper : papers) names.push_back(paper.name);
    return static_cast<int>(names.size());
}

int QtPrintSpooler::GetPaperCodes(const CString& printer, const CString&, std::vector<WORD>& codes) {
    std::vector<QtPaper> papers;
    if (!PapersOf(printer, m_forms[printer], papers)) return -1;
    codes.clear();
    for (const QtPaper& paper : papers) codes.push_back(paper.code);
    return static_cast<int>(codes.size());
}

std::unique_ptr<vx::PrinterFormAccess> QtPrintSpooler::OpenPrinterForms(const CString& printer) {
    if (!PrinterExists(printer)) return nullptr;
    return std::make_unique<QtFormAccess>(m_forms[printer]);
}

std::unique_ptr<vx::PrinterDevMode> QtPrintSpooler::GetPrinterSetting(const CString& printer) {
    std::vector<QtPaper> papers;
    if (!PapersOf(printer, m_forms[printer], papers)) return nullptr;
    auto mode = std::make_unique<vx::PrinterDevMode>();
    mode->deviceName = printer;
    mode->orientation = vx::kOrientPortrait;
    mode->fields = vx::kDmOrientation;
    // For the PDF printer this looks up A4 and writes 2100 by 2970 as its measurements.
    SetPaper(*mode, papers, DefaultPageSize(printer));
    return mode;
}

BOOL QtPrintSpooler::MergePrinterSetting(const CString& printer, vx::PrinterDevMode& mode) {
    std::vector<QtPaper> papers;
    if (!PapersOf(printer, m_forms[printer], papers)) return FALSE;
    QPageSize size;
    if (PageSizeOf(printer, papers, mode, size)) {
        // For a listed code the measurements are rewritten from the paper found, so old values
        // cannot contradict it. For kPaperUser they are the request itself and stay.
        if (mode.paperSize != vx::kPaperUser) {
            const vx::PaperSize tenths = TenthsOfMm(size.size(QPageSize::Millimeter));
            mode.paperWidth = tenths.width;
            mode.paperLength = tenths.length;
        }
    } else {
        // A paper the printer does not have: the driver's own paper instead.
        mode.fields &= ~(vx::kDmPaperWidth | vx::kDmPaperLength);
        // SetPaper raises the two flags just cleared again only if the default paper is not in the
        // list.
        SetPaper(mode, papers, DefaultPageSize(printer));
    }
    // A missing flag or an unknown value both end as portrait.
    if (!(mode.fields & vx::kDmOrientation) ||
        (mode.orientation != vx::kOrientPortrait && mode.orientation != vx::kOrientLandscape))
        mode.orientation = vx::kOrientPortrait;
    mode.fields |= vx::kDmOrientation;
    mode.deviceName = printer;
    return TRUE;
}

std::unique_ptr<vx::PrinterDeviceContext> QtPrintSpooler::CreatePrinterDC(const CString& printer,
                                                                          const vx::PrinterDevMode& mode) {
    std::vector<QtPaper> papers;
    QPageSize size;
    // A setting without a usable paper gives null before any printer is opened.
    if (!PapersOf(printer, m_forms[printer], papers) || !PageSizeOf(printer, papers, mode, size)) return nullptr;
    auto dc = std::make_unique<CDC>();
    if (!dc->CreatePrinterDC(printer, IsPdfPrinter(printer) ? m_pdfFile.GetString() : "")) return nullptr;
    QPrinter* qprinter = dc->GetPrinter();
    // The size keeps its upright measurements and QPageLayout does the turning: 210 by 297 mm in
    // landscape becomes a page 297 wide and 210 high.
    const QPageLayout::Orientation orientation =
        mode.orientation == vx::kOrientLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The page without margins first, then the printer's own unprintable margins.
    if (!qprinter->setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter)))
        return nullptr;
    // Read back from the printer, because the layout built above does not carry the printer's
    // minimum margins.
    const QPageLayout layout = qprinter->pageLayout();
    qprinter->setPageMargins(layout.minimumMargins(), layout.units());
    return std::make_unique<QtPrinterDC>(std::move(dc));
}

QtPrintSpooler& ProgramPrintSpooler() {
    // Built on the first call and kept until the program exits, so the address InstallPrintSpooler
    // passes on stays valid while the program runs.
    static QtPrintSpooler spooler;
    return spooler;
}

void InstallPrintSpooler() { vx::SetPrintSpooler(&ProgramPrintSpooler()); }

CDC* GetPrinterCDC(vx::PrinterDeviceContext* dc) {
    // The cast gives null for a null pointer as well as for another kind of context. The CDC
    // returned still belongs to `dc` and goes with it.
    auto* qt = dynamic_cast<QtPrinterDC*>(dc);
    return qt ? qt->Dc() : nullptr;
}

}  // namespace vx::win
