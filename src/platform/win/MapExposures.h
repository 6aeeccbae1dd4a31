#pragma once
// Exposures a window's first paint after its map already covers (X only).
//
// When the X server maps a window it sends Expose events for the parts of it
// that show, and Qt, on the map notice itself, paints the whole window and
// puts its picture to the server. The exposures the server made before that
// put are covered by it, yet Qt would put their region once more: for the
// maximised main frame a second 5 MB copy the display server makes while the
// start waits. The filter drops them: for a top-level widget's window just
// mapped, the Expose events that come before Qt handles the map's exposure,
// and those the server sent before it took in the first request made after
// that (the picture's put comes after it). An exposure the server makes later
// (a window over it going away) reaches the window as always.

namespace vx::win {

// Once per application, on the xcb platform; elsewhere it does nothing.
void InstallMapExposureFilter();

}  // namespace vx::win
