// The platform chosen for a Wayland session: X11 through XWayland unless
// the user chose one, or there is no X server to reach. And the time zone:
// one the user chose stays theirs.

#include <gtest/gtest.h>

#include "app/Launch.h"
#include "app/QtPlatform.h"

namespace kirimo::testing {
namespace {

TEST(PlatformChoiceTest, XcbOnlyForAWaylandSessionWithXWaylandAndNoChoiceOfTheUser) {
  struct Case {
    const char *chosen, *waylandDisplay, *sessionType, *display, *expected;
  };
  const Case cases[] = {
      {"", "wayland-0", "wayland", ":0", "xcb"},
      {"", "wayland-0", "", ":1", "xcb"},
      {"", "", "wayland", ":0", "xcb"},
      {"wayland", "wayland-0", "wayland", ":0", ""},  // the user's choice stands
      {"offscreen", "", "", ":0", ""},
      {"", "wayland-0", "wayland", "", ""},  // no XWayland: native
      {"", "", "x11", ":0", ""},             // X11 already
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + "|" + c.waylandDisplay + "|" + c.sessionType + "|" +
                 c.display);
    EXPECT_EQ(PlatformForSession(c.chosen, c.waylandDisplay, c.sessionType, c.display),
              QByteArray(c.expected));
  }
}

// The program pins the C library's zone only where the user set none; a
// zone of the user's own is kept, and the clock reads the time in it.
TEST(PlatformChoiceTest, AZoneTheUserChoseIsKeptAndTheClockReadsIt) {
  const bool wasSet = qEnvironmentVariableIsSet("TZ");
  const QByteArray saved = qgetenv("TZ");
  qputenv("TZ", "Asia/Tokyo");
  PinLocalTimeZone();
  EXPECT_EQ(qgetenv("TZ"), QByteArray("Asia/Tokyo"));
  EXPECT_EQ(SystemClock().Now().offsetFromUtc(), 9 * 3600);
  if (wasSet)
    qputenv("TZ", saved);
  else
    qunsetenv("TZ");
}

}  // namespace
}  // namespace kirimo::testing
