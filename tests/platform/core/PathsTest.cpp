/*
 * Sets a program identity and environment variables for the length of a test and checks which
 * folders the path functions derive from them. Both are process-wide, so scoped helpers put them
 * in place and destructors restore them, even when a check fails.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Paths.h"
#include "support/ScopedAppIdentity.h"
#include "support/TempDir.h"

namespace platform {
namespace {

using testing_support::ScopedAppIdentity;
using testing_support::TempDir;

// An environment variable set (or removed) for the test, restored after.
class ScopedEnv {
 public:
  // Keeps the name as a bare pointer, so the name must outlive the object, as a literal does. The
  // old value is copied, because setenv may invalidate what getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    Set(value);
  }
  // An empty saved_ means the variable did not exist before, so it is removed rather than set to
  // an empty text.
  ~ScopedEnv() { Set(saved_ ? saved_->c_str() : nullptr); }
  void Set(const char* value) {
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(Paths, TheProgramsIdentityNamesItsFoldersAndItsDataVariable) {
  TempDir home;
  ScopedEnv xdg("XDG_DATA_HOME", home.path().c_str());
  ScopedEnv data("PATHS_TEST_DATA", nullptr);
  ScopedAppIdentity as({"Paths Test", "paths-test", "PATHS_TEST_DATA", "2.3.4", home.File("built-in")});

  EXPECT_EQ(Paths::UserDataDir(), home.File("paths-test"));
  EXPECT_TRUE(std::filesystem::is_directory(home.File("paths-test")));
  EXPECT_EQ(Paths::DefaultProfilePath(), home.File("paths-test/profile.db"));
  EXPECT_EQ(Application::version(), "2.3.4");

  // No data folder beside or above the test program: the build's own one.
  EXPECT_EQ(Paths::DataDir(), home.File("built-in"));
  // Wins over the built-in folder although DataDir has already answered once, so the variable must
  // be read again on each call.
  data.Set("/somewhere/else");
  EXPECT_EQ(Paths::DataDir(), "/somewhere/else");
  EXPECT_EQ(Paths::DataFile("settings.json"), "/somewhere/else/settings.json");
}

TEST(Paths, AskingForAFolderBeforeTheIdentityIsSetIsAnError) {
  ScopedAppIdentity nobody({});
  EXPECT_THROW(Paths::UserDataDir(), std::logic_error);
  EXPECT_THROW(Paths::DataDir(), std::logic_error);
}

}  // namespace
}  // namespace platform
