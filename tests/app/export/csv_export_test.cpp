/*
 * Tests the CSV export. It checks the exact bytes WriteCsv produces for several separators and
 * locale settings, field quoting by CsvQuote, the suggested file name, and how SaveCsvFile
 * replaces, keeps or writes a file on disk. The golden tests write into an in-memory QBuffer, and
 * the file tests compare each saved file with that same buffer output. Failures are provoked with
 * POSIX means: a file size limit, a missing folder, a full device, and a child process running as
 * another account. Those tests skip where the system lacks what they need.
 */
#include "app/export/csv_export.h"

#include "tests/app/support/case_print.h"
#include "tests/app/support/full_device.h"
#include "tests/app/support/grid_test_ports.h"
#include "tests/app/support/test_files.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace velorin::app {
namespace {

using testing::FillHistory;
using testing::MakePorts;
using testing::PortSpec;
using testing::Quoted;

// A wall-clock time given in local time, so the expected texts hold in any time zone.
monitor::WallClockTime LocalTime(int year, int month, int day, int hour, int minute, int second) {
  // mktime reads the fields as local time, and tm_isdst = -1 lets it decide daylight saving
  // itself.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Returns the raw bytes, byte-order mark included.
std::string WriteToBuffer(TPortSpan ports, const TCsvFormat& format) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  WriteCsv(buffer, ports, format);
  return buffer.data().toStdString();
}

// Three ports in list order (not index order): one with a speed and two samples, one without a
// speed, one without samples.
testing::TPortList SamplePorts() {
  // The quotes, semicolon and comma in the first Alias exercise quoting. For the ports with an
  // empty Name, the Name column falls back to Descr, as the "lo" in the golden rows shows. The
  // third port has a speed but no samples, so it writes no row.
  testing::TPortList ports = MakePorts({
      {.IfIndex = 7, .Name = "Gi0/1", .Descr = "GigabitEthernet0/1", .Alias = "Uplink \"core\"; a,b",
       .Ips = {"10.0.0.1", "fe80::1"}, .OperStatus = 1, .SpeedBps = 10'000'000},
      {.IfIndex = 2, .Name = "", .Descr = "lo", .Alias = "", .Ips = {}, .OperStatus = 1, .SpeedBps = 0},
      {.IfIndex = 11, .Name = "", .Descr = "eth9", .Alias = "", .Ips = {}, .OperStatus = 2, .SpeedBps = 100},
  });
  const monitor::WallClockTime t0 = LocalTime(2024, 3, 5, 7, 8, 9);
  // In: 1,250,000 / 10,000,000 = 12.5 %, written 12,50. Out: 10,416,700 gives 104.167 %, written
  // 104,17 and not capped at 100.
  ports[0]->History.Append({t0, 1'250'000, 10'416'700}, 100);                                   // 12.5 %, 104.167 %
  // The fractional rate is written rounded, as 1234568, and its 12.345675 % as 12,35.
  ports[0]->History.Append({t0 + std::chrono::seconds(1), 1'234'567.5, 0}, 100);                // 12.345675 %
  // 61.9 s after t0 is 07:09:10.9, written as 07:09:10, so fractions of a second are dropped.
  // Rates 0.4 and 2.5 become 0 and 3, and the percentages stay empty because the port has no
  // speed.
  ports[1]->History.Append({t0 + std::chrono::milliseconds(61'900), 0.4, 2.5}, 100);           // no speed
  return ports;
}

struct GoldenCase {
  const char* Name;
  char Separator;
  monitor::FormatSettings Locale;
  std::string Expected;  // after the byte-order mark
  // Makes gtest print only the case name for a parameter.
  friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.Name; }
};

class CsvGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(CsvGolden, WritesTheExactBytes) {
  const GoldenCase& c = GetParam();
  const testing::TPortList ports = SamplePorts();
  const std::string bytes = WriteToBuffer(ports, MakeCsvFormat(QChar::fromLatin1(c.Separator), c.Locale));
  // The first three bytes must be the UTF-8 byte-order mark. The rest is compared through Quoted.
  ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(Quoted(bytes.substr(3)), Quoted(c.Expected));
}

// Decimal separator first, time separator second, as the DotTimeSeparator case shows.
const monitor::FormatSettings kGerman{",", ":"};
const monitor::FormatSettings kInvariant{".", ":"};
const monitor::FormatSettings kDotTime{",", "."};

// With ';' or tab the locale's decimal comma is used. With ',' as separator the percentages switch
// to a decimal point, so a number never splits into two columns. Text fields are always quoted and
// numbers never are. The colons of the IPv6 address stay even when the time separator changes.
INSTANTIATE_TEST_SUITE_P(
    Separators, CsvGolden,
    ::testing::Values(
        // Semicolon on a German system: percentages with a decimal comma.
        GoldenCase{"SemicolonGerman", ';', kGerman,
                   "Zeit;IfIndex;Name;Beschreibung;IP-Adressen;Speed (bit/s);In (bit/s);Out (bit/s);In %;Out %\n"
                   "2024-03-05 07:08:09;7;\"Gi0/1\";\"Uplink \"\"core\"\"; a,b\";\"10.0.0.1, fe80::1\";10000000;"
                   "1250000;10416700;12,50;104,17\n"
                   "2024-03-05 07:08:10;7;\"Gi0/1\";\"Uplink \"\"core\"\"; a,b\";\"10.0.0.1, fe80::1\";10000000;"
                   "1234568;0;12,35;0,00\n"
                   "2024-03-05 07:09:10;2;\"lo\";\"\";\"\";0;0;3;;\n"},
        // Comma: the percentages switch to a decimal point, nothing else changes.
        GoldenCase{"CommaGerman", ',', kGerman,
                   "Zeit,IfIndex,Name,Beschreibung,IP-Adressen,Speed (bit/s),In (bit/s),Out (bit/s),In %,Out %\n"
                   "2024-03-05 07:08:09,7,\"Gi0/1\",\"Uplink \"\"core\"\"; a,b\",\"10.0.0.1, fe80::1\",10000000,"
                   "1250000,10416700,12.50,104.17\n"
                   "2024-03-05 07:08:10,7,\"Gi0/1\",\"Uplink \"\"core\"\"; a,b\",\"10.0.0.1, fe80::1\",10000000,"
                   "1234568,0,12.35,0.00\n"
                   "2024-03-05 07:09:10,2,\"lo\",\"\",\"\",0,0,3,,\n"},
        GoldenCase{"TabGerman", '\t', kGerman,
                   "Zeit\tIfIndex\tName\tBeschreibung\tIP-Adressen\tSpeed (bit/s)\tIn (bit/s)\tOut (bit/s)\tIn %\tOut %\n"
                   "2024-03-05 07:08:09\t7\t\"Gi0/1\"\t\"Uplink \"\"core\"\"; a,b\"\t\"10.0.0.1, fe80::1\"\t10000000\t"
                   "1250000\t10416700\t12,50\t104,17\n"
                   "2024-03-05 07:08:10\t7\t\"Gi0/1\"\t\"Uplink \"\"core\"\"; a,b\"\t\"10.0.0.1, fe80::1\"\t10000000\t"
                   "1234568\t0\t12,35\t0,00\n"
                   "2024-03-05 07:09:10\t2\t\"lo\"\t\"\"\t\"\"\t0\t0\t3\t\t\n"},
        GoldenCase{"CommaInvariant", ',', kInvariant,
                   "Zeit,IfIndex,Name,Beschreibung,IP-Adressen,Speed (bit/s),In (bit/s),Out (bit/s),In %,Out %\n"
                   "2024-03-05 07:08:09,7,\"Gi0/1\",\"Uplink \"\"core\"\"; a,b\",\"10.0.0.1, fe80::1\",10000000,"
                   "1250000,10416700,12.50,104.17\n"
                   "2024-03-05 07:08:10,7,\"Gi0/1\",\"Uplink \"\"core\"\"; a,b\",\"10.0.0.1, fe80::1\",10000000,"
                   "1234568,0,12.35,0.00\n"
                   "2024-03-05 07:09:10,2,\"lo\",\"\",\"\",0,0,3,,\n"},
        // The locale's time separator replaces each colon of the time, and only there.
        GoldenCase{"DotTimeSeparator", ';', kDotTime,
                   "Zeit;IfIndex;Name;Beschreibung;IP-Adressen;Speed (bit/s);In (bit/s);Out (bit/s);In %;Out %\n"
                   "2024-03-05 07.08.09;7;\"Gi0/1\";\"Uplink \"\"core\"\"; a,b\";\"10.0.0.1, fe80::1\";10000000;"
                   "1250000;10416700;12,50;104,17\n"
                   "2024-03-05 07.08.10;7;\"Gi0/1\";\"Uplink \"\"core\"\"; a,b\";\"10.0.0.1, fe80::1\";10000000;"
                   "1234568;0;12,35;0,00\n"
                   "2024-03-05 07.09.10;2;\"lo\";\"\";\"\";0;0;3;;\n"}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.Name); });

// A port with a speed but no history writes no row, so the output is only the mark and the header.
TEST(CsvExport, WithoutSamplesHoldsOnlyTheMarkAndTheHeader) {
  testing::TPortList ports = MakePorts({{.IfIndex = 1, .Descr = "eth0", .SpeedBps = 1000}});
  EXPECT_EQ(WriteToBuffer(ports, MakeCsvFormat(u';', kGerman)),
            "\xEF\xBB\xBFZeit;IfIndex;Name;Beschreibung;IP-Adressen;Speed (bit/s);In (bit/s);Out (bit/s);In %;Out %\n");
}

// Every value is wrapped in quotes, even an empty one, and only quotes are doubled. Separators,
// tab, CR/LF and multi-byte UTF-8 bytes stay unchanged inside the quotes.
TEST(CsvQuote, DoublesQuotesAndLeavesEverythingElseInside) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "\"\""},
      {"a\"b", "\"a\"\"b\""},
      {"\"", "\"\"\"\""},
      {"x;y,z\tw\r\nv", "\"x;y,z\tw\r\nv\""},
      {"B\xC3\xBCro \xC3\xA4", "\"B\xC3\xBCro \xC3\xA4\""},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(Quoted(CsvQuote(text)), Quoted(quoted)) << Quoted(text);
}

