#pragma once
// The quick-keys dialog: the 60 codes of one quick-key set, one button each.
// A click picks a country for the key ("Select QuickKey"); a click with Ctrl
// held empties it. Key 0 is the initial country and cannot be changed here.

#include <QDialog>
#include <QString>
#include <array>
#include <string>

#include "config/SettingIds.h"

class QPushButton;

namespace farlo {

class IPrompts;
class CQuickKeysDlg : public QDialog {
  Q_OBJECT

 public:
  using CodeSet = std::array<std::string, setting::QuickKeySlots>;

  CQuickKeysDlg(const QString& title, const CodeSet& codes, IPrompts& prompts, QWidget* parent = nullptr);

  // The codes as edited (handed back on OK; the caller drops them on Cancel).
  const CodeSet& Codes() const { return m_codes; }

  // Key k was clicked, with or without Ctrl held.
  void OnKey(int k, bool ctrlHeld);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  IPrompts& m_prompts;
  CodeSet m_codes;
  std::array<QPushButton*, setting::QuickKeySlots> m_buttons{};
  Qt::KeyboardModifiers m_clickModifiers;
};

}  // namespace farlo
