#include "window/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace kirimo {

namespace {

// Squared distance between two rectangles, 0 when they overlap.
long long Distance(const QRect& a, const QRect& b) {
  const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
  const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
  return dx * dx + dy * dy;
}

long long Overlap(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

int Clamp(int start, int length, int areaStart, int areaLength) {
  // Too long for the area: its start stays reachable.
  if (length >= areaLength) return areaStart;
  return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

QPoint PlaceInside(const QRect& window, const QList<QRect>& areas) {
  if (areas.isEmpty()) return window.topLeft();
  for (const QRect& area : areas)
    if (area.contains(window)) return window.topLeft();
  // The area it overlaps most, or else the nearest one.
  const QRect* best = nullptr;
  long long bestOverlap = -1;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (const QRect& area : areas) {
    const long long overlap = Overlap(window, area);
    const long long distance = Distance(window, area);
    if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
      best = &area;
      bestOverlap = overlap;
      bestDistance = distance;
    }
  }
  return QPoint(Clamp(window.x(), window.width(), best->x(), best->width()),
                Clamp(window.y(), window.height(), best->y(), best->height()));
}

bool WithinReach(const QRect& window, int gripHeight, const QList<QRect>& screens) {
  const QRect strip(window.x(), window.y(), window.width(),
                    std::clamp(gripHeight, 1, std::max(1, window.height())));
  const int wide = std::min(kGripPixels, strip.width());
  const int high = std::min(kGripPixels, strip.height());
  for (const QRect& screen : screens) {
    const QRect part = strip.intersected(screen);
    if (!part.isEmpty() && part.width() >= wide && part.height() >= high) return true;
  }
  return false;
}

QList<QRect> ScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->geometry());
  return areas;
}

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens())
    areas.append(screen->availableGeometry());
  return areas;
}

namespace {

// A Wayland compositor neither tells nor takes a window's place: what is
// stored stays as it is.
bool PlacesKnown() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

bool KeepWithinReach(QWidget* window, const QRect& outer, int gripHeight) {
  if (!PlacesKnown()) return false;
  // Measured on what the panels leave free: a title bar under a panel
  // that reserves its room cannot be taken hold of, though it is on the
  // screen.
  const QList<QRect> areas = AvailableScreenAreas();
  // Without a screen there is nothing to measure against.
  if (areas.isEmpty() || WithinReach(outer, gripHeight, areas)) return false;
  KeepInside(window, outer);
  return true;
}

void KeepInside(QWidget* window, const QRect& outer) {
  if (!PlacesKnown()) return;
  const QPoint place = PlaceInside(outer, AvailableScreenAreas());
  if (place != outer.topLeft()) window->move(window->pos() + (place - outer.topLeft()));
}

QMargins FrameOf(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

QRect FrameGeometry(const QWidget* window) {
  // The client area as the widget has it (each move of the widget changes
  // it at once), with the frame the window system has put round it.
  return window->windowHandle() ? window->geometry().marginsAdded(FrameOf(window))
                                : window->frameGeometry();
}

QPoint FrameTopLeft(const QWidget* window) { return FrameGeometry(window).topLeft(); }

void MoveFrameTo(QWidget* window, QPoint topLeft) {
  // Relative to where the widget thinks it is, so that a frame the widget
  // does not know yet cannot put it off by the frame.
  const QPoint by = topLeft - FrameTopLeft(window);
  if (!by.isNull()) window->move(window->pos() + by);
}

}  // namespace kirimo
