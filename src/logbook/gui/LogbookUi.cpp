#include "logbook/gui/LogbookUi.h"

#include <QDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <utility>

#include "config/Config.h"
#include "config/SettingFormats.h"

namespace farlo {

namespace {

std::function<bool(QWidget*, const QString&)>& Answerer() {
  static std::function<bool(QWidget*, const QString&)> answerer;
  return answerer;
}

std::function<int(QDialog&)>& Runner() {
  static std::function<int(QDialog&)> runner;
  return runner;
}

}  // namespace

bool AskYesNo(QWidget* parent, const QString& text) {
  if (Answerer()) return Answerer()(parent, text);
  return QMessageBox::question(parent, QStringLiteral("Farlo"), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

void SetQuestionAnswerer(std::function<bool(QWidget*, const QString&)> answerer) { Answerer() = std::move(answerer); }

int RunModal(QDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

void SetModalRunner(std::function<int(QDialog&)> runner) { Runner() = std::move(runner); }

void ApplyColumnWidths(QHeaderView& header, const std::vector<int>& widths) {
  for (std::size_t i = 0; i < widths.size() && static_cast<int>(i) < header.count(); ++i) {
    const int section = static_cast<int>(i);
    // A zero width hides the column, as an empty list-control column would.
    if (widths[i] <= 0) {
      header.hideSection(section);
    } else {
      header.showSection(section);
      header.resizeSection(section, widths[i]);
    }
  }
}

void StoreColumnWidths(const QHeaderView& header, CConfig& config, int settingId) {
  std::vector<int> widths;
  for (int i = 0; i < header.count(); ++i) widths.push_back(header.isSectionHidden(i) ? 0 : header.sectionSize(i));
  config.WriteStringSetting(settingId, FormatColumnWidths(widths));
}

}  // namespace farlo
