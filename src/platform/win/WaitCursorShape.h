#pragma once
// The wait cursor the program shows: a plain hourglass drawn here. Qt's own
// wait shape makes libXcursor read the desktop theme's animated cursor file
// (dozens of frames in several sizes) the first time it is set, which the
// log-in dialog paid for at every start; the hourglass is made once and still
// tells the user to wait.

#include <QCursor>

namespace vx::win {
const QCursor& PlainWaitCursor();
}  // namespace vx::win
