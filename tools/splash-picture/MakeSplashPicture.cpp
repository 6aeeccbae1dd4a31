// Writes the splash picture as the PPM file the program shows at its start
// (src/res/images/splash.ppm), from the drawing in src/res. Run it again when
// the drawing changes, on a machine with the program's Chinese fonts.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "res/SplashPicture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ppm\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage picture = vxres::DrawSplashPicture();
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "PPM")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
