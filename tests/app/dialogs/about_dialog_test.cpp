/*
 * Covers the about dialog: AboutLayout's line positions, the link and text helpers, the system
 * summary memo, reading maker values from the Hersteller section of an ini file, and the built
 * TAboutForm with its links, copy button, Return key and painted header. MakerFile gives each test
 * a temporary directory for its Velorin.ini. ScopedUrlOpener and ScopedMessageSink send opened
 * links and user messages to recorders for the length of their scope.
 */
#include "app/dialogs/about_dialog.h"

#include "app/dialogs/about_content.h"
#include "app/dialogs/about_header.h"
#include "app/dialogs/app_info.h"
#include "app/theme/app_theme.h"
#include "tests/app/support/modal_helpers.h"
#include "tests/app/support/test_files.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace velorin::app {
namespace {

using testing::RecordingOpener;
using testing::RecordingSink;
using testing::WriteBytes;

// All six values are set, so every optional line appears; the address parts split at | come out
// joined by a middle dot.
TMakerValues FullMaker() {
  return {QStringLiteral("Muster GmbH"), QStringLiteral("Weg 1|12345 Ort|DE"), QStringLiteral("0123"),
          QStringLiteral("0456"),        QStringLiteral("www.muster.example"), QStringLiteral("info@muster.example")};
}

// ---- layout ------------------------------------------------------------------------------------

int TopOf(const TAboutLayout& layout, const QString& text) {
  // Returns the top of the first line whose text matches, or -1 when none does; with several equal
  // texts only the first one counts.
  for (const TAboutLine& line : layout.Lines)
    if (line.Text == text) return line.Top;
  return -1;
}

TEST(AboutLayout, FullMakerDataFillsEveryLine) {
  const TAboutLayout layout = AboutLayout(FullMaker(), QStringLiteral("1.2"), QStringLiteral("01.02.2024"));
  // Maker lines start at 246 and step 20 each; the heading follows the last one 34 lower at 360,
  // and the memo starts 24 below that at 384.
  EXPECT_EQ(TopOf(layout, QStringLiteral("Version 1.2  \u00b7  erstellt am 01.02.2024")), 132);
  EXPECT_EQ(TopOf(layout, QStringLiteral("Muster GmbH")), 246);
  EXPECT_EQ(TopOf(layout, QStringLiteral("Weg 1  \u00b7  12345 Ort  \u00b7  DE")), 266);
  EXPECT_EQ(TopOf(layout, QStringLiteral("Telefon 0123  \u00b7  Fax 0456")), 286);
  EXPECT_EQ(TopOf(layout, QStringLiteral("www.muster.example")), 306);
  EXPECT_EQ(TopOf(layout, QStringLiteral("info@muster.example")), 326);
  EXPECT_EQ(TopOf(layout, QStringLiteral("Systeminformationen")), 360);
  EXPECT_EQ(layout.MemoTop, 384);
}

TEST(AboutLayout, MissingOptionalLinesMoveTheRestUp) {
  TMakerValues maker = FullMaker();
  maker.Address.clear();
  maker.Phone.clear();
  // Only the address line vanishes, because the phone/fax line keeps its fax part; everything
  // below it moves up by one 20 step.
  const TAboutLayout layout = AboutLayout(maker, QStringLiteral("1.2"), QString());
  EXPECT_EQ(TopOf(layout, QStringLiteral("Fax 0456")), 266);
  EXPECT_EQ(TopOf(layout, QStringLiteral("Systeminformationen")), 340);

  // With every maker value empty, only the name line remains, so the heading sits 34 below it at
  // 280.
  const TAboutLayout bare = AboutLayout(TMakerValues{}, QStringLiteral("1.2"), QString());
  EXPECT_EQ(TopOf(bare, QString()), 190);  // the spacer line; the empty name line comes later
  EXPECT_EQ(bare.Lines.at(5).Top, 246);     // an empty name still takes its line
  EXPECT_TRUE(bare.Lines.at(5).Bold);
  EXPECT_EQ(TopOf(bare, QStringLiteral("Systeminformationen")), 280);
  EXPECT_EQ(bare.MemoTop, 304);
}

TEST(AboutLinks, TargetsAndShownTexts) {
  // A scheme is added only when the text does not already begin with http in any case, so
  // httpbin.example is also left as it is.
  EXPECT_EQ(WebTarget(QStringLiteral("velorin.example")), QStringLiteral("https://velorin.example"));
  EXPECT_EQ(WebTarget(QStringLiteral("HtTp://a.example")), QStringLiteral("HtTp://a.example"));
  EXPECT_EQ(WebTarget(QStringLiteral("httpbin.example")), QStringLiteral("httpbin.example"));
  // The version joins the subject after an encoded space; a ? in the version stays as typed.
  EXPECT_EQ(MailTarget(QStringLiteral("a@b.example"), QStringLiteral("1.2")),
            QStringLiteral("mailto:a@b.example?subject=Velorin%201.2"));
  EXPECT_EQ(MailTarget(QStringLiteral("a@b.example"), QStringLiteral("?")),
            QStringLiteral("mailto:a@b.example?subject=Velorin%20?"));
  EXPECT_EQ(AddressDisplay(QStringLiteral("Weg 1")), QStringLiteral("Weg 1"));
  EXPECT_EQ(PhoneFaxLine(QStringLiteral("1"), QString()), QStringLiteral("Telefon 1"));
  EXPECT_EQ(PhoneFaxLine(QString(), QString()), QString());
  // Only ASCII letters are raised, so the ü passes through unchanged.
  EXPECT_EQ(UpperAsciiText(QStringLiteral("Gr\u00fcn")), QStringLiteral("GR\u00fcN"));
  EXPECT_EQ(VersionOrUnknown(""), QStringLiteral("?"));
  EXPECT_EQ(VersionOrUnknown("0.1.0"), QStringLiteral("0.1.0"));
}

TEST(AboutMemo, TrailingBreaksOfTheSummaryAddNoLines) {
  TAboutMemoInput in;
  in.Version = QStringLiteral("1.2");
  in.BuildDateTime = FormatDateTime(NoDate());
  // The summary ends with an empty line and a line of a blank and a carriage return; none of these
  // may add lines after the last text line.
  in.SysInfo = QStringLiteral("Ger\u00e4t         : h:161\nInterfaces    : 0 geladen, 0 up\n\n \r\n");
  const QString text = AboutMemoText(in);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Programm      : Velorin 1.2  (30.12.1899 00:00)\n")));
  EXPECT_TRUE(text.endsWith(QStringLiteral(": h:161\nInterfaces    : 0 geladen, 0 up\n")));
}

// ---- maker values from the settings file ---------------------------------------------------------

class MakerFile : public ::testing::Test {
 protected:
  QString Write(const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("Velorin.ini"));
    EXPECT_TRUE(WriteBytes(path, bytes));
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(MakerFile, MissingFileOrKeyGivesTheDefaultAndAnEmptyValueHides) {
  const QString def = QStringLiteral("def");
  // A missing file gives the default; the key lookup ignores case, an empty value comes back empty
  // rather than as the default, and only an absent key falls back.
  EXPECT_EQ(ReadMakerValue(dir.filePath(QStringLiteral("none.ini")), u"Name", def), def);
  const QString path = Write("[Hersteller]\nName=Grün AG\nWeb=\n");
  EXPECT_EQ(ReadMakerValue(path, u"name", def), QStringLiteral("Gr\u00fcn AG"));
  EXPECT_EQ(ReadMakerValue(path, u"Web", def), QString());
  EXPECT_EQ(ReadMakerValue(path, u"Fax", def), def);
}

TEST_F(MakerFile, AnUnreadableFileStopsTheDialogBeforeItShows) {
  // These value bytes cannot be decoded, which must throw both from the reader and from Execute
  // before any dialog is built.
  const QString path = Write("[Hersteller]\nName=\xC3\x28\n");
  EXPECT_THROW(ReadMakerValue(path, u"Name", QString()), std::runtime_error);
  EXPECT_THROW(TAboutForm::Execute(nullptr, path, QString()), std::runtime_error);
}

TEST_F(MakerFile, DialogWithoutOptionalLinesPlacesTheMemoHigher) {
  const QString path = Write("[Hersteller]\nWeb=\nEMail=\nAnschrift=\nTelefon=\nFax=\n");
  TAboutForm form;
  // Every optional maker value is empty, so the memo sits at 304 as in the bare layout, and no
  // link label is created.
  form.Build(path, QStringLiteral("Interfaces    : 0 geladen, 0 up\n"));
  auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("FInfo"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->geometry(), QRect(24, 304, 532, 254));
  EXPECT_TRUE(form.findChildren<TLinkLabel*>().isEmpty());
  EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("Einstellungen : ") + path + u'\n'));
}

