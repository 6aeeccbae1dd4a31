/*
 * Turns arguments, fed one at a time, into a shell command and its names. ParseParam routes each
 * to ParseFlag or ParseFile, and the command found so far decides how later file arguments are
 * read, so their order matters.
 */
#include "platform/win/CommandLineInfo.h"

namespace {

// The flags of the shell commands, as a flag argument names them.
bool IsShellFlag(const CString& word) {
    return word.CompareNoCase("p") == 0 || word.CompareNoCase("pt") == 0 || word.CompareNoCase("dde") == 0;
}

}  // namespace

BOOL CCommandLineInfo::IsFlag(const char* pszArg, CString& param) {
    const CString arg = pszArg ? pszArg : "";
    // A lone "-" is too short to be a flag and passes as a file name.
    if (arg.GetLength() > 1 && (arg[0] == '-' || (arg[0] == '/' && IsShellFlag(arg.Mid(1))))) {
        param = arg.Mid(1);
        return TRUE;
    }
    param = arg;
    return FALSE;
}

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
    const CString param = pszParam ? pszParam : "";
    if (bFlag) ParseFlag(param);
    else ParseFile(param);
    // A file with no command is one to open.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
}

void CCommandLineInfo::ParseFlag(const CString& flag) {
    if (flag.CompareNoCase("pt") == 0) {
        m_nShellCommand = FilePrintTo;
        m_nPrintToArgs = 0;
    } else if (flag.CompareNoCase("p") == 0) {
        m_nShellCommand = FilePrint;
    } else if (flag.CompareNoCase("dde") == 0) {
        m_nShellCommand = FileDDE;
    }
}

void CCommandLineInfo::ParseFile(const CString& param) {
    if (m_nShellCommand == FilePrintTo) {
        // Names fill by position, and a fifth is counted but dropped.
        switch (m_nPrintToArgs++) {
        case 0: m_strFileName = param; break;
        case 1: m_strPrinterName = param; break;
        case 2: m_strDriverName = param; break;
        case 3: m_strPortName = param; break;
        default: break;
        }
        return;
    }
    // The first file wins: of "a.zpf b.zpf", only a.zpf is kept.
    if (m_strFileName.IsEmpty()) m_strFileName = param;
}
