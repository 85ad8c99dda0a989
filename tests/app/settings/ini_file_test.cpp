/*
 * Exercises IniFile end to end. Text goes in through FromBytes or Open and is queried with the
 * Read and Exists calls. It is changed with the Write calls and DeleteKey, and comes back out
 * through ToBytes, Save or UpdateIniFile. The reading tests pin down how names match and which
 * lines count. The writing tests compare whole serialized outputs byte for byte, so they also fix
 * line order, spelling and blank lines. The disk tests run in a fresh temporary folder and check
 * file modes, leftovers and that a failed save leaves the old bytes in place.
 */
#include "app/settings/ini_file.h"

#include "tests/app/support/test_files.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/app/support/case_print.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace velorin::app {
namespace {

using testing::ModeOf;
using testing::ReadBytes;
using testing::WriteBytes;

// UTF-8 byte-order mark; the expected outputs below show ToBytes putting it in front of every
// UTF-8 result.
const QByteArray kBom = "\xEF\xBB\xBF";

// A parse failure is only recorded as a non-fatal expectation, and an empty IniFile is returned so
// the calling test reaches its own checks instead of aborting on value().
IniFile Parsed(const char* text) {
  std::optional<IniFile> ini = IniFile::FromBytes(QByteArray(text));
  EXPECT_TRUE(ini.has_value());
  return ini.value_or(IniFile{});
}

// ---- reading ---------------------------------------------------------------------------------

const char* const kMessy =
    "; a comment\n"
    "Orphan=before any section\n"
    "  [ snmp ]  \r\n"
    "  Host =  10.0.0.1  \r\n"
    "Key=a=b\n"
    "\tEmpty=\n"
    "no equals sign here\n"
    "[SNMP]\n"
    "Host=from a repeated header\n"
    "Late=also under the repeated header\n"
    "[Other]\n"
    "X=1\n";

// Section and key names match without regard to case, and blanks around names and values are
// trimmed. "Key=a=b" splits at the first '=', and an empty value reads as "" rather than the
// default. Lines before any header belong to no section. A second [SNMP] header is not merged into
// the first: its Late is never found and Host still comes from the first block.
TEST(IniFileRead, FollowsTheReadingRules) {
  const IniFile ini = Parsed(kMessy);
  EXPECT_EQ(ini.ReadString(u"SNMP", u"HOST", QStringLiteral("-")), QStringLiteral("10.0.0.1"));
  EXPECT_EQ(ini.ReadString(u"Snmp", u"key", QStringLiteral("-")), QStringLiteral("a=b"));
  EXPECT_EQ(ini.ReadString(u"SNMP", u"Empty", QStringLiteral("default")), QString());
  EXPECT_EQ(ini.ReadString(u"SNMP", u"Missing", QStringLiteral("default")), QStringLiteral("default"));
  EXPECT_FALSE(ini.ValueExists(u"SNMP", u"Late"));
  EXPECT_FALSE(ini.ValueExists(u"SNMP", u"Orphan"));
  EXPECT_EQ(ini.ReadInteger(u"OTHER", u"x", 0), 1);
  EXPECT_TRUE(ini.SectionExists(u"other"));
  EXPECT_FALSE(ini.SectionExists(u"Missing"));
}

// In "ärger" only r, g, e and r fold, so "äRGER" matches but "Ärger" does not.
TEST(IniFileRead, FoldsOnlyAsciiLettersInNames) {
  const IniFile ini = Parsed("[\xC3\xA4rger]\nK\xC3\xA4y=1\n");  // "ärger", "Käy"
  EXPECT_TRUE(ini.SectionExists(u"\u00e4RGER"));
  EXPECT_FALSE(ini.SectionExists(u"\u00c4rger"));  // Ä is not a folded ASCII letter
  EXPECT_EQ(ini.ReadInteger(u"\u00e4rger", u"k\u00e4Y", 0), 1);
}

// A Value of nullopt means the text must be rejected.
struct IntegerCase {
  const char* Text;
  std::optional<std::int32_t> Value;
  friend void PrintTo(const IntegerCase& c, std::ostream* os) { *os << testing::Quoted(c.Text); }
};

class ParseIniIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIniIntegerTest, Reads) { EXPECT_EQ(ParseIniInteger(GetParam().Text), GetParam().Value) << GetParam().Text; }

