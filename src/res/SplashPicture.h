#pragma once
// The splash picture (bitmap 404) as it is drawn, 480 x 312 pixels. The start
// shows the ready-made PNG of it (StartupResources.cpp); tools/splash-picture
// writes that PNG from this drawing.

#include <QImage>

namespace vxres {

constexpr int kSplashWidth = 480;
constexpr int kSplashHeight = 312;

QImage DrawSplashPicture();

}  // namespace vxres
