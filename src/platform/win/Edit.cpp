/*
 * Implements an entry field over one of two Qt widgets, a line edit or a plain-text edit; the
 * methods pick their branch by casting m_widget, so a widget of another kind is mostly left alone.
 * Callers speak in GBK byte offsets, which are converted to and from Qt's character indexes on the
 * way in and out. In the single-line field a validator enforces character set and length, while
 * the multi-line one overrides paste, key and input-method events and filters their text through
 * Taken. Text changes of either widget reach the parent as notifications connected when the widget
 * is attached.
 */
#include "platform/win/Edit.h"

#include <algorithm>
#include <climits>

#include <QLineEdit>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QValidator>

#include "platform/win/GbkLengthValidator.h"
#include "platform/win/QtText.h"
#include "platform/win/System.h"

using vx::win::GbkLengthValidator;
using vx::win::KeepGbkCharacters;

namespace {

// Bytes of a multi-line edit's text as its window text gives them: a line break is "\r\n".
int WindowTextBytes(const QString& text) {
    // toPlainText() separates lines with "\n" but a cursor's selectedText() uses the paragraph
    // separator U+2029, so both count as breaks. The extra one per break stands for the "\r":
    // "ab\ncd" is 5 characters but 6 bytes.
    int breaks = 0;
    for (QChar c : text) breaks += c == u'\n' || c == QChar::ParagraphSeparator;
    return vx::win::GbkLength(text) + breaks;
}

// The characters of text from the first on, as far as they fit in room bytes (whole
// characters; a line break takes two bytes).
QString FittingPart(const QString& text, int room) {
    QString kept;
    int used = 0;
    // With room 4, "ab\nc" adds up to 1, 2, 4 and then 5, so "ab\n" is kept. A two-byte character
    // that would straddle the limit is left out whole, and a negative room keeps nothing.
    for (const vx::win::GbkChar& c : vx::win::GbkCharsOf(text)) {
        used += static_cast<int>(c.bytes.size()) + (c.text == QStringLiteral("\n") ? 1 : 0);
        if (used > room) break;
        kept += c.text;
    }
    return kept;
}

// A multi-line edit: what the user brings in (pasted, dropped, typed, composed) loses the
// characters GBK does not hold, and with a length limit it is cut to what fits; whatever the
// edit takes less of than was brought in is dropped with a beep (as a one-line edit does).
class GbkPlainTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    void SetLimit(int limit) { m_limit = limit; }

protected:
    // Bytes still free with the selection replaced; a large number without a limit.
    int Room() const {
        // INT_MAX lets FittingPart run through to the end of the text without cutting.
        if (m_limit < 0) return INT_MAX;
        // The selection is about to be replaced, so its bytes count as free: limit 10, 8 bytes of
        // text and 3 selected leave 10 - (8 - 3) = 5. The result is negative when the text already
        // exceeds the limit.
        return m_limit - (WindowTextBytes(toPlainText()) - WindowTextBytes(textCursor().selectedText()));
    }
    // The text as the edit takes it; beeps when that is less than the text.
    QString Taken(QString text) const {
        // Pairs go first; replacing a lone "\r" before them would turn each "\r\n" into two
        // breaks. Doing this before the size comparison below also keeps a mere change of line
        // ending from causing a beep.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        const QString gbk = KeepGbkCharacters(text);
        const QString kept = FittingPart(gbk, Room());
        if (kept.size() != text.size()) MessageBeep(0xFFFFFFFF);
        return kept;
    }
    // Pasted and dropped text both arrive here. The base gets a fresh QMimeData holding just the
    // filtered text; data without text is passed on unchanged.
    void insertFromMimeData(const QMimeData* source) override {
        if (!source || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
        QMimeData kept;
        kept.setText(Taken(source->text()));
        QPlainTextEdit::insertFromMimeData(&kept);
    }
    void keyPressEvent(QKeyEvent* e) override {
        QString typed = e->text();
        // The key's own text is "\r", which is not printable, so without this mapping Enter would
        // slip past the limit check. As "\n" it needs two bytes and is refused when only one is
        // left.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) typed = QStringLiteral("\n");
        const bool inserts = !typed.isEmpty() && (typed == QStringLiteral("\n") || typed.at(0).isPrint());
        // Taken stands last because it beeps: shortcuts, cursor keys and keys in a read-only field
        // must not reach it. A refused key is accepted as an event so that it does not travel on
        // to the parent widget.
        if (m_limit >= 0 && inserts && !isReadOnly() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            Taken(typed) != typed) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        // An empty commit string means the composition is still going on; only committed text is
        // cut. The replacement event keeps the preedit text, its attributes and the replaced
        // range, so the input method's display stays intact.
        if (m_limit < 0 || e->commitString().isEmpty() || isReadOnly()) return QPlainTextEdit::inputMethodEvent(e);
        QInputMethodEvent cut(e->preeditString(), e->attributes());
        cut.setCommitString(Taken(e->commitString()), e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
    }

private:
    int m_limit = -1;
};

}  // namespace

QWidget* CEdit::MakeWidget(DWORD dwStyle, QWidget* parent) {
    if (dwStyle & ES_MULTILINE) {
        auto* e = new GbkPlainTextEdit(parent);
        // Tab moves to the next control instead of inserting a tab character.
        e->setTabChangesFocus(true);
        return e;
    }
    auto* e = new vx::win::VxLineEdit(parent);
    // -1 stands for no length limit; SetLimitText later replaces this validator with one that has
    // the limit.
    e->setValidator(new GbkLengthValidator(e, -1));
    return e;
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    return CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID);
}

