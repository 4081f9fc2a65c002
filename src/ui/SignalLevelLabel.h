#pragma once
// The signal level a live receiver reports ("41.5 dBf"), shown below the RDS
// quality; hidden while the source reports none.

#include <QLabel>

namespace farlo {

class CSignalLevelLabel : public QLabel {
  Q_OBJECT

 public:
  explicit CSignalLevelLabel(QWidget* parent = nullptr);
  // `has` false hides the level (no source that reports one).
  void ShowLevel(bool has, double dbf);
  // A software radio's level in its own words ("Signal -23.5 dBFS, ...").
  void ShowText(const QString& text);
};

}  // namespace farlo
