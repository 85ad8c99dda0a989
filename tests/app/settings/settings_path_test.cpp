/*
 * Tests how the settings path is built. CombinePath joins parts, HomePath finds the home folder,
 * and SettingsFolder and GetIniFileName choose and create the Velorin folder. ForceDirectories
 * makes folders and FileExists tests for a file. EnvGuard sets or unsets one environment variable
 * for its scope, so each case controls HOME and XDG_CONFIG_HOME, and a temporary folder stands in
 * as home.
 */
#include "app/settings/settings_path.h"

#include "app/settings/ini_file.h"
#include "tests/app/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/app/support/case_print.h"

#include <pwd.h>
#include <unistd.h>

namespace velorin::app {
namespace {

using testing::EnvGuard;
using testing::ModeOf;
using testing::WriteBytes;

struct CombineCase {
  const char* First;
  const char* Second;
  const char* Joined;
  friend void PrintTo(const CombineCase& c, std::ostream* os) {
    *os << testing::Quoted(c.First) << " + " << testing::Quoted(c.Second);
  }
};

class CombinePathTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombinePathTest, Joins) {
  EXPECT_EQ(CombinePath(QString::fromUtf8(GetParam().First), QString::fromUtf8(GetParam().Second)),
            QString::fromUtf8(GetParam().Joined));
}

// A trailing slash is not doubled, an empty first part yields the second, and an absolute second
// part replaces the first.
INSTANTIATE_TEST_SUITE_P(Paths, CombinePathTest,
                         ::testing::Values(CombineCase{"/home/a", "b", "/home/a/b"},
                                           CombineCase{"/home/a/", "b", "/home/a/b"},
                                           CombineCase{"", "b", "b"}, CombineCase{"/home/a", "/etc/x", "/etc/x"},
                                           CombineCase{"/", "Velorin.ini", "/Velorin.ini"}));

// The home folder from the password database entry of the running user, or empty when there is
// none.
QString AccountHomeForTest() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry ? QFile::decodeName(entry->pw_dir) : QString();
}

TEST(HomePath, TakesHomeFromTheEnvironment) {
  EnvGuard home("HOME", "/some/where");
  EXPECT_EQ(HomePath(), QStringLiteral("/some/where"));
}

// Both an empty and an unset HOME fall back to the account entry.
TEST(HomePath, FallsBackToTheAccountEntryWhenHomeIsEmptyOrUnset) {
  const QString account = AccountHomeForTest();
  ASSERT_FALSE(account.isEmpty());
  {
    EnvGuard home("HOME", "");
    EXPECT_EQ(HomePath(), account);
  }
  {
    EnvGuard home("HOME", std::nullopt);
    EXPECT_EQ(HomePath(), account);
  }
}

class SettingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Home() const { return dir_.path(); }

  QTemporaryDir dir_;
};

#ifndef __APPLE__
// With XDG_CONFIG_HOME unset the path is HOME/.config/Velorin/Velorin.ini. Both folders are
// created with mode 0700, but GetIniFileName does not create the file.
TEST_F(SettingsFolderTest, LivesInTheConfigFolderAndIsCreatedForTheOwnerOnly) {
  EnvGuard home("HOME", Home().toStdString());
  EnvGuard xdg("XDG_CONFIG_HOME", std::nullopt);
  const QString expected = Home() + QStringLiteral("/.config/Velorin/Velorin.ini");
  EXPECT_EQ(GetIniFileName(), expected);
  EXPECT_EQ(ModeOf(Home() + QStringLiteral("/.config")), 0700);
  EXPECT_EQ(ModeOf(Home() + QStringLiteral("/.config/Velorin")), 0700);
  EXPECT_FALSE(QFile::exists(expected)) << "only the folder is made";
}

// Only an absolute XDG_CONFIG_HOME is used; a relative or empty one falls back to HOME/.config.
TEST_F(SettingsFolderTest, FollowsAnAbsoluteXdgConfigHomeOnly) {
  EnvGuard home("HOME", Home().toStdString());
  {
    EnvGuard xdg("XDG_CONFIG_HOME", (Home() + QStringLiteral("/xdg")).toStdString());
    EXPECT_EQ(GetIniFileName(), Home() + QStringLiteral("/xdg/Velorin/Velorin.ini"));
    EXPECT_EQ(ModeOf(Home() + QStringLiteral("/xdg/Velorin")), 0700);
  }
  {
    EnvGuard xdg("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(SettingsFolder(), Home() + QStringLiteral("/.config/Velorin"));
  }
  {
    EnvGuard xdg("XDG_CONFIG_HOME", "");
    EXPECT_EQ(SettingsFolder(), Home() + QStringLiteral("/.config/Velorin"));
  }
}
#endif

// ForceDirectories succeeds on an existing folder and leaves its 0755 mode alone.
TEST_F(SettingsFolderTest, AnExistingFolderKeepsItsPermissions) {
  const QString folder = Home() + QStringLiteral("/existing");
  ASSERT_TRUE(QDir().mkdir(folder));
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
  EXPECT_TRUE(ForceDirectories(folder));
  EXPECT_EQ(ModeOf(folder), 0755);
}

// A regular file at .config makes ForceDirectories fail. GetIniFileName still returns a path, and
// neither FileExists nor UpdateIniFile succeeds on it.
TEST_F(SettingsFolderTest, AFileInTheWayGivesAPathThatCannotBeWritten) {
  EnvGuard home("HOME", Home().toStdString());
  EnvGuard xdg("XDG_CONFIG_HOME", std::nullopt);
  ASSERT_TRUE(WriteBytes(Home() + QStringLiteral("/.config"), "not a folder"));
  EXPECT_FALSE(ForceDirectories(SettingsFolder()));
  const QString path = GetIniFileName();  // the failure is not looked at here
  EXPECT_TRUE(path.endsWith(QStringLiteral("/Velorin/Velorin.ini")));
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(UpdateIniFile(path, [](IniFile& ini) { ini.WriteString(u"SNMP", u"Host", QStringLiteral("x")); }));
}

// FileExists follows links and is true only for a regular file, so a link to a file counts, while
// a dangling link, a folder or a missing path do not.
TEST_F(SettingsFolderTest, FileExistsMeansAFileThroughLinks) {
  const QString file = Home() + QStringLiteral("/f.ini");
  ASSERT_TRUE(WriteBytes(file, "x"));
  ASSERT_TRUE(QFile::link(file, Home() + QStringLiteral("/link.ini")));
  ASSERT_TRUE(QFile::link(Home() + QStringLiteral("/gone"), Home() + QStringLiteral("/dangling.ini")));
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(FileExists(Home() + QStringLiteral("/link.ini")));
  EXPECT_FALSE(FileExists(Home() + QStringLiteral("/dangling.ini")));
  EXPECT_FALSE(FileExists(Home()));
  EXPECT_FALSE(FileExists(Home() + QStringLiteral("/missing.ini")));
}

}  // namespace
}  // namespace velorin::app
