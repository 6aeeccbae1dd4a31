#pragma once
// A large window's painting held back behind the dialog shown right after it.
//
// The main frame shown maximised costs its first paint and, on X, the display
// server's intake of its picture: some 5 MB of fresh memory that the program
// faults in as it paints and that the server maps and copies when the picture
// is first put. The log-in dialog shown right after the frame would wait behind
// all of it, though the user answers the dialog first. The frame is shown with
// its painting held until the next modal dialog has been painted, and is then
// painted whole, behind the dialog. Meanwhile the screen keeps what it showed
// where the frame lies.

class QWidget;

namespace vx::win {

// Holds the painting of a top-level window that is not yet visible until the
// next modal window has been exposed (and so painted), or until msLimit has
// passed, whichever comes first. Does nothing for a visible or child window.
void PaintAfterNextModal(QWidget* top, int msLimit = 1000);

}  // namespace vx::win
