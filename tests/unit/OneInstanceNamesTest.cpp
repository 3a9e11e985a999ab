/*
 * Checks the names built from a title and an identifier: first a common stem, then a guard name
 * and a mutex name that each add a suffix to it. The stem returned by the first call is passed on
 * to the other two, so a wrong stem fails all three expectations.
 */
#include <gtest/gtest.h>

#include "components/OneInstanceNames.h"

namespace {

struct NameCase {
  const char* title;
  const char* identifier;
  const char* stem;
  const char* guard;
  const char* mutex;
};

// Both parts are converted, one slash for each backslash, and joined with nothing between them. In
// a Windows mutex name a backslash may only follow a namespace prefix such as "Global\", so
// "Global/Dabrelle" is an ordinary name.
TEST(OneInstanceNames, TitleThenIdentifierWithBackslashesTurnedToSlashes) {
  const NameCase cases[] = {
      {"Dabrelle", "dabrelle", "Dabrelledabrelle.OneInstance.",
       "Dabrelledabrelle.OneInstance.CriticalSection", "Dabrelledabrelle.OneInstance.Default"},
      {"A\\B", "dabrelle", "A/Bdabrelle.OneInstance.", "A/Bdabrelle.OneInstance.CriticalSection",
       "A/Bdabrelle.OneInstance.Default"},
      {"Dabrelle", "da\\brelle", "Dabrelleda/brelle.OneInstance.",
       "Dabrelleda/brelle.OneInstance.CriticalSection", "Dabrelleda/brelle.OneInstance.Default"},
      {"Global\\Dabrelle", "dabrelle", "Global/Dabrelledabrelle.OneInstance.",
       "Global/Dabrelledabrelle.OneInstance.CriticalSection",
       "Global/Dabrelledabrelle.OneInstance.Default"},
      {"\\\\", "\\", "///.OneInstance.", "///.OneInstance.CriticalSection",
       "///.OneInstance.Default"},
      {"", "", ".OneInstance.", ".OneInstance.CriticalSection", ".OneInstance.Default"},
      // Forward slashes and other characters are kept as they are.
      {"a/b c", "ID", "a/b cID.OneInstance.", "a/b cID.OneInstance.CriticalSection",
       "a/b cID.OneInstance.Default"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string stem = OneInstanceStem(c.title, c.identifier);
    EXPECT_EQ(stem, c.stem);
    EXPECT_EQ(OneInstanceGuardName(stem), c.guard);
    EXPECT_EQ(OneInstanceMutexName(stem), c.mutex);
  }
}

}  // namespace