// The local date and time appear as yyyyMMdd_HHmmss after a fixed prefix.
TEST(CsvExport, SuggestsTheNameFromDateAndTime) {
  const QDateTime at(QDate(2024, 12, 31), QTime(23, 5, 9));
  EXPECT_EQ(SuggestedCsvFileName(at), QStringLiteral("snmp_traffic_20241231_230509.csv"));
}

// ---- the file -----------------------------------------------------------------------------------

class CsvFile : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  // Hidden files are listed too, so a leftover temporary file with a leading dot would show up.
  QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

  // Removed together with its contents when the fixture ends.
  QTemporaryDir dir_;
  const testing::TPortList ports_ = SamplePorts();
  const TCsvFormat format_ = MakeCsvFormat(u';', kGerman);
};

// The old file of 500,000 bytes is longer than the new export, so the exact byte match shows that
// none of the old tail remains. With 2000 extra samples the file has 1 header + 3 sample rows +
// 2000 = 2004 lines.
TEST_F(CsvFile, ReplacesTheWholeContentOfAnExistingFile) {
  const QString path = Path("old.csv");
  ASSERT_TRUE(testing::WriteBytes(path, QByteArray(500'000, 'x')));
  testing::TPortList ports = SamplePorts();
  FillHistory(*ports[2], 2000, 1.0, 2.0);  // several pieces of the writer
  SaveCsvFile(path, ports, format_);
  const std::string bytes = testing::ReadBytes(path).toStdString();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + 3 + 2000);
  EXPECT_EQ(bytes, WriteToBuffer(ports, format_));
}

// RLIMIT_FSIZE makes every write past the limit fail (EFBIG) for this process, like a full disk.
class ScopedFileSizeLimit {
 public:
  // Only the soft limit is lowered; the hard limit stays. Ignoring SIGXFSZ is required, because by
  // default a write past the limit kills the process. With the signal ignored, the write fails
  // with EFBIG instead and SaveCsvFile can report it.
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Lifts the limit before restoring the handler, so later tests and the removal of the temporary
  // folder write normally.
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

// About 400 KB of output meets a 150,000-byte limit, so the save fails partway. The error must
// carry strerror(EFBIG), the old content must be intact, and the folder must hold only keep.csv.
// The limit ends with the inner block, before the checks run.
TEST_F(CsvFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const QString path = Path("keep.csv");
  const QByteArray old("the previous export\n");
  ASSERT_TRUE(testing::WriteBytes(path, old));
  testing::TPortList ports = SamplePorts();
  FillHistory(*ports[2], 5000, 1.0, 2.0);  // some 400 KB, written in several pieces
  {
    const ScopedFileSizeLimit limit(150'000);  // fails in the middle of a later piece
    try {
      SaveCsvFile(path, ports, format_);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      // The reason of the failing write itself, not a generic text.
      EXPECT_NE(std::string(e.what()).find(std::strerror(EFBIG)), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(testing::ReadBytes(path), old);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("keep.csv")});
}

// The folder does not exist, so the file cannot be created, and the message must contain the full
// path.
TEST_F(CsvFile, AFileThatCannotBeCreatedThrowsWithItsName) {
  const QString path = Path("no-such-folder/x.csv");
  try {
    SaveCsvFile(path, ports_, format_);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path.toStdString()), std::string::npos) << e.what();
  }
}

// FullDevicePath gives an empty string where no full device exists, and the test then skips. Every
// write to the device fails, so SaveCsvFile must throw.
TEST_F(CsvFile, AFullDeviceThrowsAndStaysADevice) {
  const QString device = testing::FullDevicePath(dir_.path());
  if (device.isEmpty()) GTEST_SKIP() << "no full device (/dev/full) on this system";
  EXPECT_THROW(SaveCsvFile(device, ports_, format_), std::runtime_error);
  // Writing through a temporary file would have put a regular file in the device's place.
  EXPECT_TRUE(testing::IsCharDevice(device));
}

// Runs `act` in a child process that has dropped to the account `user`; gives the child's exit
// status (0 when `act` returned normally).
int RunAs(const passwd& user, const std::function<void()>& act) {
  // The child drops its supplementary groups, then its group, then its user id. setuid comes last
  // because afterwards the child would lack the right to change groups. Exit code 3 means dropping
  // failed, 1 means act threw, with the message on stderr. _exit ends the child without running
  // atexit handlers such as gtest's.
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0) ::_exit(3);
    try {
      act();
      ::_exit(0);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      ::_exit(1);
    }
  }
  int status = 0;
  // Gives -1 for a failed fork or wait, or for a child ended by a signal.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CsvFile, AnotherOwnersWritableFileInAStickyFolderIsWrittenInPlace) {
  // Root creates a root-owned file that nobody may write to. In the sticky folder, however, nobody
  // may not rename over the file or delete it. A save through a temporary file and a rename would
  // therefore fail, so SaveCsvFile must write into the existing file.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file another owner than the exporting user";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no account \"nobody\" to export as";
  // A shared folder like /tmp: anyone may add files, but only a file's owner may replace it.
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0711), 0);
  const QString shared = Path("shared");
  ASSERT_TRUE(QDir().mkdir(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  const QString path = shared + QStringLiteral("/report.csv");
  ASSERT_TRUE(testing::WriteBytes(path, QByteArray(100, 'x')));
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);

  EXPECT_EQ(RunAs(*nobody, [&] { SaveCsvFile(path, ports_, format_); }), 0);
  EXPECT_EQ(testing::ReadBytes(path).toStdString(), WriteToBuffer(ports_, format_));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);  // still the old file, not a new one in its place
  EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.csv")});
}

}  // namespace
}  // namespace velorin::app
