#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QStandardItemModel>

#include "platform/QtSelection.h"

namespace farlo {
namespace {

TEST(QtSelection, WholeRowsComeOnceInAscendingOrder) {
  QStandardItemModel model(6, 3);
  QItemSelectionModel selection(&model);
  EXPECT_TRUE(SelectedRows(selection).empty());

  const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
  // Selected out of order, and one row twice.
  selection.select(model.index(4, 0), rows);
  selection.select(model.index(1, 2), rows);
  selection.select(model.index(4, 1), rows);
  // A single cell is no selected row.
  selection.select(model.index(2, 1), QItemSelectionModel::Select);
  EXPECT_EQ(SelectedRows(selection), (std::vector<int>{1, 4}));
}

}  // namespace
}  // namespace farlo
