#pragma once
// Where a window may stand. A place the user chose stays as long as the
// user can still take hold of the window there; only a window out of reach
// (a position stored on a larger screen, or on a monitor since unplugged)
// is brought back, just inside the nearest screen's available area.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace kirimo {

// How much of a window must lie on a screen for a person to take hold of it
// with the mouse, in pixels each way (less where the window is smaller).
inline constexpr int kGripPixels = 16;

// Whether a grip's width and height of the window's grip strip lies on one
// of the screens. The strip is the window's top `gripHeight` pixels: its
// title bar, or all of a window that is moved by any part of it.
bool WithinReach(const QRect& window, int gripHeight, const QList<QRect>& screens);

// The top-left corner that puts `window` (its outer rectangle) inside one
// of `areas`: unchanged when it already lies wholly inside one; otherwise
// moved just inside the area nearest to it. A window larger than the area
// keeps its top-left corner (and so its title bar or its text) inside.
QPoint PlaceInside(const QRect& window, const QList<QRect>& areas);

// The screens' whole rectangles, and the parts of them not taken by panels.
QList<QRect> ScreenAreas();
QList<QRect> AvailableScreenAreas();

// Brings a top-level window within reach of the mouse when it is out of
// reach of it on the screens' available areas (a window under a panel
// that reserves its room is out of reach); `outer`
// is its rectangle with the frame. True when it was moved.
bool KeepWithinReach(QWidget* window, const QRect& outer, int gripHeight);

// Moves a window wholly inside the nearest screen's available area when it
// is not: for a place the program chose itself.
void KeepInside(QWidget* window, const QRect& outer);

// A top-level window's frame as the window system has it now (the widget's
// own idea of it is brought up to date only by a later move or resize);
// null margins while the frame is not known.
QMargins FrameOf(const QWidget* window);
QRect FrameGeometry(const QWidget* window);
QPoint FrameTopLeft(const QWidget* window);
// Moves the window so that its frame's top-left corner is at `topLeft`.
void MoveFrameTo(QWidget* window, QPoint topLeft);

}  // namespace kirimo
