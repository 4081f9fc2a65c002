#pragma once
// "Heard locators": every square in which a station has been heard, twelve
// to a row, and the "Map" button that shows them by number of stations.

#include <QDialog>
#include <functional>
#include <vector>

#include "geo/HeardSquares.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace farlo {

class CHeardLocatorsDlg : public QDialog {
  Q_OBJECT

 public:
  using OpenMap = std::function<void(QWidget* parent, const std::vector<HeardSquare>& squares)>;
  CHeardLocatorsDlg(std::vector<HeardSquare> squares, OpenMap openMap, QWidget* parent = nullptr);

  QString LabelText() const;
  // The square shown in row `row`, column `column` ("" when none).
  QString Cell(int row, int column) const;

 private:
  std::vector<HeardSquare> m_squares;
  OpenMap m_openMap;
  QLabel* m_label = nullptr;
  QTableWidget* m_table = nullptr;
};

}  // namespace farlo
