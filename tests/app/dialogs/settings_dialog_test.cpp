/*
 * Tests the options dialog TSettingsForm. It covers copying a TAppOptions record into the widgets
 * and back, the limits the widgets put on out-of-range values, the coupling of the warn and alarm
 * thresholds, the Defaults button, and the modal Execute path driven by WhenModal. The small
 * helpers look widgets up by object name and give nullptr for an unknown name. SkinFromMenuTag is
 * checked on its own for how it clamps menu tags.
 */
#include "app/dialogs/settings_dialog.h"

#include "app/window/options_commands.h"
#include "tests/app/support/modal_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <limits>

namespace velorin::app {
namespace {

using testing::WhenModal;

QSpinBox* Spin(QWidget& d, const char* name) { return d.findChild<QSpinBox*>(QString::fromLatin1(name)); }
QComboBox* Combo(QWidget& d, const char* name) { return d.findChild<QComboBox*>(QString::fromLatin1(name)); }
QPushButton* Button(QWidget& d, const char* name) { return d.findChild<QPushButton*>(QString::fromLatin1(name)); }

// Sets each of the nine fields these tests read back, with values inside the widgets' ranges.
TAppOptions Sample() {
  TAppOptions o;
  o.TimeoutMs = 2500;
  o.Retries = 3;
  o.MaxRepetitions = 40;
  o.HistorySize = 7200;
  o.WarnPct = 60;
  o.AlarmPct = 90;
  o.AutoStart = true;
  o.CsvSeparator = TCsvSeparator::csvTab;
  o.Skin = TAppSkin::skDarkOrange;
  return o;
}

class SettingsForm : public ::testing::Test {
 protected:
  // The path passed to Build is only the text shown in the dialog's path line.
  void SetUp() override { form.Build(QStringLiteral("/home/u/.config/Velorin/Velorin.ini")); }
  TSettingsForm form;
};

TEST_F(SettingsForm, ShowsAndReturnsEveryValue) {
  form.SetValues(Sample());
  EXPECT_EQ(Combo(form, "FCbCsv")->currentText(), QStringLiteral("Tabulator"));
  EXPECT_EQ(Combo(form, "FCbSkin")->currentText(), QStringLiteral("Dunkel \u2013 orange Akzente"));
  // Starting from the defaults means any field that GetValues fails to write shows up as a
  // mismatch against Sample.
  TAppOptions back = TAppOptions::Defaults();
  form.GetValues(back);
  EXPECT_EQ(back, Sample());
}

// SetValues does not reject bad input; the widgets limit it, e.g. 99999 ms becomes 30000 and -3
// retries become 0. An enum value with no matching item leaves its combo without a selection.
// GetValues then reports semicolon and the light skin.
TEST_F(SettingsForm, OutOfRangeValuesComeBackLimited) {
  TAppOptions wild;
  wild.TimeoutMs = 99999;
  wild.Retries = -3;
  wild.MaxRepetitions = 1;
  wild.HistorySize = 100000;
  wild.WarnPct = 0;
  wild.AlarmPct = 500;
  wild.CsvSeparator = static_cast<TCsvSeparator>(7);
  wild.Skin = static_cast<TAppSkin>(9);
  form.SetValues(wild);
  TAppOptions back;
  form.GetValues(back);
  EXPECT_EQ(back.TimeoutMs, 30000);
  EXPECT_EQ(back.Retries, 0);
  EXPECT_EQ(back.MaxRepetitions, 5);
  EXPECT_EQ(back.HistorySize, 86400);
  EXPECT_EQ(back.WarnPct, 1);
  EXPECT_EQ(back.AlarmPct, 100);
  EXPECT_EQ(back.CsvSeparator, TCsvSeparator::csvSemicolon);  // no item selected
  EXPECT_EQ(back.Skin, TAppSkin::skLight);
}

// keyClicks sends '9' and then '0', so warn becomes 9 and then 90. At 90 it passes the alarm of
// 80, and the alarm is raised to 90. Lowering warn to 40 afterwards leaves the alarm at 90.
TEST_F(SettingsForm, AmberDragsRedUpButNeverDown) {
  form.SetValues(TAppOptions::Defaults());  // 50 / 80
  QSpinBox* warn = Spin(form, "FSpWarn");
  QSpinBox* alarm = Spin(form, "FSpAlarm");
  warn->selectAll();
  QTest::keyClicks(warn, QStringLiteral("90"));
  EXPECT_EQ(alarm->value(), 90);
  warn->selectAll();
  QTest::keyClicks(warn, QStringLiteral("40"));
  EXPECT_EQ(warn->value(), 40);
  EXPECT_EQ(alarm->value(), 90);
}

// Defaults resets every value except the skin, which stays as chosen. The CSV combo shows
// semicolon again.
TEST_F(SettingsForm, DefaultsKeepTheChosenSkin) {
  form.SetValues(Sample());
  QTest::mouseClick(Button(form, "DefaultsButton"), Qt::LeftButton);
  TAppOptions back;
  form.GetValues(back);
  TAppOptions expected = TAppOptions::Defaults();
  expected.Skin = TAppSkin::skDarkOrange;
  EXPECT_EQ(back, expected);
  EXPECT_EQ(Combo(form, "FCbCsv")->currentText(), QStringLiteral("Semikolon ( ; )"));
}

// An alarm of 30, below the warn default of 50, is accepted while editing and is raised to 50 only
// when the dialog is confirmed.
TEST(SettingsDialog, RedBelowAmberIsRaisedOnConfirm) {
  TAppOptions options = TAppOptions::Defaults();
  WhenModal([](QDialog& d) {
    QSpinBox* alarm = Spin(d, "FSpAlarm");
    alarm->selectAll();
    QTest::keyClicks(alarm, QStringLiteral("30"));
    QTest::keyClick(alarm, Qt::Key_Return);  // Return = OK
  });
  ASSERT_TRUE(TSettingsForm::Execute(nullptr, options, QStringLiteral("/tmp/Velorin.ini")));
  EXPECT_EQ(options.WarnPct, 50);
  EXPECT_EQ(options.AlarmPct, 50);
}

// Defaults changes only the widgets and keeps the dialog open. After Escape the record passed in
// is unchanged, because Execute writes back only on confirm.
TEST(SettingsDialog, CancelAfterDefaultsLeavesTheRecord) {
  TAppOptions options = Sample();
  bool openAfterDefaults = false;
  bool closedByEscape = false;
  WhenModal([&](QDialog& d) {
    QTest::mouseClick(Button(d, "DefaultsButton"), Qt::LeftButton);
    openAfterDefaults = d.isVisible();
    QTest::keyClick(Spin(d, "FSpTimeout"), Qt::Key_Escape);
    closedByEscape = !d.isVisible();
  });
  EXPECT_FALSE(TSettingsForm::Execute(nullptr, options, QStringLiteral("/tmp/Velorin.ini")));
  EXPECT_TRUE(openAfterDefaults);
  EXPECT_TRUE(closedByEscape);
  EXPECT_EQ(options, Sample());
}

// A 300-character folder name makes the full path far wider than the label. The shown text keeps
// its prefix and the start of the path but must fit the label's width.
TEST(SettingsDialog, ThePathLineShowsTheFileAndFitsItsWidth) {
  TSettingsForm form;
  const QString path = QStringLiteral("/home/") + QString(300, u'p') + QStringLiteral("/Velorin.ini");
  form.Build(path);
  auto* label = form.findChild<QLabel*>(QStringLiteral("PathLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().startsWith(QStringLiteral("Gespeichert in: /home/")));
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
}

// Tags 0, 2 and 3 map straight to a skin. Tags below the range give skLight and tags above give
// skDarkOrange, including the int64 extremes, so no overflow or narrowing changes the result.
TEST(SkinFromMenuTag, OutOfRangeTagsSelectTheNearestSkin) {
  const std::vector<std::pair<std::int64_t, TAppSkin>> cases = {
      {0, TAppSkin::skLight},          {3, TAppSkin::skDarkOrange},
      {2, TAppSkin::skDarkBlue},       {-1, TAppSkin::skLight},
      {4, TAppSkin::skDarkOrange},     {std::numeric_limits<std::int64_t>::min(), TAppSkin::skLight},
      {std::numeric_limits<std::int64_t>::max(), TAppSkin::skDarkOrange}};
  for (const auto& [tag, skin] : cases) EXPECT_EQ(SkinFromMenuTag(tag), skin) << tag;
}

}  // namespace
}  // namespace velorin::app
