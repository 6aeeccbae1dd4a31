// The floor of the start-up figure: a bare Qt 6 program that shows one dialog
// with Chinese text (the log-in dialog's title, a few labels, fields and
// buttons) and runs its event loop. measure-startup.sh starts it beside the
// program and times both from exec to the dialog mapped.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf16(u"打开Vexlor数据文件"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* tree = new QTreeWidget;
    tree->setHeaderLabel(QString::fromUtf16(u"Vexlor数据"));
    new QTreeWidgetItem(tree, QStringList(QString::fromUtf16(u"账套")));
    layout->addWidget(tree);
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf16(u"年度数据文件："), new QLineEdit);
    auto* op = new QComboBox;
    op->addItem(QString::fromUtf16(u"101 系统管理员"));
    form->addRow(QString::fromUtf16(u"操作员："), op);
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QString::fromUtf16(u"口令："), password);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QString::fromUtf16(u"确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf16(u"取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.show();
    return app.exec();
}
