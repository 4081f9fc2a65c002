/*
 * A centered plain-text label for the receiver's signal level. It is hidden at creation, shows
 * itself when given a level or a text, and hides again when told there is no level.
 */
#include "ui/SignalLevelLabel.h"

namespace farlo {

CSignalLevelLabel::CSignalLevelLabel(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("signalLevel"));
  setAccessibleName(QStringLiteral("Signal level"));
  setToolTip(QStringLiteral("Signal level the receiver reports"));
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignCenter);
  hide();
}

void CSignalLevelLabel::ShowLevel(bool has, double dbf) {
  if (!has) {
    if (isVisible()) hide();
    return;
  }
  // Worked case: 23.456 dBf shows as "Signal 23.5 dBf"; the text is only reset when it differs.
  const QString text = QStringLiteral("Signal %1 dBf").arg(dbf, 0, 'f', 1);
  if (text != this->text()) setText(text);
  if (isHidden()) show();
}

void CSignalLevelLabel::ShowText(const QString& text) {
  if (text != this->text()) setText(text);
  if (isHidden()) show();
}

}  // namespace farlo
