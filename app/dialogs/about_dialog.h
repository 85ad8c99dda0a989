#pragma once
// The About dialog: product, version and build date, the maker's contact data (overridable in
// section "Hersteller" of the settings file) with clickable web and mail links, and a read-only
// block of system information that can be copied to the clipboard.

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <functional>

class QPlainTextEdit;

namespace velorin::app {

// A one-line label that opens nothing itself but reports a left click.
class TLinkLabel : public QLabel {
  Q_OBJECT

 public:
  TLinkLabel(const QString& caption, const QString& target, QWidget* parent);
  const QString& Target() const { return target_; }

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString target_;
};

// The header band; the short name is asked for at every paint.
class TAboutHeader : public QWidget {
 public:
  TAboutHeader(std::function<QString()> shortName, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<QString()> shortName_;
};

class TAboutForm : public QDialog {
 public:
  // Builds the dialog over `parent`, shows it modally and frees it. A settings file that exists
  // but cannot be read makes it throw std::runtime_error before anything is shown.
  static void Execute(QWidget* parent, const QString& iniFileName, const QString& sysInfo);

  explicit TAboutForm(QWidget* parent = nullptr);

  void Build(const QString& iniFileName, const QString& sysInfo);
  // ReadMakerValue of this dialog's settings file.
  QString ReadMakerValue(QStringView key, const QString& def) const;
  QLabel* AddTextLabel(const QString& text, bool bold, int top, int size);
  TLinkLabel* AddLinkLabel(const QString& caption, const QString& target, int top);
  void LinkClick(const TLinkLabel& label);
  void CopyClick();

 private:
  QString ShortName() const;

  QString FIniFileName;
  QPlainTextEdit* FInfo = nullptr;
  TAboutHeader* FHeader = nullptr;
};

}  // namespace velorin::app
