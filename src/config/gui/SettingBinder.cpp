/*
 * The setup pages' control-to-field wiring lives here: each binding holds a load closure that
 * writes a field into its control, a store closure that reads it back and, for number fields only,
 * a check closure. Load, Store and CheckFields walk the bindings in the order they were added. The
 * closures hold references to the bound fields, so those fields must outlive the binder.
 */
#include "config/gui/SettingBinder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "config/SetupRules.h"
#include "platform/QtText.h"

namespace farlo {

// A flag kept as an int: any nonzero value shows checked, and storing writes back only 0 or 1.
void CSettingBinder::Check(QCheckBox* box, int& field) {
  m_bindings.push_back(
      {[box, &field] { box->setChecked(field != 0); }, [box, &field] { field = box->isChecked() ? 1 : 0; }, {}});
}

void CSettingBinder::Check(QCheckBox* box, bool& field) {
  m_bindings.push_back({[box, &field] { box->setChecked(field); }, [box, &field] { field = box->isChecked(); }, {}});
}

// Blanks around the text are ignored; any text that does not parse as an int, an empty field
// included, gives -1, so callers treat a negative result as "no number".
int CSettingBinder::NumberOf(const QLineEdit* edit) {
  bool ok = false;
  const int value = edit->text().trimmed().toInt(&ok);
  return ok ? value : -1;
}

void CSettingBinder::Number(QLineEdit* edit, int& field, int digits, const std::string& label, Clamp clamp) {
  edit->setMaxLength(digits);
  // The width fits one digit more than the limit plus a margin: for five digits, the width of six
  // zeros plus 16 pixels.
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(digits + 1, QLatin1Char('0'))) + 16);
  // Only digits can be typed, so a typed value never carries a sign.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  if (clamp != nullptr) {
    // This runs on Return or when focus leaves the field; an empty field stays empty here, so the
    // check closure can still report it.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, clamp] {
      const int value = NumberOf(edit);
      if (value >= 0) edit->setText(QString::number(clamp(value)));
    });
  }
  // A stored value outside the field's range (a hand-edited setting) shows
  // as it would be stored.
  m_bindings.push_back(
      {[edit, &field, clamp] { edit->setText(QString::number(clamp ? clamp(field) : std::max(field, 0))); },
       [edit, &field, clamp] {
         // An empty field leaves the stored value as it was instead of storing -1.
         const int value = NumberOf(edit);
         if (value >= 0) field = clamp != nullptr ? clamp(value) : value;
       },
       [edit, label]() -> SetupProblem {
         // The problem points at this edit and names it by `label`.
         if (NumberOf(edit) >= 0) return {};
         return {EmptyNumberMessage(label), edit};
       }});
}

void CSettingBinder::Text(QLineEdit* edit, std::string& field) {
  m_bindings.push_back(
      {[edit, &field] { edit->setText(FromCp1252(field)); }, [edit, &field] { field = ToCp1252(edit->text()); }, {}});
}

void CSettingBinder::Load() const {
  for (const Binding& b : m_bindings) b.load();
}

void CSettingBinder::Store() const {
  for (const Binding& b : m_bindings) b.store();
}

SetupProblem CSettingBinder::CheckFields() const {
  for (const Binding& b : m_bindings) {
    // Check boxes and text fields have no check and are skipped; the first failing number field in
    // binding order wins.
    if (!b.check) continue;
    if (SetupProblem problem = b.check()) return problem;
  }
  return {};
}

}  // namespace farlo
