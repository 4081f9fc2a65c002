#pragma once
// Ostrin's main dialog: an editable
// drop-down list of "COM1".."COM4" (on Linux followed by the serial devices
// that exist) whose choice is written to the setting Ostrin/COMport that
// Farlo reads at start. Opening reads the stored value;
// closing writes one, however the dialog closes (OK, Cancel, Esc, the close
// button) -- exactly one write per showing.
//
// The About command: on Windows "&About Ostrin..." (identifier 16) on the
// window's system menu; elsewhere, where Qt cannot reach a system menu, the
// dialog's context menu and F1.

#include <QDialog>
#include <QStringList>

#include "OstrinSettings.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ostrin {

class COstrinDlg : public QDialog {
  Q_OBJECT

 public:
  // The system-menu command identifier of "&About Ostrin...".
  static constexpr unsigned kIdmAboutBox = 0x0010;

  // Offers the serial devices of this system (none on Windows).
  explicit COstrinDlg(COstrinSettings& settings, QWidget* parent = nullptr);
  // Offers `devices` after "COM1".."COM4".
  COstrinDlg(COstrinSettings& settings, const QStringList& devices, QWidget* parent = nullptr);

  // Writes the chosen port, once per showing, then closes.
  void done(int result) override;

  // Shows the About dialog modally.
  void ShowAbout();

  QComboBox* PortCombo() const { return m_combo; }
  QLabel* TextLabel() const { return m_text; }
  // Linux: what COM1 to COM4 stand for; null on Windows.
  QLabel* DeviceNote() const { return m_note; }
  QGroupBox* Frame() const { return m_frame; }
  QPushButton* OkButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }
  // The About entry of the context menu (with F1); null on Windows, where the
  // command sits on the system menu.
  QAction* AboutAction() const { return m_about; }

 protected:
  void showEvent(QShowEvent* event) override;
#ifdef Q_OS_WIN
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

 private:
  void OnOpen();
  QStringList Items() const;
  // Windows: appends the About command to the system menu (once).
  void AddAboutCommand();

  COstrinSettings& m_settings;
  QGroupBox* m_frame = nullptr;
  QLabel* m_text = nullptr;
  QLabel* m_note = nullptr;
  QComboBox* m_combo = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QAction* m_about = nullptr;
  bool m_open = false;  // between reading the value and writing it
#ifdef Q_OS_WIN
  bool m_systemMenu = false;  // the system menu already has the command
#endif
};

}  // namespace ostrin
