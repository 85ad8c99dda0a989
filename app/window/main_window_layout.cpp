// The main window's controls and menu, built in code: three input rows, the grid above the
// history chart with a splitter between them, the status bar and the main menu.

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/window/command_guard.h"
#include "app/window/connection_captions.h"
#include "app/window/elided_label.h"
#include "app/chart/history_chart.h"
#include "app/window/main_window.h"
#include "app/window/menu_shortcuts_first.h"
#include "app/grid/port_grid.h"
#include "app/settings/secure_store.h"

namespace velorin::app {

namespace {

// UpdateControls gives the v3 row its own height, 38 or 0, replacing this one for that row.
constexpr int kRowHeight = 38;
constexpr int kStatusBarHeight = 26;
// Initial share of the chart in the splitter. kChartMinHeight is a floor the user cannot drag
// below, since the splitter's children cannot collapse.
constexpr int kChartHeight = 270;
constexpr int kChartMinHeight = 120;
constexpr int kSplitterHandle = 6;

// Keeps the array's order, so a combo's item index equals the index into the caption array.
template <std::size_t N>
QStringList Captions(const std::array<const char*, N>& texts) {
  QStringList list;
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

#ifndef Q_OS_MACOS
// The platform's quit key; Ctrl+Q where the platform names none.
QKeySequence QuitShortcut() {
  // A platform may bind several keys to Quit; the first one is taken.
  const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
  return keys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : keys.first();
}
#endif

// Only for rows made by AddRow, whose layout is a QHBoxLayout; the static_cast does no check.
QHBoxLayout* RowLayout(QWidget* row) { return static_cast<QHBoxLayout*>(row->layout()); }

}  // namespace

// `parent` must already have a layout. Margins of 5 above and below leave 28 of the 38 pixels for
// the controls. Spacing is 0 because PlaceInRow puts an explicit gap before each control.
QWidget* TfrmMain::AddRow(QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setFixedHeight(kRowHeight);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(4, 5, 6, 5);
  layout->setSpacing(0);
  parent->layout()->addWidget(row);
  return row;
}

// The gap comes before the control, so `leftMargin` is the distance to the previous item in the
// row. The fixed width keeps controls from stretching; the stretch added at the row's end packs
// them to the left.
void TfrmMain::PlaceInRow(QWidget* row, QWidget* control, int width, int leftMargin) {
  QHBoxLayout* layout = RowLayout(row);
  layout->addSpacing(leftMargin);
  layout->addWidget(control);
  control->setFixedWidth(width);
}

// Right-aligned, so the caption sits against the field that follows it.
QLabel* TfrmMain::AddRowLabel(QWidget* row, const QString& text, int width) {
  auto* label = new QLabel(text, row);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setWordWrap(false);
  PlaceInRow(row, label, width, 10);
  return label;
}

QLineEdit* TfrmMain::AddRowEdit(QWidget* row, const QString& prompt, int width) {
  auto* edit = new QLineEdit(row);
  edit->setPlaceholderText(prompt);
  PlaceInRow(row, edit, width, 4);
  return edit;
}

QComboBox* TfrmMain::AddRowCombo(QWidget* row, const QStringList& items, int width) {
  auto* combo = new QComboBox(row);
  combo->addItems(items);
  combo->setCurrentIndex(0);
  PlaceInRow(row, combo, width, 4);
  return combo;
}

QPushButton* TfrmMain::AddRowButton(QWidget* row, const QString& caption, void (TfrmMain::*handler)(), int width,
                                    int leftMargin) {
  auto* button = new QPushButton(caption, row);
  button->setAutoDefault(false);
  PlaceInRow(row, button, width, leftMargin);
  // The window is the connection's context, so the connection ends with it. The clicked flag is
  // dropped, and the handler runs as a command.
  connect(button, &QPushButton::clicked, this, [this, handler] { RunCommand(handler); });
  return button;
}

QCheckBox* TfrmMain::AddRowCheck(QWidget* row, const QString& caption, int width) {
  auto* check = new QCheckBox(caption, row);
  PlaceInRow(row, check, width, 10);
  return check;
}

void TfrmMain::BuildUI() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);

