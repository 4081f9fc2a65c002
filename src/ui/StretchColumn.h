#pragma once
// Gives one column of a table the room that a wider window leaves, so the
// texts worth reading (the station text) grow instead of the short codes.
// The column never gets narrower than its own width, which is the stored
// width at start and whatever the listener drags it to; that width, not the
// stretched one, is the one to store.

#include <QObject>

class QTableView;

namespace farlo {

class CStretchColumn final : public QObject {
  Q_OBJECT

 public:
  CStretchColumn(QTableView* table, int column);

  // The column's own width (without the stretch).
  int BaseWidth() const { return m_base; }
  // Takes the column's current width as its own, as at start.
  void TakeBaseWidth();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fit();

  QTableView* m_table;
  int m_column;
  int m_base = 0;
  bool m_fitting = false;
};

}  // namespace farlo
