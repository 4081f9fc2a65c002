/*
 * Edits a flag string that holds one '1' or '0' per row of the country table, shown as checkable
 * lines. The constructor widens the given flags to exactly kCountryCount characters and checks the
 * lines from it. Clear all and Set All change only the check marks. accept copies the marks back
 * into m_flags, so Flags reflects the user's changes only after OK.
 */
#include "stations/gui/SelectCountriesDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/QtText.h"
#include "geo/CountryTable.h"

namespace farlo {

namespace {

// Every line starts with a blank, so typing a country's first letters
// looks past it, as it would find the name without it.
class CCountryCheckList final : public QListWidget {
 public:
  using QListWidget::QListWidget;

  void keyboardSearch(const QString& search) override {
    if (search.isEmpty()) return;
    // Keys typed within the application's keyboard input interval add to the same prefix; the
    // first key, or a longer pause, starts a new one.
    if (!m_typing.isValid() || m_typing.elapsed() > QApplication::keyboardInputInterval()) m_typed.clear();
    m_typing.start();
    m_typed += search;
    // With no current row the search starts at row 0.
    const int start = std::max(0, currentRow());
    for (int step = 0; step < count(); ++step) {
      // The same letters again stay on the line; a new first letter moves on.
      const int row = (start + step + (m_typed.size() == 1 ? 1 : 0)) % count();
      // trimmed drops the leading blank before the case-insensitive prefix test; when no line
      // matches, the current row stays.
      if (item(row)->text().trimmed().startsWith(m_typed, Qt::CaseInsensitive)) {
        setCurrentRow(row);
        return;
      }
    }
  }

 private:
  // The letters typed so far and the time since the last one, which decides whether the next key
  // extends them.
  QString m_typed;
  QElapsedTimer m_typing;
};

}  // namespace

CSelectCountriesDlg::CSelectCountriesDlg(const QString& title, const std::string& flags, QWidget* parent)
    : QDialog(parent), m_list(new CCountryCheckList(this)) {
  setObjectName(QStringLiteral("selectCountriesDlg"));
  setWindowTitle(title);
  setAccessibleName(title);
  m_flags.reserve(kCountryCount);
  for (int i = 0; i < kCountryCount; ++i) m_flags.push_back(IsCountryFlagged(flags, i) ? '1' : '0');

  auto* heading = new QLabel(QStringLiteral("Select active countries"), this);
  m_list->setObjectName(QStringLiteral("list1080"));
  m_list->setAccessibleName(QStringLiteral("Countries"));
  heading->setBuddy(m_list);
  for (int i = 0; i < kCountryCount; ++i) {
    const std::string_view row = GetCountryRow(i);
    const std::string text = " " + GetCountryName(row) + " (" + GetCountryCode(row) + ")";
    auto* item = new QListWidgetItem(FromCp1252(text), m_list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(m_flags[static_cast<std::size_t>(i)] == '1' ? Qt::Checked : Qt::Unchecked);
  }
  m_list->setMinimumSize(300, 360);
  // An empty table leaves the list without a current row.
  if (m_list->count() > 0) m_list->setCurrentRow(0);

  auto* clearAll = new QPushButton(QStringLiteral("&Clear all"), this);
  clearAll->setObjectName(QStringLiteral("button3"));
  auto* setAll = new QPushButton(QStringLiteral("&Set All"), this);
  setAll->setObjectName(QStringLiteral("button4"));
  connect(clearAll, &QPushButton::clicked, this, [this] { SetAll(false); });
  connect(setAll, &QPushButton::clicked, this, [this] { SetAll(true); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(clearAll);
  row->addWidget(setAll);
  row->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(m_list, 1);
  layout->addLayout(row);
  layout->addWidget(buttons);
  m_list->setFocus();
}

QString CSelectCountriesDlg::TitleFor(const QString& listName) { return QStringLiteral("Setup %1").arg(listName); }

void CSelectCountriesDlg::SetAll(bool checked) {
  // Changes only the check marks; m_flags stays as it was until accept, so Cancel discards this
  // too.
  for (int i = 0; i < m_list->count(); ++i) m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CSelectCountriesDlg::accept() {
  // The bound on kCountryCount keeps the index inside m_flags even if the list held more lines.
  for (int i = 0; i < m_list->count() && i < kCountryCount; ++i)
    m_flags[static_cast<std::size_t>(i)] = m_list->item(i)->checkState() == Qt::Checked ? '1' : '0';
  QDialog::accept();
}

}  // namespace farlo
