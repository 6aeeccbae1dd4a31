#include "platform/win/Edit.h"

#include <algorithm>

#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QValidator>

#include "platform/win/GbkLengthValidator.h"
#include "platform/win/QtText.h"

using vx::win::GbkLengthValidator;
using vx::win::KeepGbkCharacters;

namespace {

// A multi-line edit whose pasted and dropped text loses the characters GBK does not hold.
class GbkPlainTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (!source || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
        QMimeData kept;
        kept.setText(KeepGbkCharacters(source->text()));
        QPlainTextEdit::insertFromMimeData(&kept);
    }
};

}  // namespace

QWidget* CEdit::MakeWidget(DWORD dwStyle, QWidget* parent) {
    if (dwStyle & ES_MULTILINE) {
        auto* e = new GbkPlainTextEdit(parent);
        e->setTabChangesFocus(true);
        return e;
    }
    auto* e = new vx::win::VxLineEdit(parent);
    e->setValidator(new GbkLengthValidator(e, -1));
    return e;
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    return CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID);
}

void CEdit::OnWidgetAttached() {
    if (m_style & ES_MULTILINE && !qobject_cast<QPlainTextEdit*>(m_widget)) m_style &= ~ES_MULTILINE;
    if (qobject_cast<QPlainTextEdit*>(m_widget)) m_style |= ES_MULTILINE;
    auto notify = [this, alive = QPointer<QObject>(SignalContext())] {
        NotifyParent(EN_UPDATE);
        if (alive) NotifyParent(EN_CHANGE);  // unless EN_UPDATE's handler ended this window
    };
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) QObject::connect(e, &QLineEdit::textChanged, SignalContext(), notify);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) QObject::connect(pe, &QPlainTextEdit::textChanged, SignalContext(), notify);
    ApplyStyle();
}

void CEdit::ApplyStyle() {
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        e->setEchoMode((m_style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        e->setReadOnly(m_style & ES_READONLY);
        e->setAlignment((m_style & ES_RIGHT) ? Qt::AlignRight : (m_style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) {
        pe->setReadOnly(m_style & ES_READONLY);
    }
}

UINT CEdit::GetCtlColorKind() const {
    return ((m_style & ES_READONLY) || !IsWindowEnabled()) ? CTLCOLOR_STATIC : CTLCOLOR_EDIT;
}

void CEdit::OnSetFocus(CWnd*) { NotifyParent(EN_SETFOCUS); }
void CEdit::OnKillFocus(CWnd*) { NotifyParent(EN_KILLFOCUS); }

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        QString t = e->text();
        if (nStartChar == -1) {
            e->deselect();
            return;
        }
        int s = vx::win::QtIndexFromGbk(t, nStartChar);
        int en = vx::win::QtIndexFromGbk(t, nEndChar);
        e->setSelection(s, en - s);
        if (s == en) e->setCursorPosition(s);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) {
        QString t = pe->toPlainText();
        QTextCursor c = pe->textCursor();
        c.setPosition(vx::win::QtIndexFromGbk(t, nStartChar < 0 ? 0 : nStartChar));
        c.setPosition(vx::win::QtIndexFromGbk(t, nEndChar), QTextCursor::KeepAnchor);
        pe->setTextCursor(c);
    }
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    nStartChar = nEndChar = 0;
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        QString t = e->text();
        if (e->hasSelectedText()) {
            int s = e->selectionStart();
            nStartChar = vx::win::GbkIndexFromQt(t, s);
            nEndChar = vx::win::GbkIndexFromQt(t, s + static_cast<int>(e->selectedText().size()));
        } else {
            nStartChar = nEndChar = vx::win::GbkIndexFromQt(t, e->cursorPosition());
        }
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) {
        QString t = pe->toPlainText();
        QTextCursor c = pe->textCursor();
        nStartChar = vx::win::GbkIndexFromQt(t, c.selectionStart());
        nEndChar = vx::win::GbkIndexFromQt(t, c.selectionEnd());
    }
}

DWORD CEdit::GetSel() const {
    int s = 0, e = 0;
    GetSel(s, e);
    return static_cast<DWORD>((s & 0xFFFF) | (e << 16));
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL) {
    QString s = vx::win::ToQString(text ? text : "");
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) e->insert(s);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) pe->insertPlainText(s);
}

void CEdit::SetLimitText(UINT nMax) {
    m_limit = nMax;
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        delete e->validator();
        e->setValidator(new GbkLengthValidator(e, nMax ? static_cast<int>(nMax) : -1));
    }
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    const UINT kind = GetCtlColorKind();
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
    ApplyStyle();
    ColorKindChanged(kind);
    return TRUE;
}

int CEdit::GetLineCount() const {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) return pe->document()->blockCount();
    return 1;
}

void CEdit::SetPasswordChar(char ch) { ModifyStyle(ch ? 0 : ES_PASSWORD, ch ? ES_PASSWORD : 0); }

void CEdit::Clear() {
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) e->del();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) pe->textCursor().removeSelectedText();
}
void CEdit::Copy() {
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) e->copy();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) pe->copy();
}
void CEdit::Cut() {
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) e->cut();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) pe->cut();
}
void CEdit::Paste() {
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) e->paste();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) pe->paste();
}
BOOL CEdit::Undo() {
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        e->undo();
        return TRUE;
    }
    if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) {
        pe->undo();
        return TRUE;
    }
    return FALSE;
}

IMPLEMENT_DYNAMIC(CEdit, CWnd)
