// Writes the ready-made pictures the program shows at its start, as PPM files
// in a folder (src/res/images: splash.ppm and wait.ppm), from their drawings in
// src/res (SplashPicture.h). Run it again when a drawing changes, on a machine
// with the program's Chinese fonts.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <string>

#include "res/SplashPicture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const struct {
        const char* name;
        QImage picture;
    } pictures[] = {{"splash.ppm", vxres::DrawSplashPicture()}, {"wait.ppm", vxres::DrawWaitPicture()}};
    for (const auto& p : pictures) {
        const std::string path = std::string(argv[1]) + "/" + p.name;
        if (!p.picture.save(QString::fromLocal8Bit(path.c_str()), "PPM")) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
