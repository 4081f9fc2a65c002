/*
 * The Own locator page is a grid with one row per own location: six coordinate fields, each with
 * its own validator and length, a description, a read-only Maidenhead locator and a radio for the
 * location in use. Load splits each stored coordinate string into the six fields and then
 * recalculates the locators. Calculate fills a row's locator only when all six fields are filled.
 * Check reports the first row that breaks CheckOwnLocation. Store rebuilds the coordinate strings
 * from the fields before StoreLocatorPage writes them with the active choice.
 */
#include "config/gui/SetupLocator.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "config/SetupStore.h"
#include "platform/QtText.h"

namespace farlo {

namespace {

// Control identifiers of row i (1..5): base + i.
constexpr std::array<int, 6> kFieldBase = {1500, 1510, 1520, 1530, 1540, 1550};
// For row 2: fields 1502, 1512, 1522, 1532, 1542, 1552, description 1557 and locator 1562; its
// radio is kActive0 + r, here 1227.
constexpr int kDescriptionBase = 1555;
constexpr int kLocatorBase = 1560;
constexpr int kActive0 = 1226;
const std::array<const char*, 6> kFieldNames = {"latitude degrees",  "latitude minutes",  "N or S",
                                                "longitude degrees", "longitude minutes", "E or W"};
// The hemisphere fields take one letter in either case, or nothing; the other fields take digits
// only.
const std::array<const char*, 6> kFieldPatterns = {"[0-9]*", "[0-9]*", "[NSns]?", "[0-9]*", "[0-9]*", "[EWew]?"};

}  // namespace

CSetupLocator::CSetupLocator(DocumentSettings& copy, const SetupServices& services, QWidget* parent)
    : CSetupPage(copy, services, parent) {
  setObjectName(QStringLiteral("setupLocator"));
  auto* grid = new QGridLayout(this);
  const std::array<const char*, 10> headings = {"Lat",         "",           "",       "Long", "", "",
                                                "Description", "Maidenhead", "Active", ""};
  // Columns 0 to 8 hold the six fields, the description, the locator and the radio.
  for (int c = 0; c < 9; ++c)
    grid->addWidget(new QLabel(QString::fromLatin1(headings[static_cast<std::size_t>(c)])), 0, c);
  m_active = new QButtonGroup(this);
  for (int r = 0; r < setting::OwnLocationCount; ++r) {
    Row& row = m_rows[static_cast<std::size_t>(r)];
    const int number = r + 1;
    for (std::size_t f = 0; f < row.fields.size(); ++f) {
      // Each field's length limit comes from kOwnFieldLengths, in the same order as kFieldNames.
      QLineEdit* edit = MakeEdit(kFieldBase[f] + number,
                                 QStringLiteral("Own location %1 %2").arg(number).arg(QLatin1String(kFieldNames[f])),
                                 static_cast<int>(kOwnFieldLengths[f]));
      edit->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kFieldPatterns[f])), edit));
      // The halves are typed as letters and kept in upper case.
      if (kOwnFieldLengths[f] == 1) {
        // textEdited fires only on user edits, not on setText, so the upper-casing does not
        // retrigger itself.
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) { edit->setText(text.toUpper()); });
      }
      // A one-character field comes out 1 × 14 + 16 = 30 pixels wide.
      edit->setMaximumWidth(static_cast<int>(kOwnFieldLengths[f]) * 14 + 16);
      row.fields[f] = edit;
      grid->addWidget(edit, number, static_cast<int>(f));
    }
    row.description = MakeEdit(kDescriptionBase + number, QStringLiteral("Own location %1 description").arg(number));
    row.locator = MakeEdit(kLocatorBase + number, QStringLiteral("Own location %1 Maidenhead").arg(number));
    // The locator is only shown, never typed: Calculate fills it.
    row.locator->setReadOnly(true);
    row.locator->setFocusPolicy(Qt::NoFocus);
    auto* active = new QRadioButton(this);
    active->setObjectName(QStringLiteral("radio%1").arg(kActive0 + r));
    active->setAccessibleName(QStringLiteral("Own location %1 active").arg(number));
    m_active->addButton(active, r);
    grid->addWidget(row.description, number, 6);
    grid->addWidget(row.locator, number, 7);
    grid->addWidget(active, number, 8);
  }
  QPushButton* calculate = MakeButton(3, QStringLiteral("&Calculate"));
  connect(calculate, &QPushButton::clicked, this, &CSetupLocator::Calculate);
  grid->addWidget(calculate, setting::OwnLocationCount + 1, 7);
  grid->setRowStretch(setting::OwnLocationCount + 2, 1);
  grid->setColumnStretch(6, 1);
}

OwnLocationFields CSetupLocator::FieldsOf(const Row& row) const {
  // Blanks around a field are dropped before the rules see it.
  const auto text = [&row](std::size_t f) { return ToCp1252(row.fields[f]->text().trimmed()); };
  return {text(0), text(1), text(2), text(3), text(4), text(5)};
}

void CSetupLocator::Load() {
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    const OwnLocation& location = m_copy.ownLocations[r];
    const OwnLocationFields f = SplitOwnCoordinates(location.coordinates);
    const std::array<const std::string*, 6> values = {&f.latDegrees, &f.latMinutes, &f.northSouth,
                                                      &f.lonDegrees, &f.lonMinutes, &f.eastWest};
    for (std::size_t i = 0; i < values.size(); ++i) m_rows[r].fields[i]->setText(FromCp1252(*values[i]));
    m_rows[r].description->setText(FromCp1252(location.description));
  }
  // An activeLocation without a matching radio leaves the radios as they were.
  if (QAbstractButton* active = m_active->button(m_copy.activeLocation)) active->setChecked(true);
  // Recalculating here makes the locator column match the fields just loaded.
  Calculate();
}

void CSetupLocator::Calculate() {
  for (Row& row : m_rows) {
    const OwnLocationFields f = FieldsOf(row);
    // A partly filled row shows an empty locator rather than a stale one.
    row.locator->setText(AllFieldsFilled(f) ? FromCp1252(OwnLocator(f)) : QString());
  }
}

SetupProblem CSetupLocator::Check() {
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    // Rows are numbered from 1 in the message; the problem points at the row's first field.
    const std::string problem = CheckOwnLocation(static_cast<int>(r) + 1, FieldsOf(m_rows[r]));
    if (!problem.empty()) return {problem, m_rows[r].fields[0]};
  }
  return {};
}

void CSetupLocator::Store(CConfig& config) {
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    const OwnLocationFields f = FieldsOf(m_rows[r]);
    // A row left empty stays empty rather than fourteen blanks.
    m_copy.ownLocations[r].coordinates = AnyFieldFilled(f) ? BuildOwnCoordinates(f) : std::string();
    m_copy.ownLocations[r].description = ToCp1252(m_rows[r].description->text());
  }
  // Both the checked radio's id, -1 when none is checked, and the copy's previous active index are
  // passed on.
  StoreLocatorPage(config, m_copy.ownLocations, m_active->checkedId(), m_copy.activeLocation);
}

}  // namespace farlo
