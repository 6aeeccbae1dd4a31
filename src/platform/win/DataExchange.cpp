#include "platform/win/DataExchange.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Edit.h"
#include "platform/win/ListBox.h"
#include "platform/win/Prompts.h"
#include "platform/win/Wnd.h"

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
    CWnd* c = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    if (!c) throw CUserException{};
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return c;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC) {
    CWnd* c = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return c;
}

void CDataExchange::Fail() {
    if (m_pDlgWnd && m_idLastControl) {
        if (CWnd* c = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            c->SetFocus();
            if (m_bEditLastControl)
                if (auto* e = dynamic_cast<CEdit*>(c)) e->SetSel(0, -1);
        }
    }
    throw CUserException{};
}

namespace {

void FailWith(CDataExchange* pDX, const char* text) {
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}

bool ParseLong(CString s, long long& v) {
    s.Trim();
    if (s.IsEmpty()) return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtoll(s.GetString(), &end, 10);
    return errno == 0 && end && *end == 0;
}

template <class T>
void ExchangeInt(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseLong(c->GetWindowText(), v) || v < lo || v > hi) FailWith(pDX, "请输入一个整数。");
        value = static_cast<T>(v);
    } else {
        CString s;
        s.Format("%lld", static_cast<long long>(value));
        c->SetWindowText(s);
    }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) c->GetWindowText(value);
    else c->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeInt(pDX, nIDC, value, INT32_MIN, INT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInt(pDX, nIDC, value, 0, UINT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeInt(pDX, nIDC, value, INT32_MIN, INT32_MAX); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString s = c->GetWindowText();
        s.Trim();
        char* end = nullptr;
        double v = s.IsEmpty() ? 0 : std::strtod(s.GetString(), &end);
        if (s.IsEmpty() || !end || *end != 0 || !std::isfinite(v)) FailWith(pDX, "请输入一个数字。");
        value = v;
    } else {
        CString s;
        s.Format("%.15g", value);
        c->SetWindowText(s);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    CWnd* c = pDX->PrepareCtrl(nIDC);
    auto* b = dynamic_cast<CButton*>(c);
    if (!b) return;
    if (pDX->m_bSaveAndValidate) value = b->GetCheck();
    else b->SetCheck(value);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    CWnd* first = pDX->PrepareCtrl(nIDC);
    auto group = CButton::RadioGroupOf(first);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->GetCheck()) value = static_cast<int>(i);
    } else {
        for (std::size_t i = 0; i < group.size(); ++i) group[i]->SetCheck(static_cast<int>(i) == value);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    auto* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) index = c->GetCurSel();
    else c->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    auto* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) {
        c->GetWindowText(value);
    } else if (c->SelectString(-1, value) < 0) {
        c->SetWindowText(value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    auto* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) {
        c->GetWindowText(value);
    } else {
        int i = c->FindStringExact(-1, value);
        if (i >= 0) c->SetCurSel(i);
        else c->SetWindowText(value);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    auto* c = dynamic_cast<CListBox*>(pDX->PrepareCtrl(nIDC));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) index = c->GetCurSel();
    else c->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    auto* c = dynamic_cast<CListBox*>(pDX->PrepareCtrl(nIDC));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) {
        int i = c->GetCurSel();
        value.Empty();
        if (i >= 0) c->GetText(i, value);
    } else {
        c->SetCurSel(c->FindStringExact(-1, value));
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.GetSafeHwnd() && rControl.GetDlgCtrlID() == nIDC) return;
    CWnd* c = pDX->PrepareCtrl(nIDC);
    if (c == &rControl) return;
    rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString msg;
        msg.Format("请输入不超过 %d 个字符。", nChars);
        FailWith(pDX, msg);
    } else if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl) {
        if (auto* e = dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl))) e->SetLimitText(nChars);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        CString msg;
        msg.Format("请输入一个介于 %d 和 %d 之间的整数。", minVal, maxVal);
        FailWith(pDX, msg);
    }
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        CString msg;
        msg.Format("请输入一个介于 %g 和 %g 之间的数字。", minVal, maxVal);
        FailWith(pDX, msg);
    }
}
