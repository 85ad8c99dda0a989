// The connection fields, the view switches and the options between the window and the settings
// file.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <optional>

#include "app/settings/ini_file.h"
#include "app/window/main_window.h"
#include "app/settings/secure_store.h"
#include "app/settings/settings_keys.h"
#include "app/settings/settings_path.h"

namespace velorin::app {

namespace {

int ReadIndex(const IniFile& ini, QStringView section, QStringView key, std::int32_t def, int last) {
  return std::clamp<std::int32_t>(ini.ReadInteger(section, key, def), 0, last);
}

// The port field as a number: 161 for an empty field or anything that is no whole number.
std::int32_t PortFieldValue(const QString& text) {
  return ParseIniInteger(text.toStdString()).value_or(ini::kDefaultPort);
}

}  // namespace

bool TfrmMain::LoadSettings() {
  using namespace ini;
  const QString path = GetIniFileName();
  if (!FileExists(path)) return true;
  // A file that cannot be read or decoded leaves the controls as built; it is never written over.
  const std::optional<IniFile> file = IniFile::Open(path);
  if (!file) return false;
  const IniFile& f = *file;

  FEdtHost->setText(f.ReadString(kSectionSnmp, kHost, QString()));
  FEdtCommunity->setText(f.ReadString(kSectionSnmp, kCommunity, kDefaultCommunity.toString()));
  FCbVersion->setCurrentIndex(ReadIndex(f, kSectionSnmp, kVersion, kDefaultVersion, 2));
  FEdtUser->setText(f.ReadString(kSectionSnmpV3, kUser, QString()));
  FCbAuth->setCurrentIndex(ReadIndex(f, kSectionSnmpV3, kAuthProtocol, kDefaultAuthProtocol, 6));
  FCbPriv->setCurrentIndex(ReadIndex(f, kSectionSnmpV3, kPrivProtocol, kDefaultPrivProtocol, 6));
  FEdtContext->setText(f.ReadString(kSectionSnmpV3, kContext, QString()));
  FChkSavePwd->setChecked(f.ReadBool(kSectionSnmpV3, kSavePasswords, false) && secure_store::IsAvailable());
  if (FChkSavePwd->isChecked()) {
    FEdtAuthPwd->setText(secure_store::Unprotect(f.ReadString(kSectionSnmpV3, kAuthPassword, QString())));
    FEdtPrivPwd->setText(secure_store::Unprotect(f.ReadString(kSectionSnmpV3, kPrivPassword, QString())));
  }
  FEdtPort->setText(QString::number(f.ReadInteger(kSectionSnmp, kPort, kDefaultPort)));
  FCbInterval->setCurrentIndex(ReadIndex(f, kSectionSnmp, kInterval, kDefaultInterval, 5));
  FChkOnlyUp->setChecked(f.ReadBool(kSectionView, kOnlyUp, false));
  FChkScaleSpeed->setChecked(f.ReadBool(kSectionView, kScaleSpeed, false));
  return true;
}

bool TfrmMain::SaveSettings() noexcept {
  using namespace ini;
  try {
    const QString path = GetIniFileName();
    // A missing file gives an empty one; one that cannot be read or decoded is left alone rather
    // than replaced by what this window knows.
    std::optional<IniFile> file = IniFile::Open(path);
    if (!file) return false;
    IniFile& f = *file;

    f.WriteString(kSectionSnmp, kHost, FEdtHost->text());
    f.WriteString(kSectionSnmp, kCommunity, FEdtCommunity->text());
    f.WriteInteger(kSectionSnmp, kVersion, FCbVersion->currentIndex());
    f.WriteString(kSectionSnmpV3, kUser, FEdtUser->text());
    f.WriteInteger(kSectionSnmpV3, kAuthProtocol, FCbAuth->currentIndex());
    f.WriteInteger(kSectionSnmpV3, kPrivProtocol, FCbPriv->currentIndex());
    f.WriteString(kSectionSnmpV3, kContext, FEdtContext->text());
    f.WriteBool(kSectionSnmpV3, kSavePasswords, FChkSavePwd->isChecked());
    if (FChkSavePwd->isChecked()) {
      f.WriteString(kSectionSnmpV3, kAuthPassword, secure_store::Protect(FEdtAuthPwd->text()));
      f.WriteString(kSectionSnmpV3, kPrivPassword, secure_store::Protect(FEdtPrivPwd->text()));
    } else {
      f.DeleteKey(kSectionSnmpV3, kAuthPassword);
      f.DeleteKey(kSectionSnmpV3, kPrivPassword);
    }
    f.WriteInteger(kSectionSnmp, kPort, PortFieldValue(FEdtPort->text()));
    f.WriteInteger(kSectionSnmp, kInterval, FCbInterval->currentIndex());
    f.WriteBool(kSectionView, kOnlyUp, FChkOnlyUp->isChecked());
    f.WriteBool(kSectionView, kScaleSpeed, FChkScaleSpeed->isChecked());
    FOptions.Save(f);
    // Written atomically: a failed write leaves the old file whole.
    return f.Save(path);
  } catch (...) {
    // Saving the settings never disturbs the program.
    return false;
  }
}

}  // namespace velorin::app
