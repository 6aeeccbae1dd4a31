#include "platform/win/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QLineEdit>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>
#include <vector>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/base/Exception.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/base/PromptGuard.h"
#include "platform/base/SysColor.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DC.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FontDialog.h"
#include "platform/win/Menu.h"
#include "platform/win/QtPrintSpooler.h"
#include "platform/win/Shell.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"

using vx::win::FromQString;
using vx::win::ToQString;

namespace vx::win {
namespace {

QWidget* OwnerWidget(CWnd* owner) {
    if (owner && owner->GetWidget()) return owner->GetWidget()->window();
    return ModalOwnerWidget();
}

}  // namespace

QWidget* ModalOwnerWidget() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
    if (CWnd* main = AfxGetMainWnd()) return main->GetWidget();
    return nullptr;
}

// "desc|pattern|desc|pattern||" -> "desc (pattern);;desc (pattern)". A description
// that already ends with its pattern in brackets ("文本文件(*.txt)") is kept as it
// is, so that the list shows the pattern once.
QString QtFileFilter(const CString& filter) {
    QStringList parts = ToQString(filter).split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ').simplified();
        const QString desc = parts[i].trimmed();
        const bool shown = desc.endsWith(u'(' + patterns + u')');
        out << (shown ? desc : desc + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// The live view of a running Qt file dialog (the widget-based one, whose
// file-name field and buttons can be reached).
class QtFileDialogLive : public FileDialogLive {
public:
    explicit QtFileDialogLive(QFileDialog& dlg) : m_dlg(dlg) {}
    QLineEdit* NameEdit() { return m_dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    CString GetFileNameText() override {
        QLineEdit* e = NameEdit();
        return e ? FromQString(e->text()) : CString();
    }
    void SetFileNameText(const CString& text) override {
        if (QLineEdit* e = NameEdit()) e->setText(ToQString(text));
    }
    int GetFilterIndex() override {
        return static_cast<int>(m_dlg.nameFilters().indexOf(m_dlg.selectedNameFilter())) + 1;
    }
    void SetFilterIndex(int index) override {
        QStringList filters = m_dlg.nameFilters();
        if (index >= 1 && index <= filters.size()) m_dlg.selectNameFilter(filters[index - 1]);
    }
    void SetDefExt(const CString& ext) override { m_dlg.setDefaultSuffix(ToQString(ext)); }
    void EnableOk(BOOL enable) override {
        if (auto* box = m_dlg.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) b->setEnabled(enable);
    }

private:
    QFileDialog& m_dlg;
};

// The detail list of Qt's own file dialog in Chinese, as the program speaks, whatever the
// desktop's language: Qt's file model writes sizes and dates in the desktop's locale and
// names a folder by a text its Chinese translation lacks. Sorting stays the model's own.
class ChineseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == 0) return QIdentityProxyModel::data(index, role);
        const QModelIndex at = mapToSource(index);
        const QFileInfo info = files->fileInfo(at);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        switch (index.column()) {
        case 1: return info.isFile() ? chinese.formattedDataSize(info.size()) : QString();
        case 2:
            if (info.isFile()) return QIdentityProxyModel::data(index, role);
            return info.isDir() ? QString::fromUtf16(u"文件夹") : QString::fromUtf16(u"快捷方式");
        case 3: return chinese.toString(files->lastModified(at), QLocale::ShortFormat);
        default: return QIdentityProxyModel::data(index, role);
        }
    }
};

// Qt's own file dialog, never the desktop's, with its detail list in Chinese.
void MakeChineseFileDialog(QFileDialog& dlg) {
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setProxyModel(new ChineseFileList(&dlg));
}

