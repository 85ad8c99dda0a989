/*
 * Tests the rename dialog for an interface description. It covers the pure checks RenameComplaint
 * and TrimmedAlias, the modal TRenameForm, and the German texts FriendlyRenameError gives for
 * failed writes. Each dialog test first hands WhenModal a callback that gets the open dialog, then
 * calls TRenameForm::Execute, which does not return until that callback has closed the dialog.
 * Widgets are found by object name through RenameFields, so renaming a widget in the form breaks
 * these lookups.
 */
#include "app/dialogs/rename_dialog.h"

#include "app/dialogs/rename_error.h"
#include "tests/app/support/modal_helpers.h"
#include "snmp/snmp_error.h"
#include "snmp/udp_transport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace velorin::app {
namespace {

using testing::WhenModal;

// Builds the long inputs for the length limits, e.g. Repeat(ä, 33) is 33 characters but 66 UTF-8
// bytes.
QString Repeat(const QString& text, int count) { return text.repeated(count); }

// Types any characters, umlauts included (QTest::keyClicks knows only ASCII).
void Type(QWidget* widget, const QString& text) {
  // Each character goes as its own press/release pair with Key_unknown and the character as event
  // text; QLineEdit inserts that text, so the field's length cap and validation run per character
  // as in real typing. sendEvent delivers synchronously, so the field is up to date when Type
  // returns.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// ---- validation -------------------------------------------------------------------------------

struct ComplaintCase {
  // One input to RenameComplaint. Ask says whether a community is asked for at all, and an empty
  // Expected means the input is accepted.
  QString Alias;
  QString Community;
  bool Ask;
  QString Expected;
};

// The limit is 64 bytes of UTF-8, not 64 characters: 32 'ä' of 2 bytes each make 64 bytes and
// pass, while 33 make 66 and are refused. With Ask false, an empty community never causes a
// complaint.
TEST(RenameComplaint, LimitsUtf8BytesAndAsksForTheCommunityFirst) {
  const QString ae = QStringLiteral("\u00e4");
  const std::vector<ComplaintCase> cases = {
      {Repeat(QStringLiteral("a"), 64), QStringLiteral("w"), true, QString()},
      {Repeat(QStringLiteral("a"), 65), QStringLiteral("w"), true,
       QStringLiteral("Beschreibung zu lang (65 Byte, max. 64).")},
      {Repeat(ae, 32), QString(), false, QString()},
      {Repeat(ae, 33), QString(), false, QStringLiteral("Beschreibung zu lang (66 Byte, max. 64).")},
      // Blanks count as typed, even though they are trimmed before the write.
      {QStringLiteral("  ") + Repeat(QStringLiteral("a"), 63), QString(), false,
       QStringLiteral("Beschreibung zu lang (65 Byte, max. 64).")},
      // The missing community wins over a too long text; blanks count as a community.
      {Repeat(ae, 33), QString(), true, QStringLiteral("Bitte die Write-Community eingeben.")},
      {QString(), QStringLiteral(" "), true, QString()},
  };
  for (const ComplaintCase& c : cases)
    EXPECT_EQ(RenameComplaint(c.Alias, c.Community, c.Ask), c.Expected) << c.Alias.toStdString();
}

TEST(TrimmedAlias, DropsBlanksAndControlCharactersAtBothEnds) {
  // Tab, 0x01, CR and LF are stripped like blanks; the blank inside the text stays.
  EXPECT_EQ(TrimmedAlias(QString::fromUtf8("\t\x01 core link \r\n")), QStringLiteral("core link"));
  EXPECT_EQ(TrimmedAlias(QStringLiteral("   ")), QString());  // written as an empty description
  // A non-ASCII character at the edge is kept; only the trailing blank goes.
  EXPECT_EQ(TrimmedAlias(QStringLiteral("\u00e4 ")), QStringLiteral("\u00e4"));
}

// ---- the dialog --------------------------------------------------------------------------------

struct RenameFields {
  // findChild gives nullptr for a name the form does not have, and the tests dereference these
  // pointers without a check.
  explicit RenameFields(QDialog& d)
      : Alias(d.findChild<QLineEdit*>(QStringLiteral("FEdtAlias"))),
        Community(d.findChild<QLineEdit*>(QStringLiteral("FEdtCommunity"))),
        Info(d.findChild<QLabel*>(QStringLiteral("FLblInfo"))),
        Ok(d.findChild<QPushButton*>(QStringLiteral("FBtnOk"))),
        Cancel(d.findChild<QPushButton*>(QStringLiteral("CancelButton"))) {}
  QLineEdit* Alias;
  QLineEdit* Community;
  QLabel* Info;
  QPushButton* Ok;
  QPushButton* Cancel;
};

// The dialog opens with an empty community while one is required, so it starts with the community
// complaint, a disabled OK and focus on the community field. Typing a community lifts the
// complaint, so Return can confirm. The community comes back exactly as typed, blanks included,
// but the description comes back trimmed.
TEST(RenameDialog, ConfirmWritesTrimmedDescriptionAndCommunityAsTyped) {
  QString description = QStringLiteral("uplink");
  QString community;
  bool sawComplaint = false;
  bool communityHadFocus = false;
  WhenModal([&](QDialog& d) {
    RenameFields f(d);
    sawComplaint = f.Info->text() == QStringLiteral("Bitte die Write-Community eingeben.") && !f.Ok->isEnabled();
    communityHadFocus = d.focusWidget() == f.Community;
    QTest::keyClicks(f.Community, QStringLiteral(" priv "));
    f.Alias->clear();
    QTest::keyClicks(f.Alias, QStringLiteral("  core link  "));
    QTest::keyClick(f.Alias, Qt::Key_Return);  // Return = the default button
  });
  // The final true makes the community required, as the complaint seen at opening shows.
  ASSERT_TRUE(TRenameForm::Execute(nullptr, QStringLiteral("Gi0/1"), description, community, true));
  EXPECT_TRUE(sawComplaint);
  EXPECT_TRUE(communityHadFocus);
  EXPECT_EQ(description, QStringLiteral("core link"));
  EXPECT_EQ(community, QStringLiteral(" priv "));
}

// Escape rejects the dialog. Execute returns false and neither reference is written, although the
// description field was edited.
TEST(RenameDialog, EscapeLeavesBothValues) {
  QString description = QStringLiteral("uplink");
  QString community = QStringLiteral("secret");
  bool closed = false;
  WhenModal([&](QDialog& d) {
    RenameFields f(d);
    f.Alias->setText(QStringLiteral("changed"));
    QTest::keyClick(f.Alias, Qt::Key_Escape);
    closed = !d.isVisible();
  });
  EXPECT_FALSE(TRenameForm::Execute(nullptr, QStringLiteral("Gi0/1"), description, community, true));
  EXPECT_TRUE(closed);
  EXPECT_EQ(description, QStringLiteral("uplink"));
  EXPECT_EQ(community, QStringLiteral("secret"));
}

// A stored description of 70 bytes is shown in full, not cut to 64, and OK stays disabled. Return
// on the field then leaves the dialog open, so it has to be left with Cancel, and the description
// stays unchanged.
TEST(RenameDialog, LongCurrentDescriptionIsNeverCutAndCannotBeConfirmedUnedited) {
  const QString longText = Repeat(QStringLiteral("x"), 70);
  QString description = longText;
  QString community = QStringLiteral("w");
  QString shown;
  bool okEnabled = true;
  bool stillOpenAfterReturn = false;
  WhenModal([&](QDialog& d) {
    RenameFields f(d);
    shown = f.Alias->text();
    okEnabled = f.Ok->isEnabled();
    QTest::keyClick(f.Alias, Qt::Key_Return);
    stillOpenAfterReturn = d.isVisible();
    QTest::mouseClick(f.Cancel, Qt::LeftButton);
  });
  EXPECT_FALSE(TRenameForm::Execute(nullptr, QStringLiteral("Gi0/1"), description, community, true));
  EXPECT_EQ(shown, longText);
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(stillOpenAfterReturn);
  EXPECT_EQ(description, longText);
}

TEST(RenameDialog, LongDescriptionShortenedByTheUserCanBeWritten) {
  QString description = Repeat(QStringLiteral("x"), 70);
  QString community = QStringLiteral("w");
  WhenModal([](QDialog& d) {
    RenameFields f(d);
    // Puts the cursor at the end without selecting, so six Backspaces remove the last six
    // characters: 70 - 6 = 64 bytes, exactly the limit.
    f.Alias->end(false);
    for (int i = 0; i < 6; ++i) QTest::keyClick(f.Alias, Qt::Key_Backspace);
    QTest::mouseClick(f.Ok, Qt::LeftButton);
  });
  ASSERT_TRUE(TRenameForm::Execute(nullptr, QStringLiteral("Gi0/1"), description, community, true));
  EXPECT_EQ(description, Repeat(QStringLiteral("x"), 64));
}

// Builds and fills the form directly, without Execute, and with false the community field is
// hidden. The field's cap counts characters: 65 'a' become 64, which pass. The complaint counts
// bytes: 33 'ä' fit under the cap but make 66 bytes.
TEST(RenameDialog, FieldStopsAtSixtyFourCharactersAndComplainsAboutBytes) {
  TRenameForm form;
  form.Build(QStringLiteral("Gi0/1"), false);
  form.Fill(QString(), QString());
  RenameFields f(form);
  QTest::keyClicks(f.Alias, Repeat(QStringLiteral("a"), 65));
  EXPECT_EQ(f.Alias->text().size(), 64);
  EXPECT_TRUE(f.Ok->isEnabled());
  f.Alias->clear();
  Type(f.Alias, Repeat(QStringLiteral("\u00e4"), 33));
  EXPECT_EQ(f.Info->text(), QStringLiteral("Beschreibung zu lang (66 Byte, max. 64)."));
  EXPECT_FALSE(f.Ok->isEnabled());
}

// With false, Build hides the community field, so an empty community raises no complaint and focus
// starts on the description.
TEST(RenameDialog, Version3HidesTheCommunityAndFocusesTheDescription) {
  TRenameForm form;
  form.Build(QStringLiteral("Gi0/1"), false);
  form.Fill(QStringLiteral("uplink"), QString());
  RenameFields f(form);
  EXPECT_TRUE(f.Community->isHidden());
  EXPECT_EQ(form.focusWidget(), f.Alias);
  EXPECT_TRUE(f.Info->text().isEmpty());
  EXPECT_TRUE(f.Ok->isEnabled());
}

// ---- error texts -------------------------------------------------------------------------------

QString TextFor(const std::exception& e) { return FriendlyRenameError(e); }

// Auth and UDP errors pass their own message through, and timeouts get a fixed prefix. SNMP error
// statuses are grouped: 2, 4, 6, 16 and 17 read as missing write access, and 3, 7, 8 and 10 as a
// value the device refused. The full texts are checked for 17 and 8. Status 5 has no text of its
// own, so the exception's what() is shown as it is.
TEST(FriendlyRenameError, NamesTheCauseOfTheUsualRefusals) {
  using snmp::ESnmpError;
  EXPECT_EQ(TextFor(snmp::ESnmpAuthError("Authentifizierung fehlgeschlagen")),
            QStringLiteral("Authentifizierung fehlgeschlagen"));
  EXPECT_TRUE(TextFor(snmp::ESnmpTimeout("x")).startsWith(QStringLiteral("Keine Antwort vom Ger\u00e4t. ")));
  EXPECT_EQ(TextFor(ESnmpError::CreateStatus(17, 1)),
            QStringLiteral("Kein Schreibzugriff (notWritable): Die Community bzw. der SNMPv3-Benutzer hat keine "
                           "Schreibrechte, oder das Ger\u00e4t erlaubt das \u00c4ndern von ifAlias nicht."));
  EXPECT_EQ(TextFor(ESnmpError::CreateStatus(8, 1)),
            QStringLiteral("Das Ger\u00e4t hat den Wert abgelehnt (wrongLength). Evtl. zu lang oder unzul\u00e4ssige "
                           "Zeichen (Umlaute vermeiden)."));
  for (int status : {2, 4, 6, 16})
    EXPECT_TRUE(TextFor(ESnmpError::CreateStatus(status, 1)).startsWith(QStringLiteral("Kein Schreibzugriff (")));
  for (int status : {3, 7, 10})
    EXPECT_TRUE(TextFor(ESnmpError::CreateStatus(status, 1)).startsWith(QStringLiteral("Das Ger\u00e4t hat")));
  const ESnmpError genErr = ESnmpError::CreateStatus(5, 1);
  EXPECT_EQ(TextFor(genErr), QString::fromStdString(genErr.what()));
  EXPECT_EQ(TextFor(snmp::EUdpError("Host nicht gefunden")), QStringLiteral("Host nicht gefunden"));
}

// A failure must never yield an empty text. That holds for an exception with an empty message and
// for a thrown value that is no std::exception, here an int. For the same error, the exception_ptr
// overload gives the same text as the reference overload.
TEST(FriendlyRenameError, AFailureWithoutMessageNeverReadsAsSuccess) {
  EXPECT_FALSE(TextFor(std::runtime_error("")).isEmpty());
  EXPECT_FALSE(FriendlyRenameError(std::make_exception_ptr(42)).isEmpty());
  EXPECT_EQ(FriendlyRenameError(std::make_exception_ptr(snmp::ESnmpError::CreateStatus(4, 1))),
            TextFor(snmp::ESnmpError::CreateStatus(4, 1)));
}

}  // namespace
}  // namespace velorin::app
