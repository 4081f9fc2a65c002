#pragma once
// Ostrin's own, very small settings code. It shares nothing with Farlo but
// the place where the value lives: QSettings in the native format,
// organisation "Quorvane", application "Farlo", group "Ostrin", key
// "COMport". On Windows that is the key
// HKEY_CURRENT_USER\Software\Quorvane\Farlo\Ostrin, REG_SZ value "COMport"
// (company key "Quorvane\Farlo", application "Ostrin", no section); on Linux the group [Ostrin] of
// ~/.config/Quorvane/Farlo.conf. Farlo reads the same value
// as its setting 210 (section Ostrin, key COMport).

#include <QString>

class QSettings;

namespace ostrin {

class COstrinSettings {
 public:
  // The user's own settings: every read or write opens its own QSettings
  // and lets go of it at once, so Ostrin holds no registry handle between
  // the two.
  COstrinSettings();
  // A settings scope chosen by the caller, for instance in a test.
  explicit COstrinSettings(QSettings& settings);

  // The stored port name, "COM1" when there is none.
  QString ReadPort() const;
  // Stores the port name and flushes it; failures are not reported.
  void WritePort(const QString& port);

  // Where the value is kept, for the dialog's text: "Windows registry" there,
  // elsewhere the settings file's path with this system's separators.
  QString Location() const;

 private:
  QSettings* m_settings = nullptr;  // not owned; null means "open a fresh one"
};

// The list item that a stored port name selects: exactly 4 characters select
// index (fourth character - '1'), which is -1 (nothing) when that lies outside
// 0..3; any other length selects the first item.
int ItemIndexForPort(const QString& port);

// The port name written for a list item: "COM%d" of index + 1 for 0..3,
// "COM1" for anything else (no item selected).
QString PortForItemIndex(int index);

}  // namespace ostrin