// Accepted forms are an optional sign with decimal digits (leading zeros allowed) and an unsigned
// 0x/0X hex prefix up to 0x7FFFFFFF. Anything past int32, a signed hex value, empty text, a bare
// prefix, trailing or inner junk, a fraction or a word is rejected. The minimum is spelled
// -2147483647 - 1 because the literal 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIniIntegerTest,
    ::testing::Values(IntegerCase{"1500", 1500}, IntegerCase{"-3", -3}, IntegerCase{"+7", 7}, IntegerCase{"007", 7},
                      IntegerCase{"0x3E8", 1000}, IntegerCase{"0X3e8", 1000}, IntegerCase{"0x7FFFFFFF", 2147483647},
                      IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", -2147483647 - 1},
                      IntegerCase{"2147483648", std::nullopt}, IntegerCase{"0x80000000", std::nullopt},
                      IntegerCase{"99999999999999999999", std::nullopt}, IntegerCase{"abc", std::nullopt},
                      IntegerCase{"", std::nullopt}, IntegerCase{"0x", std::nullopt}, IntegerCase{"-", std::nullopt},
                      IntegerCase{"12a", std::nullopt}, IntegerCase{"1 2", std::nullopt},
                      IntegerCase{"-0x10", std::nullopt}, IntegerCase{"0xG1", std::nullopt},
                      IntegerCase{"1.5", std::nullopt}, IntegerCase{"true", std::nullopt}));

// ReadInteger falls back on text ParseIniInteger rejects, on empty values and on missing keys.
// ReadBool goes through the same integer reading: "true" is no integer and gives the default, 2 is
// true and 0 is false.
TEST(IniFileRead, IntegersAndBooleansFallBackToTheDefault) {
  const IniFile ini = Parsed("[S]\nHex=0x3E8\nWord=abc\nNothing=\nTrue=true\nTwo=2\nZero=0\n");
  EXPECT_EQ(ini.ReadInteger(u"S", u"Hex", 5), 1000);
  EXPECT_EQ(ini.ReadInteger(u"S", u"Word", 5), 5);
  EXPECT_EQ(ini.ReadInteger(u"S", u"Nothing", 5), 5);
  EXPECT_EQ(ini.ReadInteger(u"S", u"Missing", 5), 5);
  EXPECT_FALSE(ini.ReadBool(u"S", u"True", false));
  EXPECT_TRUE(ini.ReadBool(u"S", u"True", true));
  EXPECT_TRUE(ini.ReadBool(u"S", u"Two", false));
  EXPECT_FALSE(ini.ReadBool(u"S", u"Zero", true));
}

// ---- writing ---------------------------------------------------------------------------------

TEST(IniFileWrite, KeepsPlacesAppendsNewKeysAndSectionsAndDropsSkippedLines) {
  // The expected bytes show the rewrite rules. The comment, the orphan line and the whole repeated
  // [SNMP] block are dropped, while the line without '=' stays. The first header and key keep
  // their spelling from the file but lose their blanks and CR. A written value is stored verbatim,
  // blanks included. New keys go to the end of their section and new sections to the end of the
  // file, and every section is followed by one blank line. Bools are written as 1 and 0.
  IniFile ini = Parsed(kMessy);
  ini.WriteString(u"SNMP", u"HOST", QStringLiteral(" new host "));
  ini.WriteInteger(u"snmp", u"NewKey", -12);
  ini.WriteBool(u"Neu", u"Flag", true);
  ini.WriteBool(u"Other", u"Y", false);
  EXPECT_EQ(ini.ToBytes(), kBom +
                               "[snmp]\n"
                               "Host= new host \n"
                               "Key=a=b\n"
                               "Empty=\n"
                               "no equals sign here\n"
                               "NewKey=-12\n"
                               "\n"
                               "[Other]\n"
                               "X=1\n"
                               "Y=0\n"
                               "\n"
                               "[Neu]\n"
                               "Flag=1\n"
                               "\n");
  // What was written with blanks around it reads back trimmed.
  EXPECT_EQ(IniFile::FromBytes(ini.ToBytes())->ReadString(u"SNMP", u"Host", {}), QStringLiteral("new host"));
}

// Each CR and each LF becomes a space, so "\r\n" turns into two spaces. The value stays on one
// line, and reading it back creates no [Hersteller] section.
TEST(IniFileWrite, LineBreaksInAValueCannotStartLinesOrSections) {
  IniFile ini;
  ini.WriteString(u"SNMP", u"Host", QStringLiteral("a\r\n[Hersteller]\nWeb=evil\rX=1"));
  EXPECT_EQ(ini.ToBytes(), kBom + "[SNMP]\nHost=a  [Hersteller] Web=evil X=1\n\n");
  const std::optional<IniFile> again = IniFile::FromBytes(ini.ToBytes());
  ASSERT_TRUE(again.has_value());
  EXPECT_FALSE(again->SectionExists(u"Hersteller"));
  EXPECT_EQ(again->ReadString(u"SNMP", u"Host", {}), QStringLiteral("a  [Hersteller] Web=evil X=1"));
}

