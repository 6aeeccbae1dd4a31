#pragma once
// The picture memory of a large top-level window, made ready beside the work
// that precedes the window's first show.
//
// A window's first paint fills its whole picture. For the main frame shown
// maximised that is some 5 MB of freshly mapped shared memory, and the system
// hands out each of its pages at the first touch (costly on a virtual
// machine: as much as painting the frame's parts). PrepareMaximisedPicture
// sizes the window's picture for the window maximised on its screen at once,
// and touches its pages on a thread while the caller goes on building the
// window's parts; the first paint after the show then finds them in place.
//
// The thread is done before the window is shown and before the window goes
// away (its picture's memory goes with it). Where the window is shown at
// another size (no window manager maximises it), the picture is sized again
// at the first paint, as without this step: only the thread's work was spare.

class QWidget;

namespace vx::win {

// Top-level windows only; does nothing for a window without a native picture
// that is an image in memory, or when the window is visible already.
void PrepareMaximisedPicture(QWidget* top);

}  // namespace vx::win