  // Row 1: connection and the main commands.
  QWidget* row1 = AddRow(central);
  AddRowLabel(row1, QStringLiteral("Host/IP:"), 64);
  FEdtHost = AddRowEdit(row1, QStringLiteral("z.B. 192.168.1.1"), 140);
  FLblCommunity = AddRowLabel(row1, QStringLiteral("Community:"), 88);
  FEdtCommunity = AddRowEdit(row1, QStringLiteral("kivrel"), 110);
  AddRowLabel(row1, QStringLiteral("Version:"), 64);
  FCbVersion = AddRowCombo(row1, Captions(VersionCaptions), 65);
  // Index 2 means v3 in UpdateControls, so this default hides the v3 row. No change handler is
  // connected yet, so nothing runs here.
  FCbVersion->setCurrentIndex(1);
  AddRowLabel(row1, QStringLiteral("Port:"), 42);
  FEdtPort = AddRowEdit(row1, QStringLiteral("161"), 55);
  // Accepts digits only, including an empty field; the range is not checked here.
  FEdtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), FEdtPort));
  FEdtPort->setText(QStringLiteral("161"));
  AddRowLabel(row1, QStringLiteral("Intervall:"), 72);
  FCbInterval = AddRowCombo(row1,
                            {QStringLiteral("1 s"), QStringLiteral("2 s"), QStringLiteral("5 s"),
                             QStringLiteral("10 s"), QStringLiteral("30 s"), QStringLiteral("60 s")},
                            70);
  // The item order must match IntervalSeconds: index 2 is the "5 s" item and IntervalSeconds[2] is
  // 5.
  FCbInterval->setCurrentIndex(2);
  // The larger gap of 16 sets the buttons apart from the input fields.
  FBtnLoad = AddRowButton(row1, QStringLiteral("Interfaces laden"), &TfrmMain::LoadClick, 120, 16);
  FBtnStart = AddRowButton(row1, QStringLiteral("Start"), &TfrmMain::StartClick, 80);
  FBtnStop = AddRowButton(row1, QStringLiteral("Stop"), &TfrmMain::StopClick, 80);
  FBtnExport = AddRowButton(row1, QStringLiteral("CSV-Export"), &TfrmMain::ExportClick, 100);
  RowLayout(row1)->addStretch(1);

  // Row 2: the SNMPv3 credentials; no height unless v3 is chosen.
  FBarV3 = AddRow(central);
  AddRowLabel(FBarV3, QStringLiteral("v3-Benutzer:"), 90);
  FEdtUser = AddRowEdit(FBarV3, QStringLiteral("Benutzername"), 110);
  AddRowLabel(FBarV3, QStringLiteral("Auth:"), 42);
  FCbAuth = AddRowCombo(FBarV3, Captions(AuthProtocolCaptions), 85);
  // Index 0 of either combo disables the password fields that depend on it in UpdateControls.
  FCbAuth->setCurrentIndex(2);
  AddRowLabel(FBarV3, QStringLiteral("Passwort:"), 70);
  FEdtAuthPwd = AddRowEdit(FBarV3, QStringLiteral("Auth-Passwort"), 110);
  FEdtAuthPwd->setEchoMode(QLineEdit::Password);
  AddRowLabel(FBarV3, QStringLiteral("Priv:"), 40);
  FCbPriv = AddRowCombo(FBarV3, Captions(PrivProtocolCaptions), 135);
  FCbPriv->setCurrentIndex(2);
  AddRowLabel(FBarV3, QStringLiteral("Passwort:"), 70);
  FEdtPrivPwd = AddRowEdit(FBarV3, QStringLiteral("Privacy-Passwort"), 110);
  FEdtPrivPwd->setEchoMode(QLineEdit::Password);
  AddRowLabel(FBarV3, QStringLiteral("Kontext:"), 62);
  FEdtContext = AddRowEdit(FBarV3, QStringLiteral("optional"), 80);
  FChkSavePwd = AddRowCheck(FBarV3, QStringLiteral("Passwörter speichern"), 175);
  FChkSavePwd->setToolTip(
      QStringLiteral("Auf diesem System werden Passwörter nie gespeichert; sie müssen bei jedem Programmstart neu "
                     "eingegeben werden."));
  // Without a secure store the box stays disabled, and its tooltip explains why.
  FChkSavePwd->setEnabled(secure_store::IsAvailable());
  RowLayout(FBarV3)->addStretch(1);

  // Row 3: view switches, statistics and description commands, the device line.
  QWidget* row3 = AddRow(central);
  FChkOnlyUp = AddRowCheck(row3, QStringLiteral("nur aktive Ports (up)"), 190);
  AddRowLabel(row3, QStringLiteral("Filter:"), 48);
  FEdtFilter = AddRowEdit(row3, QStringLiteral("Name, Beschreibung, IP, Index ..."), 200);
  FChkScaleSpeed = AddRowCheck(row3, QStringLiteral("Diagramm-Skala = Portgeschwindigkeit"), 300);
  FBtnReset = AddRowButton(row3, QStringLiteral("Statistik zurücksetzen"), &TfrmMain::ResetStatsClick, 175);
  FBtnRename = AddRowButton(row3, QStringLiteral("Beschreibung ändern ..."), &TfrmMain::RenameClick, 185);
  FBtnRename->setToolTip(
      QStringLiteral("ifAlias des ausgewählten Interfaces per SNMP SET ändern (auch per Doppelklick)"));
  // The stretch factor of 1 gives the device line whatever width the row has left. Since it
  // ignores its width hint, it shrinks and elides instead.
  FLblDevice = new TElidedLabel(row3);
  RowLayout(row3)->addSpacing(14);
  RowLayout(row3)->addWidget(FLblDevice, 1);

  // The body is added after the three rows, so in the column it takes the height they leave.
  BuildBody();
  BuildStatusBar();

  // Change handlers go on last, so that setting the defaults above never runs them while later
  // controls do not exist yet.
  for (QComboBox* combo : {FCbVersion, FCbAuth, FCbPriv})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { RunCommand(&TfrmMain::ConnectionComboChange); });
  connect(FChkOnlyUp, &QCheckBox::toggled, this, [this] { RunCommand(&TfrmMain::FilterChange); });
  connect(FEdtFilter, &QLineEdit::textChanged, this, [this] { RunCommand(&TfrmMain::FilterChange); });
  // ScaleSpeedChange takes the checked flag, and RunCommand only calls handlers without arguments,
  // so RunGuarded is called directly.
  connect(FChkScaleSpeed, &QCheckBox::toggled, this,
          [this](bool checked) { RunGuarded(this, [this, checked] { ScaleSpeedChange(checked); }); });
}

