/*
 * Collects the row numbers that a Qt selection model reports as fully selected and returns them
 * sorted ascending.
 */
#include "platform/QtSelection.h"

#include <QItemSelectionModel>
#include <algorithm>

namespace farlo {

std::vector<int> SelectedRows(const QItemSelectionModel& selection) {
  std::vector<int> rows;
  for (const QModelIndex& index : selection.selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace farlo
