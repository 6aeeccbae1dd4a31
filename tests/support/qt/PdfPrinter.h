#pragma once
// The program's printer set to the PDF printer for a print test: print runs
// write the file the test names, and the print dialog is answered with the PDF
// printer writing it, so that no real printer is ever used.
//
// Either the test's own printer, installed as the program's for the life of the
// object, or a printer the test holds already (the application's), left in
// place. Restore, or the end of the object, installs the program's printer of
// before again and leaves the print spooler writing no file.

#include <string>

#include "platform/win/QtPrintSpooler.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxPrinterSettings.h"

namespace vxtest {

class PdfPrinter {
public:
    // The test's own printer, the program's until Restore.
    explicit PdfPrinter(TestPrompts& prompts) : m_prompts(prompts), m_printer(m_own), m_installed(true) {
        m_previous = CQxPrinterSettings::SetCurrent(&m_own);
        m_printer.SelectPrinter("");
    }
    // The printer given (the application's).
    PdfPrinter(TestPrompts& prompts, CQxPrinterSettings& printer) : m_prompts(prompts), m_printer(printer) {
        m_printer.SelectPrinter("");
    }
    ~PdfPrinter() { Restore(); }
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    CQxPrinterSettings& Printer() { return m_printer; }

    // Print runs write the file; a direct run asks no dialog.
    void WriteInto(const std::string& file) {
        m_printer.SetPdfFile(file.c_str());
        vx::win::ProgramPrintSpooler().SetPdfOutputFile(file.c_str());
    }
    // The next print dialog chooses the PDF printer writing the file, and the
    // pages from..to (0: the first or the last page it offers); until then the
    // printer keeps the file it has, so that the program's own use of the
    // dialog's choice is what a test sees.
    void ChooseInPrintDialog(const std::string& file, int from = 0, int to = 0) {
        m_prompts.printAnswers.push_back([file, from, to](vx::win::PrintDialogRequest& r) {
            r.printerName = "";
            r.outputFile = file.c_str();
            if (from) r.fromPage = from;
            if (to) r.toPage = to;
            return TRUE;
        });
    }
    // Print runs write the file, and the next print dialog chooses the PDF
    // printer writing it, with the pages given (0: as it offers them).
    void AnswerPrintDialog(const std::string& file, int from = 0, int to = 0) {
        WriteInto(file);
        ChooseInPrintDialog(file, from, to);
    }

    // The program's printer of before, and no file for the spooler; once is
    // enough, again changes nothing.
    void Restore() {
        if (m_installed) CQxPrinterSettings::SetCurrent(m_previous);
        m_installed = false;
        vx::win::ProgramPrintSpooler().SetPdfOutputFile("");
    }

private:
    TestPrompts& m_prompts;
    CQxPrinterSettings m_own;
    CQxPrinterSettings& m_printer;
    CQxPrinterSettings* m_previous = nullptr;
    bool m_installed = false;
};

}  // namespace vxtest
