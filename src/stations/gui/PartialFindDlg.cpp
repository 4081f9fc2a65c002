/*
 * Collects a frequency, a search text and three options for a partial-text station search. The
 * suggestion list is built from the given entry text, and clicking or moving through it copies a
 * suggestion into the text field. Both OK and a double-clicked suggestion reach the overridden
 * accept, which runs RunPartialFind. The dialog closes only when the search found something, and
 * the outcome is kept for the caller. Otherwise it shows any message and stays open so the text
 * can be corrected.
 */
#include "stations/gui/PartialFindDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "platform/QtText.h"
#include "ui/Prompts.h"

namespace farlo {

CPartialFindDlg::CPartialFindDlg(CStationDatabase& db, const std::string& entry, const std::string& frequency,
                                 const PartialFindOptions& options, bool countOfMatches, IPrompts& prompts,
                                 QWidget* parent)
    : QDialog(parent),
      m_prompts(prompts),
      m_db(db),
      m_countOfMatches(countOfMatches),
      m_frequency(new QLineEdit(this)),
      m_text(new QLineEdit(this)),
      m_suggestions(new QListWidget(this)),
      m_matchCase(new QCheckBox(QStringLiteral("Match &case"), this)),
      m_removeSpaces(new QCheckBox(QStringLiteral("&Remove spaces"), this)),
      m_piSearch(new QCheckBox(QStringLiteral("P&I search"), this)) {
  setObjectName(QStringLiteral("partialFindDlg"));
  setWindowTitle(QStringLiteral("Partial Find"));
  setAccessibleName(windowTitle());

  m_frequency->setObjectName(QStringLiteral("editFrequency"));
  m_frequency->setAccessibleName(QStringLiteral("Frequency"));
  // Six characters match the width of the frequency column of a search key.
  m_frequency->setMaxLength(6);
  // Padding is trimmed for display; accept restores it to six characters.
  m_frequency->setText(FromCp1252(frequency).trimmed());
  m_text->setObjectName(QStringLiteral("editText"));
  m_text->setAccessibleName(QStringLiteral("Search text"));
  m_suggestions->setObjectName(QStringLiteral("listSuggestions"));
  m_suggestions->setAccessibleName(QStringLiteral("Suggestions"));
  for (const std::string& s : BuildPartialFindSuggestions(entry)) m_suggestions->addItem(FromCp1252(s));
  m_matchCase->setObjectName(QStringLiteral("checkMatchCase"));
  m_removeSpaces->setObjectName(QStringLiteral("checkRemoveSpaces"));
  m_piSearch->setObjectName(QStringLiteral("checkPiSearch"));
  m_matchCase->setChecked(options.matchCase);
  m_removeSpaces->setChecked(options.removeSpaces);
  m_piSearch->setChecked(options.piSearch);

  connect(m_suggestions, &QListWidget::itemClicked, this, &CPartialFindDlg::Choose);
  // Moving the selection with the keyboard fills the text field just as a click does.
  connect(m_suggestions, &QListWidget::currentItemChanged, this, &CPartialFindDlg::Choose);
  // Choose copies the text first, so accept searches for the double-clicked suggestion.
  connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    Choose(item);
    accept();
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept is virtual, so this connection runs the overridden accept and its search, not a plain
  // close.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* frequencyLabel = new QLabel(QStringLiteral("&Frequency"), this);
  frequencyLabel->setBuddy(m_frequency);
  auto* textLabel = new QLabel(QStringLiteral("&Search text"), this);
  textLabel->setBuddy(m_text);
  auto* suggestionsLabel = new QLabel(QStringLiteral("S&uggestions"), this);
  suggestionsLabel->setBuddy(m_suggestions);

  auto* grid = new QGridLayout(this);
  grid->addWidget(frequencyLabel, 0, 0);
  grid->addWidget(m_frequency, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("MHz"), this), 0, 2);
  grid->addWidget(textLabel, 1, 0);
  grid->addWidget(m_text, 1, 1, 1, 2);
  grid->addWidget(suggestionsLabel, 2, 0, Qt::AlignTop);
  grid->addWidget(m_suggestions, 2, 1, 1, 2);
  grid->addWidget(m_matchCase, 3, 1, 1, 2);
  grid->addWidget(m_removeSpaces, 4, 1, 1, 2);
  grid->addWidget(m_piSearch, 5, 1, 1, 2);
  grid->addWidget(buttons, 6, 0, 1, 3);
  m_suggestions->setMinimumHeight(120);
  m_text->setFocus();
}

PartialFindOptions CPartialFindDlg::Options() const {
  return {m_matchCase->isChecked(), m_removeSpaces->isChecked(), m_piSearch->isChecked()};
}

void CPartialFindDlg::Choose(QListWidgetItem* item) {
  // currentItemChanged can deliver a null item when the list has no current row, so the field is
  // left as it is.
  if (item != nullptr) m_text->setText(item->text());
}

void CPartialFindDlg::accept() {
  // The frequency field's text, right-aligned in six characters as keys hold it.
  const std::string frequency = ToCp1252(m_frequency->text().trimmed().rightJustified(6, QLatin1Char(' ')));
  // The options are read from the check boxes at this moment, so changes made while the dialog is
  // open count.
  PartialFindOutcome outcome = RunPartialFind(m_db, frequency, ToCp1252(m_text->text()), Options(), m_countOfMatches);
  if (!outcome.search.Found()) {
    // A refusal or nothing found: the text can be corrected. An empty text
    // says nothing.
    if (!outcome.message.empty()) m_prompts.Message(this, FromCp1252(outcome.message));
    m_text->setFocus();
    return;
  }
  // The outcome is stored only on success, so a failed attempt leaves the previous result in
  // place.
  m_outcome = std::move(outcome);
  // The base accept is called so the dialog closes without running the search again.
  QDialog::accept();
}

}  // namespace farlo
