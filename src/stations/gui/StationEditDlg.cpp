/*
 * Shows one station's fields. PI, polarisation, power, status, station text, web and postal
 * address can be edited; the other fields are read-only. A change of PI may bring up a scope
 * choice between this station only and all stations whose text holds a given string. A timer keeps
 * the local time in step with the station text. accept checks the fields, then the scope, and
 * applies the edit to the database. It closes only when the station's entry was saved or left
 * unchanged, keeping the result in m_outcome.
 */
#include "stations/gui/StationEditDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "geo/LocalTime.h"
#include "platform/QtText.h"
#include "ui/Prompts.h"

namespace farlo {

namespace {
constexpr int kLocalTimeRefreshMs = 500;
}  // namespace

CStationEditDlg::CStationEditDlg(CStationDatabase& db, StationEditData opened, const IClock& clock, bool summer,
                                 IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_db(db), m_data(std::move(opened)), m_clock(clock), m_summer(summer) {
  setObjectName(QStringLiteral("stationEditDlg"));
  setWindowTitle(QStringLiteral("Station Edit"));
  setAccessibleName(windowTitle());
  const StationEditFields& f = m_data.fields;
  // Read-only fields get no length limit, because a max length of 0 is passed.
  const auto shown = [this](const char* name, const QString& accessible, const std::string& text) {
    QLineEdit* edit = AddEdit(name, accessible, text, 0);
    edit->setReadOnly(true);
    return edit;
  };

  QLineEdit* frequency = shown("editFrequency", QStringLiteral("Frequency"), f.frequency);
  QLineEdit* country = shown("editCountry", QStringLiteral("Country"), f.country);
  m_pi = AddEdit("editPi", QStringLiteral("PI"), f.pi, static_cast<int>(kEditPiLength));
  m_polarisation = AddEdit("editPolarisation", QStringLiteral("Polarisation"), f.polarisation,
                           static_cast<int>(kEditPolarisationLength));
  m_power = AddEdit("editPower", QStringLiteral("Power"), f.power, static_cast<int>(kEditPowerLength));
  m_status = AddEdit("editStatus", QStringLiteral("Status"), f.status, static_cast<int>(kEditStatusLength));
  m_stationText =
      AddEdit("editStation", QStringLiteral("Station"), f.stationText, static_cast<int>(kEditStationTextLength));
  QLineEdit* locator = shown("editLocator", QStringLiteral("Locator"), f.locator);
  QLineEdit* coordinates = shown("editCoordinates", QStringLiteral("Coordinates"), m_data.coordinates);
  QLineEdit* bearing = shown("editBearing", QStringLiteral("Bearing"), m_data.bearing);
  QLineEdit* distance = shown("editDistance", QStringLiteral("Distance"), m_data.distance);
  m_localTime = shown("editLocalTime", QStringLiteral("Local time"), m_data.localTime);
  m_web = AddEdit("editWeb", QStringLiteral("Web address"), f.web, static_cast<int>(kMaxAddressLength));
  m_postal = AddEdit("editAddress", QStringLiteral("Postal address"), f.postal, static_cast<int>(kMaxAddressLength));
  for (QLineEdit* narrow :
       {frequency, country, m_pi, m_polarisation, m_power, m_status, bearing, distance, m_localTime}) {
    // The width is a count of 'W' advances plus 12 pixels. With a 10-pixel 'W', frequency and
    // power get at most 92 pixels and the other narrow fields 62.
    const int characters = narrow == frequency || narrow == m_power ? 8 : 5;
    narrow->setMaximumWidth(narrow->fontMetrics().horizontalAdvance(QLatin1Char('W')) * characters + 12);
  }

  // A buddy makes the label's & mnemonic move the focus to its edit; unit labels have none.
  const auto label = [this](const char* text, QWidget* buddy = nullptr) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    if (buddy != nullptr) l->setBuddy(buddy);
    return l;
  };
  auto* grid = new QGridLayout;
  grid->addWidget(frequency, 0, 0);
  grid->addWidget(label("MHz"), 0, 1);
  grid->addWidget(country, 0, 2);
  grid->addWidget(label("P&I", m_pi), 1, 0);
  grid->addWidget(m_pi, 1, 1);
  grid->addWidget(label("P&ol", m_polarisation), 1, 2);
  grid->addWidget(m_polarisation, 1, 3);
  grid->addWidget(label("Po&wer", m_power), 1, 4);
  grid->addWidget(m_power, 1, 5);
  grid->addWidget(label("kW"), 1, 6);
  grid->addWidget(label("Stat&us", m_status), 1, 7);
  grid->addWidget(m_status, 1, 8);
  grid->addWidget(label("&Station", m_stationText), 2, 0);
  grid->addWidget(m_stationText, 2, 1, 1, 8);
  grid->addWidget(label("Loc"), 3, 0);
  grid->addWidget(locator, 3, 1, 1, 2);
  grid->addWidget(label("Coords"), 3, 3);
  grid->addWidget(coordinates, 3, 4, 1, 3);
  grid->addWidget(label("LT"), 3, 7);
  grid->addWidget(m_localTime, 3, 8);
  grid->addWidget(label("Bearing"), 4, 0);
  grid->addWidget(bearing, 4, 1);
  grid->addWidget(label("\xB0"), 4, 2);
  grid->addWidget(label("Dist"), 4, 3);
  grid->addWidget(distance, 4, 4);
  grid->addWidget(label("km"), 4, 5);
  grid->addWidget(label("&www", m_web), 5, 0);
  grid->addWidget(m_web, 5, 1, 1, 8);
  grid->addWidget(label("&Address", m_postal), 6, 0);
  grid->addWidget(m_postal, 6, 1, 1, 8);

  // The scope of a new PI.
  m_scope = new QGroupBox(this);
  m_scope->setObjectName(QStringLiteral("groupScope"));
  m_thisOnly = new QRadioButton(QStringLiteral("&This station only"), m_scope);
  m_thisOnly->setObjectName(QStringLiteral("radioThisStation"));
  m_all = new QRadioButton(QStringLiteral("A&ll"), m_scope);
  m_all->setObjectName(QStringLiteral("radioAll"));
  // The group makes the two choices exclusive; neither is checked until the scope is first shown.
  auto* scopeGroup = new QButtonGroup(this);
  scopeGroup->addButton(m_thisOnly);
  scopeGroup->addButton(m_all);
  m_scopeText = new QLineEdit(FromCp1252(m_data.scopeText), m_scope);
  m_scopeText->setObjectName(QStringLiteral("editScope"));
  m_scopeText->setAccessibleName(QStringLiteral("Stations whose text holds"));
  m_scopeText->setMaxLength(static_cast<int>(kEditStationTextLength));
  m_scopeCountry = new QLabel(FromCp1252(m_data.scopeCountry), m_scope);
  m_scopeCountry->setObjectName(QStringLiteral("textScopeCountry"));
  auto* scopeLayout = new QHBoxLayout(m_scope);
  scopeLayout->addWidget(m_thisOnly);
  scopeLayout->addWidget(m_all);
  scopeLayout->addWidget(m_scopeText, 1);
  scopeLayout->addWidget(m_scopeCountry);
  m_scope->setVisible(false);
  // Connected after every edit has its text, so filling the PI field does not run OnPiChanged. The
  // scope stays hidden until the PI is changed.
  connect(m_pi, &QLineEdit::textChanged, this, &CStationEditDlg::OnPiChanged);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(m_scope);
  layout->addWidget(buttons);

  // The timer is a child of the dialog and ends with it. The first refresh comes after one
  // interval; until then the opened local time stands.
  m_timer = new QTimer(this);
  m_timer->setInterval(kLocalTimeRefreshMs);
  connect(m_timer, &QTimer::timeout, this, &CStationEditDlg::RefreshLocalTime);
  m_timer->start();
  m_stationText->setFocus();
}

QLineEdit* CStationEditDlg::AddEdit(const char* name, const QString& accessible, const std::string& text,
                                    int maxLength) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(accessible);
  // A max length of 0 or less leaves the QLineEdit default.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  edit->setText(FromCp1252(text));
  // Puts the cursor at the start so a long text shows its beginning.
  edit->setCursorPosition(0);
  return edit;
}

