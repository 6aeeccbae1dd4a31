// The floor of the exit figure: a bare Qt 6 program with a main window, a menu
// "文件(&F)" and its item "退出(&X)", which closes the window and so ends the
// program. bench_exit starts it beside the program and times both from the
// exit command to the process's end.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf16(u"Vexlor退出对照"));
    QMenu* file = window.menuBar()->addMenu(QString::fromUtf16(u"文件(&F)"));
    QAction* quit = file->addAction(QString::fromUtf16(u"退出(&X)"));
    QObject::connect(quit, &QAction::triggered, &window, &QMainWindow::close);
    window.setCentralWidget(new QLabel(QString::fromUtf16(u"年度数据文件")));
    window.statusBar()->showMessage(QString::fromUtf16(u"操作：101"));
    window.showMaximized();
    return app.exec();
}