void TfrmMain::BuildBody() {
  FSplitter = new QSplitter(Qt::Vertical, centralWidget());
  FSplitter->setHandleWidth(kSplitterHandle);
  // Neither the grid nor the chart can be dragged to zero height.
  FSplitter->setChildrenCollapsible(false);
  centralWidget()->layout()->addWidget(FSplitter);

  FGrid = new PortGrid(FSplitter);
  FGrid->setContentsMargins(4, 0, 4, 0);
  FChart = new HistoryChart(FSplitter);
  FChart->setMinimumHeight(kChartMinHeight);
  FSplitter->addWidget(FGrid);
  FSplitter->addWidget(FChart);
  // On a resize the extra height goes to the grid, and the chart keeps its size.
  FSplitter->setStretchFactor(0, 1);
  FSplitter->setStretchFactor(1, 0);
  // The sizes act as a ratio: with a window height of 760 against 270, the chart gets about a
  // quarter of the splitter's real height.
  FSplitter->setSizes({height(), kChartHeight});

  // The signal carries a port pointer, so RunGuarded is called directly rather than RunCommand.
  connect(FGrid, &PortGrid::PortSelected, this,
          [this](monitor::TPortInfo* port) { RunGuarded(this, [this, port] { GridSelectCell(port); }); });
  connect(FGrid, &PortGrid::SortChanged, this, [this] { RunCommand(&TfrmMain::RefreshGrid); });
  // index.row() is a row of the view. GridCellDblClick bounds-checks it against FGrid->Visible()
  // before using it.
  connect(FGrid->View(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    RunGuarded(this, [this, index] { GridCellDblClick(index.column(), index.row()); });
  });
}

