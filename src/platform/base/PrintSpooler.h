#pragma once
// The print spooler as the logic layers see it: the local printers with their
// ports, the papers a printer's driver offers (name, code, size), user paper
// forms, printer settings and the printer device contexts a page is measured on.
//
// The window layer installs the implementation over the desktop's print system
// (vx::SetPrintSpooler); tests install a fake one. Without a spooler no printer
// can be listed. Sizes are in 0.1 mm unless a member says otherwise.

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

namespace vx {

// The paper code of a size given by width and length.
constexpr WORD kPaperUser = 256;
// Orientations of a printer setting.
constexpr short kOrientPortrait = 1, kOrientLandscape = 2;
// The fields of a printer setting that are marked as set.
constexpr DWORD kDmOrientation = 0x1, kDmPaperSize = 0x2, kDmPaperLength = 0x4, kDmPaperWidth = 0x8;
// The device capabilities a printer page is measured with (the values of the
// window layer's HORZSIZE ... PHYSICALOFFSETY).
constexpr int kCapsHorzSize = 4, kCapsVertSize = 6, kCapsLogPixelsX = 88, kCapsLogPixelsY = 90,
              kCapsPhysicalWidth = 110, kCapsPhysicalHeight = 111, kCapsPhysicalOffsetX = 112,
              kCapsPhysicalOffsetY = 113;

// A paper size, width and length in 0.1 mm.
struct PaperSize {
    LONG width = 0;
    LONG length = 0;
};

// A local printer and the port it prints to.
struct LocalPrinter {
    CString name;
    CString port;
};

// A printer setting (the printer's device mode) as the program changes it.
struct PrinterDevMode {
    CString deviceName;
    DWORD fields = 0;  // kDm... marks
    short orientation = kOrientPortrait;
    WORD paperSize = 0;    // paper code
    LONG paperWidth = 0;   // 0.1 mm; read when the code is kPaperUser
    LONG paperLength = 0;  // 0.1 mm
};

// A user paper form: its size and imageable area in micrometres.
struct PaperFormInfo {
    CString name;
    LONG width = 0;
    LONG length = 0;
    LONG imageLeft = 0;
    LONG imageTop = 0;
    LONG imageRight = 0;
    LONG imageBottom = 0;
};

// A device context made for a printer with a setting.
class PrinterDeviceContext {
public:
    virtual ~PrinterDeviceContext() = default;
    // A device capability (kCaps...): sizes in millimetres, lengths and offsets in device pixels.
    virtual int GetDeviceCaps(int index) const = 0;
};

// A printer opened with full access to change its forms; closed when destroyed.
class PrinterFormAccess {
public:
    virtual ~PrinterFormAccess() = default;
    // Deletes the user form of that name; FALSE when there is none.
    virtual BOOL DeleteForm(const CString& formName) = 0;
    // Adds a user form; FALSE when it cannot be added.
    virtual BOOL AddForm(const PaperFormInfo& form) = 0;
};

class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;
    // The local printers with their ports; FALSE when they cannot be listed.
    virtual BOOL EnumLocalPrinters(std::vector<LocalPrinter>& printers) = 0;
    // The driver's papers, in its order: sizes, names and codes, each as a list
    // of the same length; the answer is the number of papers, -1 when the driver fails.
    virtual int GetPaperSizes(const CString& printer, const CString& port, std::vector<PaperSize>& sizes) = 0;
    virtual int GetPaperNames(const CString& printer, const CString& port, std::vector<CString>& names) = 0;
    virtual int GetPaperCodes(const CString& printer, const CString& port, std::vector<WORD>& codes) = 0;
    // TRUE when printers keep user paper forms.
    virtual BOOL SupportsUserForms() const = 0;
    // The printer opened for changing its forms; null when it cannot be opened.
    virtual std::unique_ptr<PrinterFormAccess> OpenPrinterForms(const CString& printer) = 0;
    // The printer's current setting; null when the printer gives none.
    virtual std::unique_ptr<PrinterDevMode> GetPrinterSetting(const CString& printer) = 0;
    // The driver merges the setting with its own; the setting then holds what the printer uses.
    virtual BOOL MergePrinterSetting(const CString& printer, PrinterDevMode& mode) = 0;
    // A device context for the printer with the setting; null on failure.
    virtual std::unique_ptr<PrinterDeviceContext> CreatePrinterDC(const CString& printer, const PrinterDevMode& mode) = 0;
};

// The spooler in force, null when none is installed.
PrintSpooler* GetPrintSpooler();
// Installs a spooler (null: none); returns the previous one. The caller keeps ownership.
PrintSpooler* SetPrintSpooler(PrintSpooler* spooler);

}  // namespace vx
