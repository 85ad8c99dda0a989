/*
 * Checks TAppOptions, the program options record, with its defaults, Validate clamping each number
 * to its range, Load reading an IniFile and Save writing one. It also checks the file helpers
 * LoadOptionsFromFile and UpdateIniFile on real files in a temporary directory. Load clamps what
 * it reads as Validate does, while Save writes values unclamped. Save followed by Load returns the
 * same record for every skin and separator. The file tests compare exact bytes, which show that an
 * update keeps foreign sections and keys in their order and drops comment lines.
 */
#include "app/settings/app_options.h"

#include "app/settings/ini_file.h"
#include "app/settings/secure_store.h"
#include "app/settings/settings_keys.h"
#include "tests/app/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/app/support/case_print.h"

#include <functional>

namespace velorin::app {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// Parses the text and loads it into a record. A parse failure fails the test and loads from an
// empty IniFile instead.
TAppOptions LoadFrom(const char* text) {
  const std::optional<IniFile> ini = IniFile::FromBytes(QByteArray(text));
  EXPECT_TRUE(ini.has_value());
  TAppOptions options;
  options.TimeoutMs = -1;  // Load must replace the whole record
  options.Load(ini.value_or(IniFile{}));
  return options;
}

TEST(TAppOptions, DefaultsAreTheDocumentedOnes) {
  const TAppOptions d = TAppOptions::Defaults();
  EXPECT_EQ(d.TimeoutMs, 1500);
  EXPECT_EQ(d.Retries, 1);
  EXPECT_EQ(d.MaxRepetitions, 25);
  EXPECT_EQ(d.HistorySize, 3600);
  EXPECT_EQ(d.WarnPct, 50);
  EXPECT_EQ(d.AlarmPct, 80);
  EXPECT_FALSE(d.AutoStart);
  EXPECT_EQ(d.CsvSeparator, TCsvSeparator::csvSemicolon);
  EXPECT_EQ(d.Skin, TAppSkin::skDark);
}

// Set is applied both to the record under test and to the expected one. Expect then changes only
// the expected record to what Validate should produce.
struct ValidateCase {
  const char* What;
  std::function<void(TAppOptions&)> Set;
  std::function<void(TAppOptions&)> Expect;
  // Gives gtest the case description for its parameter names and failure output.
  friend void PrintTo(const ValidateCase& c, std::ostream* os) { *os << c.What; }
};

class Validate : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(Validate, LimitsToTheRange) {
  TAppOptions options, expected;
  GetParam().Set(options);
  GetParam().Set(expected);
  GetParam().Expect(expected);
  // Only the record under test is validated, so a field that Validate should leave alone must
  // already match.
  options.Validate();
  EXPECT_EQ(options, expected) << GetParam().What;
}

// Ranges shown here: timeout 200 to 30000, retries 0 to 5, bulk 5 to 100, history 60 to 86400,
// warn 1 to 100, and alarm from warn to 100.
INSTANTIATE_TEST_SUITE_P(
    Fields, Validate,
    ::testing::Values(
        ValidateCase{"timeout low", [](auto& o) { o.TimeoutMs = 199; }, [](auto& o) { o.TimeoutMs = 200; }},
        ValidateCase{"timeout high", [](auto& o) { o.TimeoutMs = 30001; }, [](auto& o) { o.TimeoutMs = 30000; }},
        ValidateCase{"retries", [](auto& o) { o.Retries = -1; }, [](auto& o) { o.Retries = 0; }},
        ValidateCase{"retries high", [](auto& o) { o.Retries = 6; }, [](auto& o) { o.Retries = 5; }},
        ValidateCase{"bulk", [](auto& o) { o.MaxRepetitions = 4; }, [](auto& o) { o.MaxRepetitions = 5; }},
        ValidateCase{"bulk high", [](auto& o) { o.MaxRepetitions = 101; }, [](auto& o) { o.MaxRepetitions = 100; }},
        ValidateCase{"history", [](auto& o) { o.HistorySize = 59; }, [](auto& o) { o.HistorySize = 60; }},
        ValidateCase{"history high", [](auto& o) { o.HistorySize = 86401; }, [](auto& o) { o.HistorySize = 86400; }},
        ValidateCase{"warn", [](auto& o) { o.WarnPct = 0; }, [](auto& o) { o.WarnPct = 1; }},
        ValidateCase{"warn high drags alarm up",
                     [](auto& o) {
                       // Warn 120 is first cut to 100, and only then is alarm 90 raised to that
                       // warn, giving 100 and 100.
                       o.WarnPct = 120;
                       o.AlarmPct = 90;
                     },
                     [](auto& o) {
                       o.WarnPct = 100;
                       o.AlarmPct = 100;
                     }},
        ValidateCase{"alarm below warn", [](auto& o) { o.AlarmPct = 30; }, [](auto& o) { o.AlarmPct = 50; }},
        ValidateCase{"alarm high", [](auto& o) { o.AlarmPct = 101; }, [](auto& o) { o.AlarmPct = 100; }},
        ValidateCase{"limits inclusive",
                     [](auto& o) {
                       // Values exactly on the range limits stay as they are.
                       o.TimeoutMs = 200;
                       o.Retries = 5;
                       o.WarnPct = 100;
                       o.AlarmPct = 100;
                     },
                     [](auto&) {}},
        ValidateCase{"other fields untouched",
                     [](auto& o) {
                       // Validate leaves the non-numeric fields as set.
                       o.AutoStart = true;
                       o.CsvSeparator = TCsvSeparator::csvTab;
                       o.Skin = TAppSkin::skDarkOrange;
                     },
                     [](auto&) {}}));

TEST(TAppOptionsLoad, LimitsWhatItReads) {
  TAppOptions expected;
  expected.WarnPct = 60;
  expected.AlarmPct = 60;
  // Keys are read whatever their order in the file: alarm 30 is raised to the warn of 60 that
  // follows it.
  EXPECT_EQ(LoadFrom("[Optionen]\nRotAbProzent=30\nGelbAbProzent=60\n"), expected);

  // Keys missing from the file keep their defaults, as the alarm and retries checks below show.
  const TAppOptions o = LoadFrom("[Optionen]\nGelbAbProzent=0\nTimeoutMs=50\nVerlaufMesspunkte=100000\n");
  EXPECT_EQ(o.WarnPct, 1);
  EXPECT_EQ(o.TimeoutMs, 200);
  EXPECT_EQ(o.HistorySize, 86400);
  EXPECT_EQ(o.AlarmPct, 80);
  EXPECT_EQ(o.Retries, 1);
}

struct LoadCase {
  const char* Text;
  std::function<void(TAppOptions&)> Expect;
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << testing::Quoted(c.Text); }
};