// ---- links, clipboard, header --------------------------------------------------------------------

TEST_F(MakerFile, ClickingALinkHandsItsTargetToTheOpener) {
  const QString path = Write("[Hersteller]\nWeb=velorin.example\nEMail=a@b.example\n");
  TAboutForm form;
  form.Build(path, QString());
  const QList<TLinkLabel*> links = form.findChildren<TLinkLabel*>();
  ASSERT_EQ(links.size(), 2);
  // Without address and phone lines the web link sits two 20 steps above its full-layout top of
  // 306.
  EXPECT_EQ(links[0]->geometry().top(), 306 - 40);  // no address, no telephone line
  RecordingOpener opener;
  ScopedUrlOpener guard(opener);
  // The form is shown so that the synthetic clicks reach the labels.
  form.show();
  QTest::mouseClick(links[0], Qt::LeftButton);
  QTest::mouseClick(links[1], Qt::LeftButton);
  ASSERT_EQ(opener.Urls.size(), 2u);
  EXPECT_EQ(opener.Urls[0], QUrl(QStringLiteral("https://velorin.example")));
  EXPECT_EQ(opener.Urls[1].scheme(), QStringLiteral("mailto"));
  // The mail link carries the running application's version in its subject.
  EXPECT_EQ(opener.Urls[1].toString(QUrl::FullyEncoded), MailTarget(QStringLiteral("a@b.example"), GetAppVersion()));
}