void TfrmMain::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  // Fixed height with no size grip; the status label elides long texts at this height.
  bar->setFixedHeight(kStatusBarHeight);
  bar->setSizeGripEnabled(false);
  FLblStatus = new TElidedLabel(bar);
  FLblStatus->setContentsMargins(8, 0, 0, 0);
  // The stretch factor makes the label fill the bar, so its elided text uses the full width.
  bar->addWidget(FLblStatus, 1);
}

// The action is owned by the window. A null handler connects nothing, as for the skin items, which
// BuildMenu connects itself. An empty shortcut sets none.
QAction* TfrmMain::AddMenuItem(QMenu* parent, const QString& text, void (TfrmMain::*handler)(),
                               const QKeySequence& shortcut) {
  auto* item = new QAction(text, this);
  parent->addAction(item);
  if (handler != nullptr) connect(item, &QAction::triggered, this, [this, handler] { RunCommand(handler); });
  if (!shortcut.isEmpty()) item->setShortcut(shortcut);
  return item;
}

void TfrmMain::BuildMenu() {
  FMainMenu = menuBar();

  QMenu* file = FMainMenu->addMenu(QStringLiteral("&Datei"));
  AddMenuItem(file, QStringLiteral("&CSV-Export..."), &TfrmMain::ExportClick, QKeySequence(Qt::CTRL | Qt::Key_S));
#ifndef Q_OS_MACOS
  // macOS brings its own Quit in the application menu; elsewhere the program offers it here.
  file->addSeparator();
  AddMenuItem(file, QStringLiteral("&Beenden"), &TfrmMain::QuitClick, QuitShortcut());
#endif

  QMenu* settings = FMainMenu->addMenu(QStringLiteral("&Einstellungen"));
  AddMenuItem(settings, QStringLiteral("&Einstellungen..."), &TfrmMain::SettingsClick,
              QKeySequence(Qt::CTRL | Qt::Key_E));
  settings->addSeparator();
  QMenu* skins = settings->addMenu(QStringLiteral("&Darstellung"));
  // Stores each action at its skin's enum value; the four calls below fill all four slots that the
  // loop after them reads.
  const auto addSkin = [&](TAppSkin skin, const char* caption) {
    FMiSkin[static_cast<std::size_t>(skin)] = AddMenuItem(skins, QString::fromUtf8(caption), nullptr, {});
  };
  addSkin(TAppSkin::skDark, "Dunkel \u2013 &grüne Akzente");
  addSkin(TAppSkin::skDarkBlue, "Dunkel \u2013 &blaue Akzente");
  addSkin(TAppSkin::skDarkOrange, "Dunkel \u2013 &orange Akzente");
  addSkin(TAppSkin::skLight, "&Hell");
  settings->addSeparator();
  AddMenuItem(settings, QStringLiteral("Einstellungsdatei (&INI) öffnen..."), &TfrmMain::OpenIniClick, {});

  QMenu* help = FMainMenu->addMenu(QStringLiteral("&Hilfe"));
  AddMenuItem(help, QStringLiteral("&Info..."), &TfrmMain::InfoClick, QKeySequence(Qt::Key_F1));

  // The skin items form one radio group; each knows its skin by its data.
  auto* group = new QActionGroup(this);
  // Exclusive, so checking one skin item unchecks the others.
  group->setExclusive(true);
  for (std::size_t i = 0; i < FMiSkin.size(); ++i) {
    QAction* item = FMiSkin[i];
    item->setCheckable(true);
    // The stored index equals the TAppSkin value, because FMiSkin is indexed by it.
    item->setData(static_cast<qlonglong>(i));
    group->addAction(item);
    // SkinClick needs the triggering action, so the connection goes here instead of through
    // AddMenuItem's handler.
    connect(item, &QAction::triggered, this, [this, item] { RunGuarded(this, [this, item] { SkinClick(item); }); });
  }
  // Runs once the items are checkable and grouped.
  UpdateSkinMenu();

  auto* shortcutsFirst = new TMenuShortcutsFirst(*FMainMenu, this);
  // Only line edits that exist now are watched. FormCreate runs BuildUI before BuildMenu, so all
  // input fields are included, but a field created later is not.
  for (QLineEdit* field : findChildren<QLineEdit*>()) shortcutsFirst->Watch(field);
}

}  // namespace velorin::app
