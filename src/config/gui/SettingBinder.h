#pragma once
// Binds the controls of a setup page to the fields of the sheet's copy of
// the settings, so each page only says which control edits which field:
// a check box to a flag, a number field to an integer with its clamp, a text
// field to a text. Load fills the controls, Store takes them back, Check
// names the first number field left empty.

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace farlo {

// What keeps a page from being stored: the message and the control to fix.
struct SetupProblem {
  std::string message;  // empty: nothing wrong
  QWidget* widget = nullptr;
  explicit operator bool() const { return !message.empty(); }
};

class CSettingBinder {
 public:
  using Clamp = int (*)(int);

  void Check(QCheckBox* box, int& field);
  void Check(QCheckBox* box, bool& field);
  // An unsigned number of at most `digits` digits. With a clamp, leaving the
  // field replaces its number by the clamped one, so the field shows what
  // will be stored. `label` names the field in the message for an empty one.
  void Number(QLineEdit* edit, int& field, int digits, const std::string& label, Clamp clamp = nullptr);
  void Text(QLineEdit* edit, std::string& field);

  void Load() const;
  void Store() const;
  SetupProblem CheckFields() const;

  // The number a field shows now, or -1 when it is empty.
  static int NumberOf(const QLineEdit* edit);

 private:
  struct Binding {
    std::function<void()> load;
    std::function<void()> store;
    std::function<SetupProblem()> check;
  };
  std::vector<Binding> m_bindings;
};

}  // namespace farlo