TEST(AboutDialog, CopyPutsTheMemoOnTheClipboardAndSaysSo) {
  TAboutForm form;
  // A settings path that does not exist still builds the dialog, using the default maker values.
  form.Build(QStringLiteral("/nonexistent/Velorin.ini"), QStringLiteral("Messung       : gestoppt\n"));
  RecordingSink sink;
  ScopedMessageSink guard(sink);
  // Clearing the clipboard first makes the later comparison prove that the button wrote it.
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("CopyButton")), Qt::LeftButton);
  const QString memo = form.findChild<QPlainTextEdit*>(QStringLiteral("FInfo"))->toPlainText();
  EXPECT_TRUE(memo.endsWith(QStringLiteral("Messung       : gestoppt\n")));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), memo);
  EXPECT_EQ(sink.Texts, QStringList{QStringLiteral("Systeminformationen in die Zwischenablage kopiert.")});
}

TEST(AboutDialog, ReturnClosesIt) {
  bool closed = false;
  // The callback runs once Execute's dialog is modal; Return must both hide it and leave Accepted
  // as its result.
  testing::WhenModal([&](QDialog& d) {
    QTest::keyClick(&d, Qt::Key_Return);
    closed = !d.isVisible() && d.result() == QDialog::Accepted;
  });
  TAboutForm::Execute(nullptr, QStringLiteral("/nonexistent/Velorin.ini"), QString());
  EXPECT_TRUE(closed);
}

// Compares the red, green and blue channels within a tolerance and ignores alpha.
bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(AboutHeader, BandStripeAndLogoStandWhereTheyBelong) {
  QImage image(580, kAboutHeaderHeight, QImage::Format_ARGB32);
  // Magenta marks unpainted pixels, so any gap in the header fails the colour checks.
  image.fill(Qt::magenta);
  {
    QPainter painter(&image);
    PaintAboutHeader(painter, image.size(), QStringLiteral("Gr\u00fcn"));
  }
  const QRgb back = QColor::fromRgba(HeaderBackColor()).rgb();
  EXPECT_TRUE(Near(image.pixel(300, 6), back, 0));
  EXPECT_TRUE(Near(image.pixel(20, 106), back, 8));  // the logo's rounded corner
  EXPECT_TRUE(Near(image.pixel(300, 116), QColor::fromRgba(AccentColor()).rgb(), 0));
  EXPECT_TRUE(Near(image.pixel(300, 114), back, 0));  // the stripe is 3 high
  EXPECT_TRUE(Near(image.pixel(68, 13), 0xFF3FB950, 6));   // gradient top
  EXPECT_TRUE(Near(image.pixel(40, 104), 0xFF238636, 6));  // gradient bottom
  EXPECT_TRUE(Near(image.pixel(88, 80), 0xFFEEF7F0, 4));  // inside the tallest bar
}

}  // namespace
}  // namespace velorin::app
