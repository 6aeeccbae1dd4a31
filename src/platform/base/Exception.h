#pragma once
// The exception family of the platform layer.
//
// Exceptions are thrown by value and caught by reference
// (`catch (CFileException& e)`, `catch (CException& e)`); every one of them is
// also a std::exception, so a catch-all for std::exception sees them too.
// `what()` gives the message in GBK, like every other text of the program.

#include <exception>
#include <string>

#include "platform/base/String.h"

class CException : public std::exception {
public:
    CException() = default;
    explicit CException(const CString& message) : m_message(message) {}
    ~CException() override = default;

    // The message text (GBK); false when there is none.
    virtual bool GetErrorMessage(CString& message) const;
    const char* what() const noexcept override { return m_message.GetString(); }
    // Kept for call sites written in the pointer style; nothing to free here.
    void Delete() {}

protected:
    CString m_message;
};

// A call with an argument outside the allowed range: an index past the end of
// a collection, a null position, a negative size.
class CInvalidArgException : public CException {
public:
    using CException::CException;
};

// An operation the object does not support in its current state
// (writing on a loading archive, reading a closed file).
class CNotSupportedException : public CException {
public:
    using CException::CException;
};

// A window or other resource of the system could not be made.
class CResourceException : public CException {
public:
    using CException::CException;
};

// Throws CInvalidArgException with the given text.
[[noreturn]] void AfxThrowInvalidArgException(const char* what = "invalid argument");
[[noreturn]] void AfxThrowNotSupportedException(const char* what = "operation not supported");
[[noreturn]] void AfxThrowResourceException(const char* what = "resource not available");