void CEdit::OnWidgetAttached() {
    // The attached widget decides, not the style asked for: ES_MULTILINE is dropped or added to
    // match it, so that IsMultiLine agrees with the branch the other methods take.
    if (m_style & ES_MULTILINE && !qobject_cast<QPlainTextEdit*>(m_widget)) m_style &= ~ES_MULTILINE;
    if (qobject_cast<QPlainTextEdit*>(m_widget)) m_style |= ES_MULTILINE;
    // SignalContext() serves twice: as the connection's context, so the lambda is no longer called
    // once it is gone, and as the object watched between the two notifications. textChanged also
    // fires for changes made by the program, not just by the user.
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
        // ES_RIGHT wins when both alignment bits are set.
        e->setAlignment((m_style & ES_RIGHT) ? Qt::AlignRight : (m_style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) {
        pe->setReadOnly(m_style & ES_READONLY);
    }
}

// A read-only or disabled field takes the colours of static text. SetReadOnly compares this value
// before and after its change.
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
        // Offsets are bytes: in "中a" the range 2 to 3 becomes the Qt indexes 1 to 2, a selection
        // of one character.
        int s = vx::win::QtIndexFromGbk(t, nStartChar);
        int en = vx::win::QtIndexFromGbk(t, nEndChar);
        e->setSelection(s, en - s);
        if (s == en) e->setCursorPosition(s);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) {
        QString t = pe->toPlainText();
        QTextCursor c = pe->textCursor();
        // The first call sets both anchor and position, the second moves the position alone and so
        // spans the selection. textCursor() returned a copy, hence the setTextCursor at the end.
        c.setPosition(vx::win::QtIndexFromGbk(t, nStartChar < 0 ? 0 : nStartChar));
        c.setPosition(vx::win::QtIndexFromGbk(t, nEndChar), QTextCursor::KeepAnchor);
        pe->setTextCursor(c);
    }
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    nStartChar = nEndChar = 0;
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        QString t = e->text();
        // selectionStart() is -1 when nothing is selected, so the caret position has to be asked
        // for separately. A text cursor needs no such case: its start and end then both equal the
        // caret.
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
    // Start in the low word, end in the high word: 2 and 5 give 0x00050002. Each offset has 16
    // bits, so long texts need the overload with two references.
    return static_cast<DWORD>((s & 0xFFFF) | (e << 16));
}

// Null text counts as empty and so deletes the selection. QLineEdit::insert still checks the
// validator, whereas insertPlainText bypasses the overridden events, so the limit does not hold
// for a multi-line field here.
void CEdit::ReplaceSel(LPCTSTR text, BOOL) {
    QString s = vx::win::ToQString(text ? text : "");
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) e->insert(s);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) pe->insertPlainText(s);
}

void CEdit::SetLimitText(UINT nMax) {
    m_limit = nMax;
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        // setValidator does not delete the previous validator; without this, each call would leave
        // one more behind as a child of the edit.
        delete e->validator();
        e->setValidator(new GbkLengthValidator(e, nMax ? static_cast<int>(nMax) : -1));
    } else if (auto* pe = dynamic_cast<GbkPlainTextEdit*>(m_widget)) {
        pe->SetLimit(nMax ? static_cast<int>(nMax) : -1);
    }
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    // Has to be read before the style changes, as ColorKindChanged receives the old kind.
    const UINT kind = GetCtlColorKind();
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
    ApplyStyle();
    ColorKindChanged(kind);
    return TRUE;
}

int CEdit::GetLineCount() const {
    // Blocks are paragraphs: a long line wrapped on screen counts once, and an empty text still
    // has one block.
    if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) return pe->document()->blockCount();
    return 1;
}

// Only whether ch is zero matters; the character itself is not used for the mask.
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
// Pasted text passes the same checks as typing: the validator in a line edit, insertFromMimeData
// in the multi-line one.
void CEdit::Paste() {
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) e->paste();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) pe->paste();
}
// TRUE says that there is an edit widget, not that a step was undone.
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
