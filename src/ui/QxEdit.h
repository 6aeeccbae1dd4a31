#pragma once
// The entry field of the program's dialogs. Given an input format (an input
// type text with its two numbers), it refuses typed characters that would make
// its text invalid, puts back its last valid text when an invalid text arrives
// any other way (paste, SetWindowText), and opens the calculator on F12,
// taking the value back when the field is writable.

#include "platform/win/Edit.h"

class CQxEdit : public CEdit {
public:
    CQxEdit() = default;

    // "MDBSTRING" stands for "STRING NOT |[]'"; any other format is kept as given.
    // The numbers are the type's limits (see ValidateText); -1 for none.
    void SetInputFormat(const CString& format, int nFirstNumber, int nSecondNumber);

    const CString& GetInputFormat() const { return m_strInputFormat; }
    int GetFirstNumber() const { return m_nFirstNumber; }
    int GetSecondNumber() const { return m_nSecondNumber; }
    const CString& GetLastValidText() const { return m_strLastValidText; }

    // Whether the typed byte may reach the control (one call per GBK byte).
    BOOL IsCharAllowed(UINT nChar) const;
    // Whether the text passes the input format as a whole.
    BOOL IsTextValid(const CString& text) const;
    // Not read-only, enabled and visible: the calculator's value may come back.
    BOOL IsWritable() const;
    // F12: the calculator with the field's number; its value becomes the text on IDOK.
    void RunCalculator();

    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    // EN_UPDATE: keeps the text valid, else puts back the last valid text.
    void OnUpdate();

    CString m_strInputFormat;
    int m_nFirstNumber = -1;
    int m_nSecondNumber = -1;
    CString m_strLastValidText;

    DECLARE_MESSAGE_MAP()
};