class LoadValue : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadValue, ReadsLikeTheFileRulesSay) {
  TAppOptions expected;
  GetParam().Expect(expected);
  EXPECT_EQ(LoadFrom(GetParam().Text), expected) << GetParam().Text;
}

// An unparsable or empty value keeps the default, while "0x3E8" reads as 1000. Section and key
// names ignore case. AutoStart accepts a number, where any non-zero value means true, but not the
// word "true". Separator and skin values ignore case and surrounding spaces. An unknown or empty
// skin value gives the light skin, not the dark default.
INSTANTIATE_TEST_SUITE_P(
    Values, LoadValue,
    ::testing::Values(
        LoadCase{"", [](auto&) {}},
        LoadCase{"[Optionen]\nTimeoutMs=abc\n", [](auto&) {}},
        LoadCase{"[Optionen]\nTimeoutMs=\n", [](auto&) {}},
        LoadCase{"[Optionen]\nTimeoutMs=0x3E8\n", [](auto& o) { o.TimeoutMs = 1000; }},
        LoadCase{"[optionen]\nwiederholungen=3\nBULKMAXEINTRAEGE=50\n",
                 [](auto& o) {
                   o.Retries = 3;
                   o.MaxRepetitions = 50;
                 }},
        LoadCase{"[Optionen]\nAutoStart=true\n", [](auto&) {}},
        LoadCase{"[Optionen]\nAutoStart=2\n", [](auto& o) { o.AutoStart = true; }},
        LoadCase{"[Optionen]\nCsvTrennzeichen=komma\n", [](auto& o) { o.CsvSeparator = TCsvSeparator::csvComma; }},
        LoadCase{"[Optionen]\nCsvTrennzeichen=Tab\n", [](auto&) {}},
        LoadCase{"[Optionen]\nCsvTrennzeichen=  Tabulator  \n", [](auto& o) { o.CsvSeparator = TCsvSeparator::csvTab; }},
        LoadCase{"[Darstellung]\nSkin=dunkel-orange\n", [](auto& o) { o.Skin = TAppSkin::skDarkOrange; }},
        LoadCase{"[Darstellung]\nSkin=HELL\n", [](auto& o) { o.Skin = TAppSkin::skLight; }},
        LoadCase{"[Darstellung]\nSkin=Dunkel Blau\n", [](auto& o) { o.Skin = TAppSkin::skLight; }},
        LoadCase{"[Darstellung]\nSkin=\n", [](auto& o) { o.Skin = TAppSkin::skLight; }},
        // The options' keys belong to their sections only.
        LoadCase{"[SNMP]\nTimeoutMs=5000\nSkin=Hell\n", [](auto&) {}}));