// The detail list of Qt's own file dialog shows what it lists whole: the size,
// type and date columns take the width of their texts as each folder is read
// (Qt gives the date room for a short numeric date and elides a longer one),
// and the name column takes the rest of the list's width.
void FitFileListColumns(QFileDialog& dlg) {
    auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    for (int column = 0; column < header->count(); ++column)
        header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

// Qt's print dialog as the print set-up: it chooses the printer (a print queue, or the PDF
// printer and its file) and prints nothing, so it says so in its title and on its button,
// and offers neither pages nor copies (its options) nor the printer's own paper and
// orientation (its properties): every document prints on the paper of its own page set-up.
void PrepareSetup(QPrintDialog& dlg) {
    dlg.setWindowTitle(QString::fromUtf16(u"打印设置"));
    dlg.setOptions(QAbstractPrintDialog::PrintToFile);
    if (auto* properties = dlg.findChild<QPushButton*>(QStringLiteral("properties"))) properties->hide();
    auto* box = dlg.findChild<QDialogButtonBox*>();
    if (!box) return;
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) b->setText(QString::fromUtf16(u"确定"));
        // The button that unfolds the options.
        else if (box->buttonRole(b) != QDialogButtonBox::RejectRole) b->hide();
    }
}

// Room in a title bar beside the caption: the window's icon, its close box, margins.
constexpr int kMessageBoxTitleRoom = 96;

