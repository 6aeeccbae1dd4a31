#pragma once
// The picture memory of a large top-level window, made ready beside the work
// that precedes the window's first show.
//
// A window's first paint fills its whole picture. For the main frame shown
// maximised that is some 5 MB of freshly mapped shared memory, and the system
// hands out each of its pages at the first touch (costly on a virtual
// machine: as much as painting the frame's parts). The display server keeps a
// copy of the picture of its own, made when the picture is sized, and fills it
// at the first paint. PrepareMaximisedPicture sizes the window's picture at
// once and maps its pages on a thread while the caller goes on building the
// window's parts; the first paint after the show then finds them in place.
//
// The size is the one the window had at its first paint last time (a window
// manager's maximised frame leaves the window the same size from run to run),
// when that fits the screen; the picture is then handed to the X server at
// once too, so that the server's copy is ready before the window shows.
// Without it, the screen's available size. A window shown at another size has
// its picture sized again at the first paint, as without this step: only the
// work beside was spare.
//
// The thread is done before the window is shown and before the window goes
// away (its picture's memory goes with it).

#include <QSize>

#include <functional>

class QWidget;

namespace vx::win {

// Top-level windows only; does nothing for a window that is visible already
// or has no picture that is an image in memory. firstPainted, when given,
// hears the window's size when it is first exposed after the show.
void PrepareMaximisedPicture(QWidget* top, QSize lastSize = QSize(),
                             std::function<void(QSize)> firstPainted = {});

// Keeps a top-level window's painting back until the next modal dialog has been
// painted, or until msLimit has passed: the window may be shown meanwhile, and is
// painted whole after the dialog. For a large window shown just before a dialog
// the user must answer first (the main frame behind the log-in), so that the
// dialog is not kept waiting behind the window's painting and the display
// server's intake of its picture. Does nothing for a window that is visible.
void PaintAfterNextModal(QWidget* top, int msLimit = 1000);

}  // namespace vx::win