// Round trip over all 4 skins and 3 separators, with every numeric field inside its range.
TEST(TAppOptionsSave, WritesTheRecordUnlimitedAndLoadReadsItBack) {
  for (const TAppSkin skin : {TAppSkin::skLight, TAppSkin::skDark, TAppSkin::skDarkBlue, TAppSkin::skDarkOrange}) {
    for (const TCsvSeparator csv : {TCsvSeparator::csvSemicolon, TCsvSeparator::csvComma, TCsvSeparator::csvTab}) {
      TAppOptions options;
      options.TimeoutMs = 2500;
      options.Retries = 4;
      options.MaxRepetitions = 60;
      options.HistorySize = 7200;
      options.WarnPct = 70;
      options.AlarmPct = 90;
      options.AutoStart = true;
      options.CsvSeparator = csv;
      options.Skin = skin;
      IniFile ini;
      options.Save(ini);
      TAppOptions back;
      back.Load(*IniFile::FromBytes(ini.ToBytes()));
      EXPECT_EQ(back, options);
    }
  }
  // Save writes the value as it stands; 5 is below the timeout minimum but is not clamped.
  TAppOptions wild;
  wild.TimeoutMs = 5;
  IniFile ini;
  wild.Save(ini);
  EXPECT_EQ(ini.ReadString(u"Optionen", u"TimeoutMs", {}), QStringLiteral("5"));
}

TEST(TAppOptions, CsvSeparatorChar) {
  TAppOptions o;
  EXPECT_EQ(o.CsvSeparatorChar(), QChar(u';'));
  o.CsvSeparator = TCsvSeparator::csvComma;
  EXPECT_EQ(o.CsvSeparatorChar(), QChar(u','));
  o.CsvSeparator = TCsvSeparator::csvTab;
  EXPECT_EQ(o.CsvSeparatorChar(), QChar(u'\t'));
  // A separator value outside the enum falls back to the semicolon.
  o.CsvSeparator = static_cast<TCsvSeparator>(7);
  EXPECT_EQ(o.CsvSeparatorChar(), QChar(u';'));
}

// The way the main window saves: every connection key, then the options, into the file it read.
void WriteFreshWindowState(IniFile& ini) {
  using namespace ini;
  ini.WriteString(kSectionSnmp, kHost, QString());
  ini.WriteString(kSectionSnmp, kCommunity, QString());
  ini.WriteInteger(kSectionSnmp, kVersion, kDefaultVersion);
  ini.WriteString(kSectionSnmpV3, kUser, QString());
  ini.WriteInteger(kSectionSnmpV3, kAuthProtocol, kDefaultAuthProtocol);
  ini.WriteInteger(kSectionSnmpV3, kPrivProtocol, kDefaultPrivProtocol);
  ini.WriteString(kSectionSnmpV3, kContext, QString());
  // The expected files hold SavePasswords=0, so these byte comparisons need IsAvailable to return
  // false here.
  ini.WriteBool(kSectionSnmpV3, kSavePasswords, secure_store::IsAvailable());
  // Deleting both password keys removes any stored passwords from the file, as the expected output
  // below shows.
  ini.DeleteKey(kSectionSnmpV3, kAuthPassword);
  ini.DeleteKey(kSectionSnmpV3, kPrivPassword);
  ini.WriteInteger(kSectionSnmp, kPort, kDefaultPort);
  ini.WriteInteger(kSectionSnmp, kInterval, kDefaultInterval);
  ini.WriteBool(kSectionView, kOnlyUp, false);
  ini.WriteBool(kSectionView, kScaleSpeed, false);
  // Options are written last, so their sections come after the connection and view keys in a fresh
  // file.
  TAppOptions::Defaults().Save(ini);
}

