#pragma once
// The dialog that asks for an interface's new description (ifAlias) and, for SNMP v1/v2c, for
// the write community.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velorin::app {

// The description is sent in UTF-8; the agent's limit counts bytes.
inline constexpr int kAliasMaxBytes = 64;
// What the description field lets one type, in characters (UTF-16 units).
inline constexpr int kAliasMaxChars = 64;

// The complaint for the current input, or "" when it can be written.
QString RenameComplaint(const QString& alias, const QString& community, bool askCommunity);

// Blanks and control characters removed at both ends.
QString TrimmedAlias(const QString& alias);

class TRenameForm : public QDialog {
 public:
  // Shows the dialog modally over `parent`. True when the user confirmed; only then the
  // description becomes the trimmed text and the community the text as typed.
  static bool Execute(QWidget* parent, const QString& portTitle, QString& description, QString& community,
                      bool askCommunity);

  explicit TRenameForm(QWidget* parent = nullptr);

  void Build(const QString& portTitle, bool askCommunity);
  // The current values into the fields, checked, and the focus where the user has to type.
  void Fill(const QString& description, const QString& community);
  QLabel* AddLabel(const QString& text, int top, int height);
  // Change handler of both fields: the complaint line and whether "Schreiben" is enabled.
  void Validate();

  QString Description() const;  // trimmed
  QString Community() const;    // as typed

 private:
  QLineEdit* FEdtAlias = nullptr;
  QLineEdit* FEdtCommunity = nullptr;
  QLabel* FLblInfo = nullptr;
  QPushButton* FBtnOk = nullptr;
  bool FAskCommunity = false;
};

}  // namespace velorin::app