// A message box as the desktop's are: a caption and a close box, neither minimise nor
// maximise box, and wide enough to show its whole caption in a title bar (a bold
// face of the desktop's size) beside an icon and the close box, up to the screen's
// width (Qt makes room for a title bar's caption only, and cuts a long one).
// Called once the box is filled: its layout is built anew by each filling.
void PrepareMessageBox(QMessageBox& box) {
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    QFont bold = QApplication::font();
    bold.setBold(true);
    int want = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kMessageBoxTitleRoom;
    if (const QScreen* s = box.screen()) want = std::min(want, s->availableGeometry().width() - 40);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(want, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

class QtHook : public PromptHook {
public:
    int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) override {
        QMessageBox box(OwnerWidget(owner));
        box.setWindowTitle(ToQString(caption));
        box.setText(ToQString(text));
        switch (type & MB_ICONMASK) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct B { QMessageBox::StandardButton b; int id; };
        std::vector<B> buttons;
        switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
        case MB_YESNOCANCEL: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_ABORTRETRYIGNORE: buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}; break;
        default: buttons = {{QMessageBox::Ok, IDOK}}; break;
        }
        QMessageBox::StandardButtons all;
        for (const B& b : buttons) all |= b.b;
        box.setStandardButtons(all);
        std::size_t def = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
        if (def < buttons.size()) box.setDefaultButton(buttons[def].b);
        PrepareMessageBox(box);
        int r = box.exec();
        for (const B& b : buttons)
            if (r == b.b) return b.id;
        return buttons.size() == 1 ? IDOK : IDCANCEL;
    }

    BOOL FileDialog(CWnd* owner, FileDialogRequest& req) override {
        QFileDialog dlg(OwnerWidget(owner));
        MakeChineseFileDialog(dlg);
        dlg.setAcceptMode(req.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        const bool several = req.open && (req.flags & OFN_ALLOWMULTISELECT);
        dlg.setFileMode(several ? QFileDialog::ExistingFiles
                        : req.open && (req.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                      : QFileDialog::AnyFile);
        QCheckBox* box = nullptr;
        if (!req.checkText.IsEmpty()) {
            // Below the names, in the dialog's own grid (a dialog of Qt's own, not the desktop's).
            box = new QCheckBox(ToQString(req.checkText).remove(u'&'), &dlg);
            box->setChecked(req.checked != FALSE);
            if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) grid->addWidget(box, grid->rowCount(), 0, 1, -1);
        }
        if (!req.title.IsEmpty()) dlg.setWindowTitle(ToQString(req.title));
        if (!req.okText.IsEmpty()) dlg.setLabelText(QFileDialog::Accept, ToQString(req.okText).remove(u'&'));
        if (!req.filter.IsEmpty()) {
            QStringList filters = QtFileFilter(req.filter).split(QStringLiteral(";;"));
            dlg.setNameFilters(filters);
            if (req.filterIndex >= 1 && req.filterIndex <= filters.size()) dlg.selectNameFilter(filters[req.filterIndex - 1]);
        }
        if (!req.defExt.IsEmpty()) dlg.setDefaultSuffix(ToQString(req.defExt));
        if (!req.initialDir.IsEmpty()) dlg.setDirectory(ToQString(req.initialDir));
        if (!req.fileName.IsEmpty()) dlg.selectFile(ToQString(req.fileName));
        if (!(req.flags & OFN_OVERWRITEPROMPT)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
        FitFileListColumns(dlg);
        QtFileDialogLive live(dlg);
        QString nameBefore;
        if (req.events) {
            // A save dialog of Qt's own replaces the name's extension when the type
            // changes; the customised dialog decides that itself, so the name as it
            // stood before the change (the type list's index changes first) is put back.
            if (auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                QObject::connect(combo, &QComboBox::currentIndexChanged, &dlg, [&] {
                    if (QLineEdit* e = live.NameEdit()) nameBefore = e->text();
                });
            QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&] {
                if (QLineEdit* e = live.NameEdit()) e->setText(nameBefore);
                req.events->OnFileDialogTypeChange(live);
            });
            req.events->OnFileDialogInitDone(live);
        }
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return FALSE;
        req.path = FromQString(dlg.selectedFiles().first());
        req.paths.RemoveAll();
        for (const QString& file : dlg.selectedFiles()) req.paths.Add(FromQString(file));
        if (box) req.checked = box->isChecked() ? TRUE : FALSE;
        req.filterIndex = static_cast<int>(dlg.nameFilters().indexOf(dlg.selectedNameFilter())) + 1;
        return TRUE;
    }

    BOOL ChooseFolder(CWnd* owner, const CString& title, CString& folder) override {
        QFileDialog dlg(OwnerWidget(owner), ToQString(title), ToQString(folder));
        MakeChineseFileDialog(dlg);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        FitFileListColumns(dlg);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return FALSE;
        folder = FromQString(dlg.selectedFiles().first());
        return TRUE;
    }

    BOOL ChooseColor(CWnd* owner, COLORREF& color) override {
        QColor c = QColorDialog::getColor(QColor(GetRValue(color), GetGValue(color), GetBValue(color)), OwnerWidget(owner));
        if (!c.isValid()) return FALSE;
        color = RGB(c.red(), c.green(), c.blue());
        return TRUE;
    }

    BOOL ChooseFont(CWnd* owner, LOGFONT& font, COLORREF& color, DWORD flags) override {
        // Qt's font chooser inside a dialog of ours, with a colour button when effects are offered.
        QDialog dlg(OwnerWidget(owner));
        dlg.setWindowTitle(QString::fromUtf16(u"字体"));
        auto* chooser = new QFontDialog(CDC::MakeQFont(font), &dlg);
        chooser->setWindowFlags(Qt::Widget);
        chooser->setOption(QFontDialog::NoButtons);
        auto* layout = new QVBoxLayout(&dlg);
        layout->addWidget(chooser);
        QColor chosen(GetRValue(color), GetGValue(color), GetBValue(color));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
        if (flags & CF_EFFECTS) {
            auto* colorButton = buttons->addButton(QString::fromUtf16(u"颜色(&C)..."), QDialogButtonBox::ActionRole);
            auto showColor = [colorButton, &chosen] {
                colorButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(chosen.name()));
            };
            showColor();
            QObject::connect(colorButton, &QPushButton::clicked, &dlg, [&dlg, &chosen, showColor] {
                const QColor c = QColorDialog::getColor(chosen, &dlg);
                if (c.isValid()) chosen = c;
                showColor();
            });
        }
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
        layout->addWidget(buttons);
        if (dlg.exec() != QDialog::Accepted) return FALSE;
        const QFont f = chooser->currentFont();
        CString face = FromQString(f.family());
        std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", face.GetString());
        font.lfHeight = -(f.pixelSize() > 0 ? f.pixelSize() : f.pointSize() * 96 / 72);
        font.lfWeight = f.weight();
        font.lfItalic = f.italic();
        if (flags & CF_EFFECTS) {
            font.lfUnderline = f.underline();
            font.lfStrikeOut = f.strikeOut();
            color = RGB(chosen.red(), chosen.green(), chosen.blue());
        }
        return TRUE;
    }

    BOOL PrintDialog(CWnd* owner, PrintDialogRequest& req) override {
        QPrinter printer;
        // A file name makes Qt's printer the PDF printer: it is given for that printer only.
        if (!req.printerName.IsEmpty()) {
            printer.setPrinterName(ToQString(req.printerName));
        } else if (req.setupOnly || !req.outputFile.IsEmpty()) {
            // The format last: an empty file name makes the printer the native one again, and a
            // name without the .pdf suffix leaves it so.
            if (!req.outputFile.IsEmpty()) printer.setOutputFileName(ToQString(req.outputFile));
            printer.setOutputFormat(QPrinter::PdfFormat);
        }
        QPrintDialog dlg(&printer, OwnerWidget(owner));
        if (req.setupOnly) {
            PrepareSetup(dlg);
        } else {
            dlg.setMinMax(req.minPage, req.maxPage);
            dlg.setFromTo(req.fromPage, req.toPage);
        }
        if (dlg.exec() != QDialog::Accepted) return FALSE;
        if (!req.setupOnly) {
            req.fromPage = printer.fromPage() ? printer.fromPage() : req.minPage;
            req.toPage = printer.toPage() ? printer.toPage() : req.maxPage;
        }
        // "Print to file (PDF)" is the PDF printer, which has the empty name.
        const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
        req.printerName = pdf ? CString() : FromQString(printer.printerName());
        req.outputFile = pdf ? FromQString(printer.outputFileName()) : CString();
        req.printToFile = FALSE;  // the dialog asked for the file itself
        return TRUE;
    }

    INT_PTR RunModal(CDialog&, const std::function<INT_PTR()>& run) override { return run(); }

    UINT TrackPopupMenu(CMenu& menu, UINT, CPoint point, CWnd* owner) override {
        std::unique_ptr<QMenu> m(menu.BuildQMenu(OwnerWidget(owner)));
        QAction* a = m->exec(QPoint(point.x, point.y));
        return a ? a->data().toUInt() : 0;
    }

    INT_PTR ShellExecute(CWnd*, const CString& verb, const CString& file, const CString& parameters,
                         const CString& directory, int) override {
        if (!verb.IsEmpty() && verb.CompareNoCase("open") != 0) return SE_ERR_NOASSOC;
        // A file named without a folder lies in the given directory, as the desktop takes it.
        QString path = QString::fromStdString(vx::NativePath(file));
        if (!directory.IsEmpty() && QFileInfo(path).isRelative())
            path = QDir(QString::fromStdString(vx::NativePath(directory))).filePath(path);
        QFileInfo info(path);
        if (file.IsEmpty() || !info.exists()) return SE_ERR_FNF;
        if (info.isFile() && info.isExecutable()) {
            QStringList args;
            if (!parameters.IsEmpty()) args << ToQString(parameters);
            const QString dir = directory.IsEmpty() ? info.absolutePath() : QString::fromStdString(vx::NativePath(directory));
            return QProcess::startDetached(path, args, dir) ? kShellSuccess : SE_ERR_ACCESSDENIED;
        }
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? kShellSuccess : SE_ERR_NOASSOC;
    }
};