// Both spellings of AuthPassword go, since keys match without case. Deleting a missing key or a
// key in a missing section changes nothing.
TEST(IniFileWrite, DeleteKeyRemovesEveryEntryOfTheKey) {
  IniFile ini = Parsed("[SNMPv3]\nAuthPassword=x\nUser=u\nauthpassword=y\n");
  ini.DeleteKey(u"SNMPv3", u"AuthPassword");
  ini.DeleteKey(u"SNMPv3", u"PrivPassword");
  ini.DeleteKey(u"Missing", u"AuthPassword");
  EXPECT_EQ(ini.ToBytes(), kBom + "[SNMPv3]\nUser=u\n\n");
}

// A file read without a mark still reports Utf8 and gains the mark when written.
TEST(IniFileWrite, WritesUtf8BackWithAMarkEvenWhenReadWithout) {
  IniFile ini = Parsed("[A]\nK=\xC3\xBC\n");
  EXPECT_EQ(ini.Encoding(), TIniEncoding::Utf8);
  EXPECT_EQ(ini.ToBytes(), kBom + "[A]\nK=\xC3\xBC\n\n");
}

struct Utf16Case {
  const char* Name;
  QStringConverter::Encoding Encoding;
  friend void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.Name; }
};

class IniFileUtf16 : public ::testing::TestWithParam<Utf16Case> {};

// The input has a mark, CRLF line ends and a character outside the BMP (needing a surrogate pair).
// The output keeps the same byte order and mark, turns CRLF into LF and appends Community at the
// end of [SNMP], before [Hersteller].
TEST_P(IniFileUtf16, RoundTripsInItsOwnEncoding) {
  const QString source = QStringLiteral("[SNMP]\r\nHost=Z\u00fcrich \u65e5\u672c \U0001F600\r\n[Hersteller]\r\nName=M\u00fcller\r\n");
  const QStringConverter::Encoding encoding = GetParam().Encoding;
  QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
  std::optional<IniFile> ini = IniFile::FromBytes(QByteArray(encoder.encode(source)));
  ASSERT_TRUE(ini.has_value());
  EXPECT_EQ(ini->ReadString(u"SNMP", u"Host", {}), QStringLiteral("Z\u00fcrich \u65e5\u672c \U0001F600"));
  ini->WriteString(u"SNMP", u"Community", QStringLiteral("\u00e9t\u00e9"));

  const QByteArray written = ini->ToBytes();
  // The two-byte UTF-16 mark for the byte order under test.
  const QByteArray bom = encoding == QStringConverter::Utf16LE ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
  EXPECT_TRUE(written.startsWith(bom));
  // Decoding starts after the mark, so the compared text holds only content, and hasError catches
  // any malformed pair.
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  const QString text = decoder.decode(written.mid(2));
  EXPECT_FALSE(decoder.hasError());
  EXPECT_EQ(text, QStringLiteral("[SNMP]\nHost=Z\u00fcrich \u65e5\u672c \U0001F600\nCommunity=\u00e9t\u00e9\n\n"
                                 "[Hersteller]\nName=M\u00fcller\n\n"));
}

INSTANTIATE_TEST_SUITE_P(Encodings, IniFileUtf16,
                         ::testing::Values(Utf16Case{"UTF-16LE", QStringConverter::Utf16LE},
                                           Utf16Case{"UTF-16BE", QStringConverter::Utf16BE}));

// ---- files -----------------------------------------------------------------------------------

class IniFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name = QStringLiteral("Velorin.ini")) const { return dir_.filePath(name); }
  // Hidden entries are listed too, so a leftover dot-file from a save would show up in the
  // comparisons.
  QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

  QTemporaryDir dir_;
};

// Open on a missing path gives an empty IniFile and writes nothing.
TEST_F(IniFileOnDisk, AMissingFileOpensEmptyAndIsNotCreated) {
  std::optional<IniFile> ini = IniFile::Open(Path());
  ASSERT_TRUE(ini.has_value());
  EXPECT_FALSE(ini->SectionExists(u"SNMP"));
  EXPECT_TRUE(Entries().isEmpty());
}

