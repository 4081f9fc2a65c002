#pragma once
// What the logbook windows share: the Yes/No questions they ask and the way
// their modal dialogs run. Both can be replaced, so widget tests answer a
// question or drive a dialog instead of blocking on it.

#include <QString>
#include <functional>
#include <vector>

class QAbstractItemView;
class QDialog;
class QHeaderView;
class QWidget;

namespace farlo {

class CConfig;

// A Yes/No message box with the title "Farlo"; true for Yes.
bool AskYesNo(QWidget* parent, const QString& text);
// nullptr: back to message boxes.
void SetQuestionAnswerer(std::function<bool(QWidget*, const QString&)> answerer);

// Runs a modal dialog (exec) and returns its result code. A runner installed
// by a test gets the dialog, may drive it, and returns the result itself.
int RunModal(QDialog& dialog);
void SetModalRunner(std::function<int(QDialog&)> runner);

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
