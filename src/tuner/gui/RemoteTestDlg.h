#pragma once
// "Remote test": the chunks the tuner interface delivers, shown as they
// arrive (number, hex, bits), for checking the wiring by eye. Opening it
// starts the tuner recorder, closing it stops it and keeps the column
// widths.

#include <QDialog>
#include <cstddef>
#include <functional>

class QTimer;
class QTreeWidget;

namespace farlo {

class CConfig;
class CTunerRecorder;

class CRemoteTestDlg : public QDialog {
  Q_OBJECT

 public:
  // `tunerTest` starts (true) or stops (false) the recorder and the
  // parser's recording; `recorder` is read every 100 ms.
  CRemoteTestDlg(const CTunerRecorder& recorder, CConfig& config, std::function<void(bool)> tunerTest,
                 QWidget* parent = nullptr);
  ~CRemoteTestDlg() override;

  static constexpr int kPollMs = 100;

  // Appends the rows the recorder has added since the last call.
  void Poll();
  // "Clear data": stop, empty the list, start again.
  void ClearData();
  QTreeWidget* List() const { return m_list; }

  void done(int result) override;

 private:
  void Finish();

  const CTunerRecorder& m_recorder;
  CConfig& m_config;
  std::function<void(bool)> m_tunerTest;
  QTreeWidget* m_list;
  QTimer* m_timer;
  std::size_t m_shown = 0;
  bool m_finished = false;
};

}  // namespace farlo