class SettingsFile : public ::testing::Test {
 protected:
  // The directory and its contents are removed when the fixture is destroyed.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path() const { return dir_.filePath(QStringLiteral("Velorin.ini")); }
  QTemporaryDir dir_;
};

// The golden file holds the exact layout, and a second update with the same state must give the
// same bytes.
TEST_F(SettingsFile, AFreshFileMatchesTheDocumentedLayoutByteForByte) {
  ASSERT_TRUE(UpdateIniFile(Path(), WriteFreshWindowState));
  const QByteArray golden = ReadBytes(QStringLiteral(VELORIN_APP_TEST_DATA "/fresh_settings.ini"));
  ASSERT_FALSE(golden.isEmpty());
  EXPECT_EQ(ReadBytes(Path()), golden);
  // Saving the same state again changes nothing.
  ASSERT_TRUE(UpdateIniFile(Path(), WriteFreshWindowState));
  EXPECT_EQ(ReadBytes(Path()), golden);
}

TEST_F(SettingsFile, ASaveKeepsTheMakerAndEverythingItDoesNotWriteInPlace) {
  ASSERT_TRUE(WriteBytes(Path(),
                         "[Hersteller]\n"
                         "Web=https://example.invalid\n"
                         "Anschrift=Weg 1|12345 Ort\n"
                         "; a comment goes\n"
                         "[SNMP]\n"
                         "Host=old\n"
                         "Eigenes=bleibt\n"
                         "[Fremd]\n"
                         "A=1\n"
                         "[SNMPv3]\n"
                         "SavePasswords=1\n"
                         "AuthPassword=c2VjcmV0\n"
                         "PrivPassword=c2VjcmV0\n"
                         "[Optionen]\n"
                         "Unbekannt=7\n"
                         "TimeoutMs=900\n"));
  // Load reads 900 from the file; the update below then writes the default 1500 over it.
  TAppOptions options = LoadOptionsFromFile(Path());
  EXPECT_EQ(options.TimeoutMs, 900);
  ASSERT_TRUE(UpdateIniFile(Path(), WriteFreshWindowState));
  // Existing keys keep their place and get new values. New keys are added at the end of their
  // section, new sections at the end of the file, and a blank line follows each section. The file
  // starts with a UTF-8 byte order mark, and the comment line is gone.
  EXPECT_EQ(ReadBytes(Path()),
            "\xEF\xBB\xBF"
            "[Hersteller]\nWeb=https://example.invalid\nAnschrift=Weg 1|12345 Ort\n\n"
            "[SNMP]\nHost=\nEigenes=bleibt\nCommunity=\nVersion=1\nPort=161\nInterval=2\n\n"
            "[Fremd]\nA=1\n\n"
            "[SNMPv3]\nSavePasswords=0\nUser=\nAuthProtocol=2\nPrivProtocol=2\nContext=\n\n"
            "[Optionen]\nUnbekannt=7\nTimeoutMs=1500\nWiederholungen=1\nBulkMaxEintraege=25\n"
            "VerlaufMesspunkte=3600\nGelbAbProzent=50\nRotAbProzent=80\nAutoStart=0\nCsvTrennzeichen=Semikolon\n\n"
            "[View]\nOnlyUp=0\nScaleSpeed=0\n\n"
            "[Darstellung]\nSkin=Dunkel\n\n");
}

// A missing file, a file with a value that is not valid UTF-8, and a directory all give the
// defaults. The update refuses the unreadable file and leaves its bytes untouched.
TEST_F(SettingsFile, OptionsFallBackToTheDefaultsWhenTheFileCannotBeUsed) {
  EXPECT_EQ(LoadOptionsFromFile(Path()), TAppOptions::Defaults());  // missing

  const QByteArray broken = "[Optionen]\nTimeoutMs=900\nName=\xE4\n";
  ASSERT_TRUE(WriteBytes(Path(), broken));
  EXPECT_EQ(LoadOptionsFromFile(Path()), TAppOptions::Defaults());
  EXPECT_FALSE(UpdateIniFile(Path(), WriteFreshWindowState));
  EXPECT_EQ(ReadBytes(Path()), broken);

  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("dir.ini")));
  EXPECT_EQ(LoadOptionsFromFile(dir_.filePath(QStringLiteral("dir.ini"))), TAppOptions::Defaults());
}

}  // namespace
}  // namespace velorin::app
