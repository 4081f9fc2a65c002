#pragma once
// The selected rows of a list or table, as the windows act on them.

#include <vector>

class QItemSelectionModel;

namespace farlo {

// The rows of which every column is selected, each once, in ascending order.
std::vector<int> SelectedRows(const QItemSelectionModel& selection);

}  // namespace farlo
