#pragma once
// CCommandLineInfo: what the program's command line asks for. The application
// feeds it every argument after the program's name (CWinApp::ParseCommandLine),
// one at a time, each marked as a flag or not, and the last one marked as last.
//
// Shell commands: no file is FileNew; a file is FileOpen; the flag p with a
// file is FilePrint; the flag pt is FilePrintTo, followed by the file, the
// printer, the driver and the port; the flag dde is FileDDE. Flags are not
// told apart by case; flags that mean nothing here are ignored.
//
// A flag is written "-flag" or "/flag". Since "/" also begins every absolute
// path, an argument beginning with "/" is a flag only when the word after it
// is one of the flags above (p, pt, dde); "/home/a/2006.zpf" is a file.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // One argument: the text without its "-" or "/" when it is a flag.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    // Whether the argument is a flag, and its text without the flag mark.
    static BOOL IsFlag(const char* pszArg, CString& param);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

private:
    void ParseFlag(const CString& flag);
    void ParseFile(const CString& param);
    // Arguments taken since the flag pt (file, printer, driver, port).
    int m_nPrintToArgs = 0;
};
