#include "logbook/gui/LogbookUi.h"

#include <QAbstractItemView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QHeaderView>
#include <QFontMetricsF>
#include <QList>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <utility>

#include "config/Config.h"
#include "config/SettingFormats.h"

namespace farlo {

namespace {

constexpr const char* kStoredUnits = "farloColumnUnits";

// The average character width of a font as dialogs measure it: the mean
// width of the 52 Latin letters.
double AverageCharacterWidth(const QHeaderView& header) {
  const QFontMetricsF metrics(header.font());
  const double width =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
  return width >= 1.0 ? width : 1.0;
}

}  // namespace

int DialogUnitsToPixels(const QHeaderView& header, int units) {
  return static_cast<int>(std::lround(units * AverageCharacterWidth(header) / 4.0));
}

int PixelsToDialogUnits(const QHeaderView& header, int pixels) {
  return static_cast<int>(std::lround(pixels * 4.0 / AverageCharacterWidth(header)));
}

void ApplyColumnWidths(QHeaderView& header, const std::vector<int>& widths) {
  for (std::size_t i = 0; i < widths.size() && static_cast<int>(i) < header.count(); ++i) {
    const int section = static_cast<int>(i);
    // A zero width hides the column, as an empty list-control column would.
    if (widths[i] <= 0) {
      header.hideSection(section);
    } else {
      header.showSection(section);
      header.resizeSection(section, DialogUnitsToPixels(header, widths[i]));
    }
  }
  // The last visible column fills the window; the width it was given is
  // what it keeps in the setting, however wide the window was.
  header.setProperty(kStoredUnits, QVariant::fromValue(QList<int>(widths.begin(), widths.end())));
  header.setStretchLastSection(true);
}

void FitWidthToColumns(QWidget& window, QAbstractItemView& view, const QHeaderView& header) {
  const QMargins margins = window.layout() != nullptr ? window.layout()->contentsMargins() : QMargins();
  int wanted = header.length() + 2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width() + margins.left() +
               margins.right();
  if (const QScreen* screen = window.screen()) wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
  if (wanted > window.width()) window.resize(wanted, window.height());
}

void StoreColumnWidths(const QHeaderView& header, CConfig& config, int settingId) {
  const QList<int> applied = header.property(kStoredUnits).value<QList<int>>();
  int lastVisible = -1;
  for (int i = 0; i < header.count(); ++i) {
    if (!header.isSectionHidden(i)) lastVisible = i;
  }
  std::vector<int> widths;
  for (int i = 0; i < header.count(); ++i) {
    if (header.isSectionHidden(i)) {
      widths.push_back(0);
    } else if (i == lastVisible && header.stretchLastSection() && i < applied.size() && applied[i] > 0) {
      widths.push_back(applied[i]);
    } else {
      // Three digits a width.
      widths.push_back(std::clamp(PixelsToDialogUnits(header, header.sectionSize(i)), 1, 999));
    }
  }
  config.WriteStringSetting(settingId, FormatColumnWidths(widths));
}

}  // namespace farlo
