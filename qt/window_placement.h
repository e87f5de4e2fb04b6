#pragma once

class QSize;
class QWidget;

namespace quelix {

// Sizes and moves `window`, before it is first shown, to stand beside `owner` inside the
// owner's screen, as form::placeBesideAvoiding() says, covering none of the program's
// other windows on screen where a side has room: `size` and `minimum` are its client size
// wanted and the least it takes, neither more than the screen's work area. Frames are
// counted as the owner's, since a window has none before it is shown.
void placeBesideOwner(QWidget& window, const QWidget& owner, QSize size, QSize minimum);

// Moves `window`, shown and resized since it was placed, back beside `owner` where it now
// runs off the screen or over its owner (form::keepBeside()).
void keepBesideOwner(QWidget& window, const QWidget& owner);

} // namespace quelix
