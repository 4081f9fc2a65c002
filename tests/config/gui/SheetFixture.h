#pragma once
// A started Farlo with the "Properties" sheet opened from its menu, and the
// dialogs that pages open driven by the test instead of blocking.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "config/gui/SetupSheet.h"
#include "ui/AppFixture.h"
#include "ui/MainFrame.h"

namespace farlo::test {

class SheetFixture : public AppFixture {
 protected:
  SheetFixture() {
    m_prompts.runModal = [this](QDialog& dialog) {
      ++dialogsRun;
      if (!driveDialog) return static_cast<int>(QDialog::Rejected);
      return driveDialog(dialog);
    };
  }

  CMainFrame& Frame() { return *m_app->Frame(); }

  // Options › Properties, as the user opens it.
  CSetupSheet& OpenSheet() {
    Frame().MenuAction(QStringLiteral("&Properties"))->trigger();
    QApplication::processEvents();
    auto sheets = Frame().findChildren<CSetupSheet*>();
    EXPECT_EQ(sheets.size(), 1);
    return *sheets.back();
  }
  static QPushButton* SheetButton(CSetupSheet& sheet, QDialogButtonBox::StandardButton which) {
    return sheet.findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->button(which);
  }
  // OK; true when the sheet closed.
  bool Confirm(CSetupSheet& sheet) {
    SheetButton(sheet, QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    return Frame().findChildren<CSetupSheet*>().empty() || !sheet.isVisible();
  }

  template <typename T>
  static T* Find(QWidget& parent, const QString& name) {
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
  }
  // Shows the page and clicks the box, as the user does.
  static void Click(CSetupSheet& sheet, int page, const QString& name) {
    sheet.Tabs()->setCurrentIndex(page);
    QAbstractButton* button = Find<QAbstractButton>(sheet, name);
    // On the box or the start of its caption: a check box laid out wide
    // does not react to a click on its empty right part.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(qMin(8, button->width() / 2), button->height() / 2));
  }

  int ReadInt(int id) { return m_app->Config().ReadIntSetting(id); }
  std::string ReadString(int id) { return m_app->Config().ReadStringSetting(id); }

  std::function<int(QDialog&)> driveDialog;
  int dialogsRun = 0;
};

}  // namespace farlo::test

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
