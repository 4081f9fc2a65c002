#pragma once
// What the logbook windows share: their list columns' stored widths.

#include <vector>

class QAbstractItemView;
class QHeaderView;
class QWidget;

namespace farlo {

class CConfig;

// Column widths of a header from and back to their "%3d" setting. The
// stored widths are dialog units (a quarter of the font's average character
// width), so a column holds the same text at any font size; they are turned
// into pixels with the header's font and back. The last visible column takes
// the width that the window has beyond the columns, and grows with it.
void ApplyColumnWidths(QHeaderView& header, const std::vector<int>& widths);
void StoreColumnWidths(const QHeaderView& header, CConfig& config, int settingId);
// Widens a window so that the columns of its list show without scrolling,
// at most to nine tenths of its screen's width.
void FitWidthToColumns(QWidget& window, QAbstractItemView& view, const QHeaderView& header);
// One width in dialog units as pixels of the header's font, and back.
int DialogUnitsToPixels(const QHeaderView& header, int units);
int PixelsToDialogUnits(const QHeaderView& header, int pixels);

}  // namespace farlo
