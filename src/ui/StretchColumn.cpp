/*
 * Widens one table column to fill the viewport, re-fitting on every viewport resize (through an
 * event filter) and every header section resize. Fit sets the column to the larger of its base
 * width and what the other visible columns leave. With an 800-pixel viewport, 500 pixels of other
 * columns and a base of 200, the column becomes 300; at 600 pixels it falls back to 200. m_fitting
 * marks the resizes Fit makes itself, so they are not taken as a new base.
 */
#include "ui/StretchColumn.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace farlo {

CStretchColumn::CStretchColumn(QTableView* table, int column) : QObject(table), m_table(table), m_column(column) {
  TakeBaseWidth();
  table->viewport()->installEventFilter(this);
  connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // A resize of this column from outside becomes its new base; a resize of any other column only
    // re-fits.
    if (m_fitting) return;
    if (section == m_column) m_base = size;
    Fit();
  });
}

void CStretchColumn::TakeBaseWidth() {
  m_base = m_table->columnWidth(m_column);
  Fit();
}

bool CStretchColumn::eventFilter(QObject* watched, QEvent* event) {
  // While the table is being destroyed its viewport still gets events, and
  // the table is no table any more: qobject_cast asks the object itself.
  if (event->type() == QEvent::Resize && qobject_cast<QTableView*>(parent()) != nullptr &&
      watched == m_table->viewport())
    Fit();
  return QObject::eventFilter(watched, event);
}

void CStretchColumn::Fit() {
  const QHeaderView* header = m_table->horizontalHeader();
  int others = 0;
  for (int c = 0; c < header->count(); ++c) {
    if (c != m_column && !header->isSectionHidden(c)) others += header->sectionSize(c);
  }
  const int width = std::max(m_base, m_table->viewport()->width() - others);
  // Skipping an unchanged width avoids a needless resize and its signal.
  if (width == header->sectionSize(m_column)) return;
  m_fitting = true;
  m_table->setColumnWidth(m_column, width);
  m_fitting = false;
}

}  // namespace farlo