// A folder at the path and bytes that are not valid UTF-8 (an overlong sequence) both make Open
// return nullopt.
TEST_F(IniFileOnDisk, AFileThatCannotBeReadOrDecodedDoesNotOpen) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.ini")));
  EXPECT_FALSE(IniFile::Open(Path(QStringLiteral("folder.ini"))).has_value());
  ASSERT_TRUE(WriteBytes(Path(), "[SNMP]\nHost=\xC0\xAF\n"));
  EXPECT_FALSE(IniFile::Open(Path()).has_value());
}

// The file starts as 0644, yet Save leaves it at 0600, and a file Save creates is 0600 too.
TEST_F(IniFileOnDisk, SaveWritesTheFileForItsOwnerOnly) {
  ASSERT_TRUE(WriteBytes(Path(), "[A]\nK=1\n"));
  ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0644), 0);
  IniFile ini = *IniFile::Open(Path());
  ini.WriteString(u"A", u"K", QStringLiteral("2"));
  ASSERT_TRUE(ini.Save(Path()));
  EXPECT_EQ(ModeOf(Path()), 0600);
  EXPECT_EQ(ReadBytes(Path()), kBom + "[A]\nK=2\n\n");

  ASSERT_TRUE(IniFile().Save(Path(QStringLiteral("new.ini"))));
  EXPECT_EQ(ModeOf(Path(QStringLiteral("new.ini"))), 0600);
}

// UpdateIniFile must fail before calling the edit function when the file does not decode, and must
// leave the Latin-1 bytes untouched.
TEST_F(IniFileOnDisk, ABrokenFileIsNeverOverwritten) {
  const QByteArray broken = "[Hersteller]\nName=M\xFCller\n[SNMP]\nHost=x\n";  // Latin-1, not UTF-8
  ASSERT_TRUE(WriteBytes(Path(), broken));
  bool changed = false;
  EXPECT_FALSE(UpdateIniFile(Path(), [&](IniFile& ini) {
    changed = true;
    ini.WriteString(u"SNMP", u"Host", QStringLiteral("y"));
  }));
  EXPECT_FALSE(changed);
  EXPECT_EQ(ReadBytes(Path()), broken);
}

TEST_F(IniFileOnDisk, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const QByteArray old = kBom + "[Hersteller]\nName=Maker\n\n[SNMP]\nHost=a\n\n";
  ASSERT_TRUE(WriteBytes(Path(), old));
  IniFile ini = *IniFile::Open(Path());
  // 200000 characters push the output well past the 4096-byte size limit set below.
  ini.WriteString(u"SNMP", u"Host", QString(200000, u'x'));

  // A file size limit makes the write fail part-way, even for root.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, going over the limit makes the write return an error instead of ending
  // the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved_ok = ini.Save(Path());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(ReadBytes(Path()), old);
  // Only the original file remains, so the failed save removed whatever it had started writing.
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Velorin.ini")});
}

TEST_F(IniFileOnDisk, ASaveIntoAFolderThatCannotBeWrittenFailsAndKeepsTheFile) {
  const QByteArray old = kBom + "[SNMP]\nHost=a\n\n";
  ASSERT_TRUE(WriteBytes(Path(), old));
  // Mode 0500 takes away write permission on the folder; the access check below finds out whether
  // this process ignores that.
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0500), 0);
  const bool writable = ::access(QFile::encodeName(dir_.path()).constData(), W_OK) == 0;
  if (writable) {
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
    GTEST_SKIP() << "running with root rights: folder permissions do not stop writes here";
  }
  const bool ok = UpdateIniFile(Path(), [](IniFile& ini) { ini.WriteString(u"SNMP", u"Host", QStringLiteral("b")); });
  ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadBytes(Path()), old);
}

// The parent of the target path is a regular file. Save and UpdateIniFile both fail, even with an
// edit that does nothing, and the blocking file keeps its byte.
TEST_F(IniFileOnDisk, SaveFailsWhereTheFolderIsAFile) {
  ASSERT_TRUE(WriteBytes(Path(QStringLiteral("blocker")), "x"));
  EXPECT_FALSE(IniFile().Save(Path(QStringLiteral("blocker/Velorin.ini"))));
  EXPECT_FALSE(UpdateIniFile(Path(QStringLiteral("blocker/Velorin.ini")), [](IniFile&) {}));
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("blocker"))), QByteArray("x"));
}

}  // namespace
}  // namespace velorin::app