StationEditFields CStationEditDlg::Fields() const {
  // Starting from the opened fields carries the read-only ones, such as frequency, country and
  // locator, through unchanged.
  StationEditFields f = m_data.fields;
  f.pi = ToCp1252(m_pi->text());
  f.polarisation = ToCp1252(m_polarisation->text());
  f.power = ToCp1252(m_power->text());
  f.status = ToCp1252(m_status->text());
  f.stationText = ToCp1252(m_stationText->text());
  f.web = ToCp1252(m_web->text());
  f.postal = ToCp1252(m_postal->text());
  return f;
}

// isHidden reflects the widget's own hidden state, not whether the dialog is on screen, so it
// answers correctly before the dialog is shown.
bool CStationEditDlg::ScopeShown() const { return !m_scope->isHidden(); }

void CStationEditDlg::OnPiChanged() {
  const bool shown = IsScopeChoiceShown(m_data.fields.pi, ToCp1252(m_pi->text()));
  // The first time the scope appears, "This station only" is checked; after that, the user's
  // choice stays while the PI is edited.
  if (shown && !m_thisOnly->isChecked() && !m_all->isChecked()) m_thisOnly->setChecked(true);
  m_scope->setVisible(shown);
}

void CStationEditDlg::RefreshLocalTime() {
  const QString text =
      FromCp1252(GetStationLocalTime(m_clock, m_data.fields.country, ToCp1252(m_stationText->text()), m_summer));
  if (m_localTime->text() != text) m_localTime->setText(text);
}

void CStationEditDlg::accept() {
  const bool scope = ScopeShown();
  // With the scope shown and no choice made, OK does nothing.
  if (scope && !m_thisOnly->isChecked() && !m_all->isChecked()) return;
  StationEditFields fields = Fields();
  // The fields are checked before the scope; each failure shows its message and keeps the dialog
  // open for another try.
  const std::string problem = CheckStationEditFields(m_data.fields, fields);
  if (!problem.empty()) {
    m_prompts.Message(this, FromCp1252(problem));
    return;
  }
  // "All" counts only while the scope is shown.
  const bool all = scope && m_all->isChecked();
  const std::string scopeText = ToCp1252(m_scopeText->text());
  const std::string scopeProblem = CheckEditScope(m_data.fields, fields, all, scopeText);
  if (!scopeProblem.empty()) {
    m_prompts.Message(this, FromCp1252(scopeProblem));
    return;
  }
  StationEditOutcome outcome = ApplyStationEdit(m_db, m_data, fields, scopeText, all);
  const std::string message = StationEditMessage(outcome);
  // The message is shown whether or not the dialog then closes.
  if (!message.empty()) m_prompts.Message(this, FromCp1252(message));
  // The station itself could not be saved: the edit stays for another try or
  // Cancel.
  if (outcome.entryChanged && outcome.save.status != EditSaveStatus::kSaved) return;
  // The outcome is kept only when the dialog closes, so after Cancel Outcome stays as constructed.
  m_outcome = std::move(outcome);
  QDialog::accept();
}

}  // namespace farlo
