#include "app/settings/ini_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace velorin::app {
namespace {

// Reference bytes from Qt's own encoder, with its byte-order mark.
QByteArray QtEncoded(const QString& text, QStringConverter::Encoding encoding) {
  QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
  return encoder.encode(text);
}

template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
  return QByteArray(text, N - 1);  // embedded NULs included
}

const QString kSample = QStringLiteral("[SNMP]\nHost=Z\u00fcrich \u65e5\u672c \U0001F600\n");

TEST(DecodeIniBytes, PicksTheEncodingFromTheByteOrderMark) {
  struct Case {
    QStringConverter::Encoding Qt;
    TIniEncoding Expected;
  };
  for (const Case& c : {Case{QStringConverter::Utf8, TIniEncoding::Utf8},
                        Case{QStringConverter::Utf16LE, TIniEncoding::Utf16LE},
                        Case{QStringConverter::Utf16BE, TIniEncoding::Utf16BE}}) {
    const std::optional<TIniText> text = DecodeIniBytes(QtEncoded(kSample, c.Qt));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->Encoding, c.Expected);
    EXPECT_EQ(QString::fromStdString(text->Utf8), kSample);
  }
}

TEST(DecodeIniBytes, ReadsUtf8WithoutMark) {
  const std::optional<TIniText> text = DecodeIniBytes(kSample.toUtf8());
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->Encoding, TIniEncoding::Utf8);
  EXPECT_EQ(QString::fromStdString(text->Utf8), kSample);
  EXPECT_TRUE(DecodeIniBytes(QByteArray()).has_value());
}

TEST(DecodeIniBytes, RejectsInvalidBytes) {
  const QByteArray bad[] = {
      Bytes("Host=\xC0\xAF"),            // overlong
      Bytes("Host=\xED\xA0\x80"),        // surrogate
      Bytes("Host=\xF4\x90\x80\x80"),    // above U+10FFFF
      Bytes("Host=\xE2\x82"),            // cut short
      Bytes("Host=\x80"),                // stray continuation byte
      Bytes("\xEF\xBB\xBFHost=\xFF"),    // after a UTF-8 mark
      Bytes("\xFF\xFE\x41"),             // odd UTF-16 length
      Bytes("\xFF\xFE\x3D\xD8"),         // high surrogate at the end
      Bytes("\xFF\xFE\x00\xDE\x41\x00"),  // low surrogate alone
      Bytes("\xFE\xFF\xD8\x3D\x00\x41"),  // high surrogate without a low one
  };
  for (const QByteArray& bytes : bad) EXPECT_FALSE(DecodeIniBytes(bytes).has_value()) << bytes.toHex().constData();
}

TEST(EncodeIniText, WritesEachEncodingWithItsMark) {
  const std::string utf8 = kSample.toStdString();
  EXPECT_EQ(EncodeIniText(utf8, TIniEncoding::Utf8), QtEncoded(kSample, QStringConverter::Utf8));
  EXPECT_EQ(EncodeIniText(utf8, TIniEncoding::Utf16LE), QtEncoded(kSample, QStringConverter::Utf16LE));
  EXPECT_EQ(EncodeIniText(utf8, TIniEncoding::Utf16BE), QtEncoded(kSample, QStringConverter::Utf16BE));
}

// A text that starts with U+FEFF keeps it behind the mark: only the mark itself is no text.
TEST(EncodeIniText, KeepsALeadingZeroWidthNoBreakSpace) {
  const std::string utf8 = "\xEF\xBB\xBF[SNMP]\n";
  for (TIniEncoding encoding : {TIniEncoding::Utf8, TIniEncoding::Utf16LE, TIniEncoding::Utf16BE}) {
    const std::optional<TIniText> text = DecodeIniBytes(EncodeIniText(utf8, encoding));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->Utf8, utf8) << static_cast<int>(encoding);
  }
}

}  // namespace
}  // namespace velorin::app