PromptHook* g_hook = nullptr;

// The program's windows that stand above every other window (they bypass the window manager:
// the wait box, the start picture) leave the screen for as long as a prompt is up, so that
// no message, question or dialog is ever shown under them; those still there afterwards
// (the work goes on) come back, drawn at once.
class StepAside {
public:
    StepAside() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) continue;
            CWnd* wnd = CWnd::FromWidget(w);
            if (!wnd) continue;
            wnd->ShowWindow(SW_HIDE);
            m_hidden.emplace_back(w);
        }
    }
    ~StepAside() {
        for (const QPointer<QWidget>& w : m_hidden) {
            // Not one taken down meanwhile, nor one shown again already.
            CWnd* wnd = w ? CWnd::FromWidget(w) : nullptr;
            if (!wnd || w->isVisible()) continue;
            wnd->ShowWindow(SW_SHOW);
            wnd->UpdateWindow();
        }
    }
    StepAside(const StepAside&) = delete;
    StepAside& operator=(const StepAside&) = delete;

private:
    std::vector<QPointer<QWidget>> m_hidden;
};

// What every caller reaches: the hook in force, with the windows above all stepping aside
// while a window of a prompt is up.
class SteppingHook : public PromptHook {
public:
    int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) override {
        StepAside aside;
        return Hook().MessageBox(owner, text, caption, type);
    }
    BOOL FileDialog(CWnd* owner, FileDialogRequest& request) override {
        StepAside aside;
        return Hook().FileDialog(owner, request);
    }
    BOOL ChooseFolder(CWnd* owner, const CString& title, CString& folder) override {
        StepAside aside;
        return Hook().ChooseFolder(owner, title, folder);
    }
    BOOL ChooseColor(CWnd* owner, COLORREF& color) override {
        StepAside aside;
        return Hook().ChooseColor(owner, color);
    }
    BOOL ChooseFont(CWnd* owner, LOGFONT& font, COLORREF& color, DWORD flags) override {
        StepAside aside;
        return Hook().ChooseFont(owner, font, color, flags);
    }
    BOOL PrintDialog(CWnd* owner, PrintDialogRequest& request) override {
        StepAside aside;
        return Hook().PrintDialog(owner, request);
    }
    INT_PTR RunModal(CDialog& dialog, const std::function<INT_PTR()>& run) override {
        StepAside aside;
        return Hook().RunModal(dialog, run);
    }
    // A popup menu stands above every window itself; a shell open shows none of the program's.
    UINT TrackPopupMenu(CMenu& menu, UINT flags, CPoint point, CWnd* owner) override {
        return Hook().TrackPopupMenu(menu, flags, point, owner);
    }
    INT_PTR ShellExecute(CWnd* owner, const CString& verb, const CString& file, const CString& parameters,
                         const CString& directory, int show) override {
        return Hook().ShellExecute(owner, verb, file, parameters, directory, show);
    }

