/*
 * Shows the heard squares in a table of twelve fixed columns, with their number in a label. When
 * Map is pressed, it hands the same square list to the OpenMap callback. OK accepts the dialog.
 * LabelText and Cell read back what the widgets show.
 */
#include "geo/gui/HeardLocatorsDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/QtText.h"

namespace farlo {

namespace {
constexpr int kColumns = 12;
}

CHeardLocatorsDlg::CHeardLocatorsDlg(std::vector<HeardSquare> squares, OpenMap openMap, QWidget* parent)
    : QDialog(parent), m_squares(std::move(squares)), m_openMap(std::move(openMap)) {
  setWindowTitle(QStringLiteral("Heard locators"));
  setObjectName(QStringLiteral("heardLocators"));

  m_label = new QLabel(this);
  m_label->setObjectName(QStringLiteral("label"));
  // An empty list leaves the label blank rather than showing "0 locators".
  if (!m_squares.empty()) m_label->setText(QStringLiteral("%1 locators").arg(m_squares.size()));

  // Twelve squares to a row, left to right and top to bottom, no headings.
  const int rows = static_cast<int>((m_squares.size() + kColumns - 1) / kColumns);
  m_table = new QTableWidget(rows, kColumns, this);
  m_table->setObjectName(QStringLiteral("list"));
  m_table->setAccessibleName(QStringLiteral("Heard locators"));
  m_table->horizontalHeader()->hide();
  m_table->verticalHeader()->hide();
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setShowGrid(false);
  // Each column is as wide as a wide square text plus a margin, so any square fits without
  // clipping.
  const int width = m_table->fontMetrics().horizontalAdvance(QStringLiteral("WW00")) + 14;
  for (int c = 0; c < kColumns; ++c) m_table->setColumnWidth(c, width);
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
  // Square i goes to row i / 12, column i % 12; i = 13 lands at row 1, column 1. Cells after the
  // last square get no item.
  for (std::size_t i = 0; i < m_squares.size(); ++i) {
    const int row = static_cast<int>(i / kColumns);
    const int column = static_cast<int>(i % kColumns);
    m_table->setItem(row, column, new QTableWidgetItem(FromCp1252(m_squares[i].square)));
  }
  m_table->setMinimumWidth(width * kColumns + 2 * m_table->frameWidth() + 20);

  auto* map = new QPushButton(QStringLiteral("Map"), this);
  map->setObjectName(QStringLiteral("buttonMap"));
  // With auto-default off, Enter goes to OK and never to Map.
  map->setAutoDefault(false);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("button1"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // The callback may be empty, in which case the button does nothing. The squares passed to it
  // belong to the dialog.
  connect(map, &QPushButton::clicked, this, [this] {
    if (m_openMap) m_openMap(this, m_squares);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_label);
  buttons->addStretch();
  buttons->addWidget(map);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_table);
  layout->addLayout(buttons);
  resize(m_table->minimumWidth() + 24, 360);
}

QString CHeardLocatorsDlg::LabelText() const { return m_label->text(); }

// Cells after the last square have no item and read as an empty text.
QString CHeardLocatorsDlg::Cell(int row, int column) const {
  const QTableWidgetItem* item = m_table->item(row, column);
  return item == nullptr ? QString() : item->text();
}

}  // namespace farlo
