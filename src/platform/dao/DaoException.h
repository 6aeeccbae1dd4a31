#pragma once
// The exception the database classes raise: the engine's error number and message.
// Thrown by value; catch it as `catch (CDaoException& e)` and read
// e.m_pErrorInfo->m_strDescription (GBK text, always Chinese: it is shown to
// the user as it is) or e.m_pErrorInfo->m_lErrorCode.
// The numbers are Jet's where one fits, by name in JetError.h (kJetNoSuchTable
// 3078, kJetSyntax 3075, kJetFieldTooSmall 3163, kJetLocked 3260 ...); code
// and tests compare with the names.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/dao/JetError.h"

#include <exception>
#include <string>
#include <string_view>

class CDaoErrorInfo {
public:
    long m_lErrorCode = 0;
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    long m_lHelpContext = 0;
};

class CDaoException : public std::exception {
public:
    CDaoException(long errorCode, const CString& description);
    CDaoException(const CDaoException& other);
    CDaoException& operator=(const CDaoException& other);

    const char* what() const noexcept override { return m_info.m_strDescription.GetString(); }
    // Copies the description into the buffer (GBK), as the platform's message lookup does.
    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const;
    const CString& GetDescription() const { return m_info.m_strDescription; }
    long GetErrorCode() const { return m_info.m_lErrorCode; }
    void Delete() {}  // exceptions are values here; kept for callers written against pointers

    CDaoErrorInfo* m_pErrorInfo;
    int m_nAfxDaoError = 0;
    long m_scode = 0;

private:
    CDaoErrorInfo m_info;
};

namespace vx::dao {
// The description of an error number, in Chinese (code page 936), without a
// closing full stop; every error the layer raises is described by it.
CString JetErrorText(long errorCode);
// Raises a CDaoException described in Chinese: the number's text, followed by
// `utf8Subject` (UTF-8), when given, naming what the error is about (a file, a
// table, a field, a statement). English texts of the engine never reach it.
[[noreturn]] void ThrowDaoError(long errorCode, const std::string& utf8Subject = std::string());
// A text holding bytes that are no code page 936 character (kJetInvalidText); the
// message quotes what comes before the first such byte on its line, or for a
// statement inside its text literal: the statement itself is never shown.
[[noreturn]] void ThrowInvalidText(std::string_view gbkText, bool statement = false);
// A statement of the program (code page 936) in the engine's UTF-8. A text with a
// byte that starts no code page 936 character (a lone lead byte) is refused with
// kJetInvalidText (ThrowInvalidText), never stored with a replacement in its place.
std::string StatementToUtf8(std::string_view gbk);
// A shared file that another connection holds in write-ahead-log mode, opened from
// a network path (kJetFileInUse; DbConnection.cpp, note 4): names the file and
// says that the workstation holding it must close it once.
[[noreturn]] void ThrowSharedFileInLogMode(const std::string& utf8Path);
// A text too long for its field (kJetFieldTooSmall): names the field and its width in bytes.
[[noreturn]] void ThrowFieldTooSmall(const std::string& utf8Field, int width);
}
