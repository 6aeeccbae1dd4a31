#pragma once
// The pictures of the start that are shown ready-made, as they are drawn: the
// splash picture (bitmap 404, 480 x 312 pixels) and the wait dialog's picture
// (280 x 74). The program loads their PPM files, compiled in as a Qt resource
// (StartupResources.cpp, Images.cpp); tools/splash-picture writes those files
// from these drawings. Drawing them at start-up made Qt load and rasterise
// their Chinese text at sizes no window of the start uses.

#include <QImage>

namespace vxres {

constexpr int kSplashWidth = 480;
constexpr int kSplashHeight = 312;

QImage DrawSplashPicture();
QImage DrawWaitPicture();

// A binary PPM of 8-bit samples as the tool writes it ("P6", width, height,
// 255, one white-space byte, the rows) as RGB32; null for any other form.
QImage DecodePlainPpm(const uchar* data, qint64 size);

// A ready-made picture of the resource (":/vexlor/<name>"), as RGB32.
QImage ReadyMadePicture(const char* name);

}  // namespace vxres