private:
    static PromptHook& Hook() { return g_hook ? *g_hook : QtPromptHook(); }
};

}  // namespace

PromptHook& QtPromptHook() {
    static QtHook hook;
    return hook;
}

PromptHook& GetPromptHook() {
    // Every prompt reaches the user through here (PromptGuard.h).
    vx::NotePrompt("prompt");
    static SteppingHook stepping;
    return stepping;
}

void InstallLogicLayerPorts() {
    vx::SetMessageBoxHandler([](const CString& text, UINT type) { return AfxMessageBox(text, type); });
    vx::SetSysColorSource(&GetSysColor);
    InstallClipboardPort();
    InstallPrintSpooler();
    InstallIdleProcessing();
}

void ReportHandlerException() {
    CString text;
    try {
        throw;
    } catch (const CUserException&) {
        return;  // the user was told already
    } catch (const CException& e) {
        if (!e.GetErrorMessage(text)) text.Empty();
    } catch (const std::bad_alloc&) {
        text = "内存不足。";
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
    }
    if (text.IsEmpty()) text = "没有可用的错误信息。";
    // The report itself must not throw back into the event loop.
    try {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    } catch (...) {
    }
}

PromptHook* SetPromptHook(PromptHook* hook) {
    PromptHook* old = g_hook;
    g_hook = hook;
    return old;
}

}  // namespace vx::win

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    return vx::win::GetPromptHook().MessageBox(nullptr, lpszText ? lpszText : "", AfxGetApp()->m_pszAppName, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT) {
    CString text;
    vx::win::LoadStringResource(nIDPrompt, text);
    return AfxMessageBox(text, nType);
}
