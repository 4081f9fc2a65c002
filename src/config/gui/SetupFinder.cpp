/*
 * The Finder page: a combo of countries for the initial country, one row per country list (radio
 * for the list in use, name, Setup and QuickKeys buttons) and the search check boxes. The check
 * boxes and list names go through the binder. The initial country, the list in use, each list's
 * country flags and its quick keys are handled by hand. Flags and quick keys are written into the
 * copy as soon as their dialog is accepted. Store moves the bound controls and the chosen list
 * into the copy before StoreFinderPage writes the page.
 */
#include "config/gui/SetupFinder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/SetupRules.h"
#include "config/SetupStore.h"
#include "config/gui/SetupDialogs.h"
#include "platform/QtText.h"
#include "geo/CountryTable.h"
#include "stations/gui/SelectCountriesDlg.h"
#include "tuner/gui/QuickKeysDlg.h"
#include "ui/Prompts.h"

namespace farlo {

namespace {

// Per-list identifiers add the list index: list 3 (n = 2) has radio 1122, name 1082, Setup button
// 1142 and QuickKeys button 1162.
constexpr int kInitialList = 1002;
constexpr int kInUse0 = 1120;
constexpr int kName0 = 1080;
constexpr int kSetupList0 = 1140;
constexpr int kQuickKeys0 = 1160;
constexpr int kLastList = setting::CountryListCount - 1;  // "All countries"

QString SetupListCaption(int n) {
  if (n == kLastList) return QStringLiteral("Setup All ctys");
  // Only the list before the last is captioned with a capital "List"; for n = 0 the caption is
  // "Setup list 1".
  return n == kLastList - 1 ? QStringLiteral("Setup List %1").arg(n + 1) : QStringLiteral("Setup list %1").arg(n + 1);
}

QString QuickKeysCaption(int n) {
  // n = 0 gives "QuickKeys 1"; the last list gets no number.
  return n == kLastList ? QStringLiteral("QuickKeys") : QStringLiteral("QuickKeys %1").arg(n + 1);
}

// A group holding one check box.
QGroupBox* CheckGroup(QGroupBox* group, QCheckBox* box) {
  (new QVBoxLayout(group))->addWidget(box);
  return group;
}

}  // namespace

CSetupFinder::CSetupFinder(DocumentSettings& copy, const SetupServices& services, QWidget* parent)
    : CSetupPage(copy, services, parent) {
  setObjectName(QStringLiteral("setupFinder"));
  FinderSettings& finder = m_copy.finder;

  m_initialList = new QComboBox(this);
  m_initialList->setObjectName(QStringLiteral("combo%1").arg(kInitialList));
  m_initialList->setAccessibleName(QStringLiteral("Initial list"));
  for (int row = 0; row < kCountryCount; ++row) m_initialList->addItem(FromCp1252(CountryItemText(row)));
  // `activated` fires only on a user's choice, not on the setCurrentIndex call in Load, so loading
  // does not rewrite initCountry.
  connect(m_initialList, &QComboBox::activated, this, &CSetupFinder::OnInitialList);
  auto* initialLabel = new QLabel(QStringLiteral("&Initial list"), this);
  initialLabel->setBuddy(m_initialList);

  QCheckBox* count = MakeCheck(1043, QStringLiteral("Show &count of matches"));
  QCheckBox* bearing = MakeCheck(1046, QStringLiteral("Show on &main screen"));
  QCheckBox* afs = MakeCheck(1044, QStringLiteral("Search all lists"));
  afs->setAccessibleName(QStringLiteral("Find AFs: search all lists"));
  // The two captions differ only by a trailing blank; the accessible names set the boxes apart.
  QCheckBox* stn = MakeCheck(1045, QStringLiteral("Search all lists "));
  stn->setAccessibleName(QStringLiteral("Find Stn: search all lists"));
  m_binder.Check(count, finder.countOfMatches);
  m_binder.Check(bearing, finder.showBearingAndDistance);
  m_binder.Check(afs, finder.findAfsAllLists);
  m_binder.Check(stn, finder.findStnAllLists);

  QPushButton* power = MakeButton(1200, QStringLiteral("Po&wer Filter"));
  connect(power, &QPushButton::clicked, this, [this] {
    if (m_services.openPowerFilter) {
      // The filter dialog edits the copy's powerFilter, which Store hands to StoreFinderPage.
      m_services.openPowerFilter(this, m_copy.powerFilter);
    } else {
      Prompts().Message(this, QString::fromLatin1(kPowerFilterMissingMessage));
    }
  });

  auto* side = new QVBoxLayout;
  side->addWidget(initialLabel);
  side->addWidget(m_initialList);
  side->addWidget(count);
  side->addWidget(CheckGroup(MakeGroup(0, QStringLiteral("Bearing and distance")), bearing));
  side->addWidget(CheckGroup(MakeGroup(0, QStringLiteral("Find AFs")), afs));
  side->addWidget(CheckGroup(MakeGroup(0, QStringLiteral("Find Stn")), stn));
  side->addWidget(power);
  side->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(BuildLists(), 1);
  layout->addLayout(side);
}

QWidget* CSetupFinder::BuildLists() {
  QGroupBox* group = MakeGroup(0, QStringLiteral("Lists in use"));
  auto* grid = new QGridLayout(group);
  m_inUse = new QButtonGroup(this);
  for (int n = 0; n < setting::CountryListCount; ++n) {
    auto* radio = new QRadioButton(group);
    radio->setObjectName(QStringLiteral("radio%1").arg(kInUse0 + n));
    radio->setAccessibleName(QStringLiteral("Use list %1").arg(n + 1));
    // The button id is the list index, so checkedId() in Store is the list in use.
    m_inUse->addButton(radio, n);
    QLineEdit* name = MakeEdit(kName0 + n, QStringLiteral("Name of list %1").arg(n + 1));
    // The last list's name is read-only but still bound, so its text is stored as shown.
    name->setReadOnly(n == kLastList);
    m_names[static_cast<std::size_t>(n)] = name;
    m_binder.Text(name, m_copy.finder.countryListNames[static_cast<std::size_t>(n)]);
    QPushButton* setup = MakeButton(kSetupList0 + n, SetupListCaption(n));
    QPushButton* keys = MakeButton(kQuickKeys0 + n, QuickKeysCaption(n));
    // `n` is captured by value, so each row's buttons edit their own list.
    connect(setup, &QPushButton::clicked, this, [this, n] { SetupList(n); });
    connect(keys, &QPushButton::clicked, this, [this, n] { EditQuickKeys(n); });
    grid->addWidget(radio, n, 0);
    grid->addWidget(name, n, 1);
    grid->addWidget(setup, n, 2);
    grid->addWidget(keys, n, 3);
  }
  return group;
}

void CSetupFinder::Load() {
  CSetupPage::Load();
  const FinderSettings& finder = m_copy.finder;
  // The item whose last four characters are the code and ")".
  const QString tail = FromCp1252(finder.initCountry) + QLatin1Char(')');
  int selected = -1;
  for (int i = 0; i < m_initialList->count() && selected < 0; ++i) {
    if (m_initialList->itemText(i).endsWith(tail) && tail.size() == 4) selected = i;
  }
  // With no matching item, -1 leaves the combo with nothing selected.
  m_initialList->setCurrentIndex(selected);
  // An activeList without a matching button leaves the radios as they were.
  if (QAbstractButton* radio = m_inUse->button(finder.activeList)) radio->setChecked(true);
}

void CSetupFinder::OnInitialList(int index) {
  if (index < 0) return;
  // The choice goes into the copy at once, not at Store.
  SetInitCountry(m_copy.finder, CodeOfItem(ToCp1252(m_initialList->itemText(index))));
}

QString CSetupFinder::ListName(int n) const { return m_names[static_cast<std::size_t>(n)]->text(); }

void CSetupFinder::SetupList(int n) {
  // This is a reference into the copy: an accepted dialog replaces the flags, and Cancel leaves
  // them unchanged.
  std::string& flags = m_copy.finder.countryLists[static_cast<std::size_t>(n)];
  // The title uses the name as currently typed, which may not be stored yet.
  CSelectCountriesDlg dlg(CSelectCountriesDlg::TitleFor(ListName(n)), flags, this);
  if (Prompts().RunModal(dlg) == QDialog::Accepted) flags = dlg.Flags();
}

void CSetupFinder::EditQuickKeys(int n) {
  auto& set = m_copy.finder.quickKeys[static_cast<std::size_t>(n)];
  CQuickKeysDlg dlg(ListName(n), set, Prompts(), this);
  if (Prompts().RunModal(dlg) == QDialog::Accepted) set = dlg.Codes();
}

void CSetupFinder::Store(CConfig& config) {
  m_binder.Store();
  // With no radio checked (-1), the copy keeps its previous activeList.
  if (m_inUse->checkedId() >= 0) m_copy.finder.activeList = m_inUse->checkedId();
  // This runs after the binder's Store, so the list names written here are the typed ones.
  StoreFinderPage(config, m_copy.finder, m_copy.powerFilter);
}

}  // namespace farlo
