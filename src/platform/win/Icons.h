#pragma once
// Window layer only: the icons the program hands to Qt (a window's icon, the pictures of
// list, tree and tab rows, a button's picture) and the program's style.
//
// Design notes:
// 1. Qt's own icon of a pixmap keeps every picture it draws (at another size, greyed,
//    selected) in the process-wide pixmap cache under the pixmap's serial number, where
//    it stays until the cache's ten megabytes are full: with a new pixmap for every window
//    and every row filled again, memory grew by some tens of kilobytes for each document
//    opened and closed. An icon of ImageIcon draws from the one pixmap it holds and keeps
//    its other sizes and looks to itself: they go with the icon.
// 2. The styles make a new pixmap for a standard icon on every request, and draw the
//    title-bar buttons of the document windows from such a request on every paint; each
//    new pixmap is one more entry in the pixmap cache. The program's style hands out each
//    standard icon once (per layout direction) and the same one afterwards.

class QIcon;
class QImage;

namespace vx::win {

// An icon that draws the image (none for a null image); see note 1.
QIcon ImageIcon(const QImage& image);

// Makes the program's style (the platform's style, with note 2) the application's. Called
// once, after the Qt application is made and before any window.
void InstallProgramStyle();

}  // namespace vx::win
