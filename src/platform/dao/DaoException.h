#pragma once
// The exception the database classes raise: the engine's error number and message.
// Thrown by value; catch it as `catch (CDaoException& e)` and read
// e.m_pErrorInfo->m_strDescription (GBK text) or e.m_pErrorInfo->m_lErrorCode.
// The numbers are Jet's where one fits, by name in JetError.h (kJetNoSuchTable
// 3078, kJetSyntax 3075, kJetFieldTooSmall 3163, kJetLocked 3260 ...); code
// and tests compare with the names.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/dao/JetError.h"

#include <exception>
#include <string>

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
// Raises a CDaoException from a UTF-8 message (the engine's text).
[[noreturn]] void ThrowDaoError(long errorCode, const std::string& utf8Message);
}
