// "Country Info": the active countries with their line counts, sorting by a
// header, the stored column widths, and a double click that shows a list.

#include <gtest/gtest.h>

#include <filesystem>

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "StationWindowsFixture.h"
#include "config/SettingIds.h"
#include "geo/CountryTable.h"
#include "stations/gui/CountryInfoDlg.h"

namespace farlo {
namespace {

using test::StationWindows;

// Builds one '0' per country table row and sets '1' at the row FindCountryRow gives for each code,
// so a character's index is the country's row.
std::string FlagsFor(std::initializer_list<const char*> codes) {
  std::string flags(kCountryCount, '0');
  for (const char* c : codes) flags[static_cast<std::size_t>(FindCountryRow(c))] = '1';
  return flags;
}

// Reads one column from every top-level item, top to bottom, so the shown row order can be
// compared with a QStringList.
QStringList Column(QTreeWidget* list, int column) {
  QStringList texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
  return texts;
}

class CountryInfoWindow : public StationWindows {
 protected:
  void SetUp() override {
    // List 0: Albania and Denmark (no lists), Finland and Sweden.
    m_store.WriteString("Finder", "CountryList0", FlagsFor({"ALB", "DNK", "FIN", "SWE"}));
    // The flags are written to the store before Start, so the started application sees these four
    // countries as active.
    Start();
    ASSERT_TRUE(m_started);
  }
};

// The rows keep country table order, and the Lines total is the column's sum, 0 + 0 + 5 + 2 = 7,
// shown with a trailing blank.
TEST_F(CountryInfoWindow, ListsTheActiveCountriesWithTheirLinesAndTotals) {
  CCountryInfoDlg dlg(m_app->Stations(), m_app->Config(), m_prompts);
  EXPECT_EQ(dlg.windowTitle(), "Country Info");
  QTreeWidget* list = dlg.List();
  QStringList titles;
  for (int c = 0; c < list->columnCount(); ++c) titles << list->headerItem()->text(c);
  EXPECT_EQ(titles, QStringList({"Abbr", "Country", "PI", "ECC", "Lines"}));
  EXPECT_EQ(Column(list, 0), QStringList({"ALB", "DNK", "FIN", "SWE"}));
  EXPECT_EQ(Column(list, 1), QStringList({"Albania", "Denmark", "Finland", "Sweden"}));
  EXPECT_EQ(Column(list, 4), QStringList({"0", "0", "5", "2"}));
  EXPECT_EQ(dlg.findChild<QLabel*>("textLines")->text(), "7 ");
  EXPECT_EQ(dlg.findChild<QLabel*>("textLists")->text(), "4 ");
  // The stored widths " 36135 95 36 44".
  EXPECT_EQ(list->columnWidth(0), 36);
  // Each stored width takes three characters, so " 36135 95 36 44" splits into " 36", "135", "
  // 95", " 36" and " 44" for columns 0 to 4.
  EXPECT_EQ(list->columnWidth(1), 135);
  EXPECT_EQ(list->columnWidth(4), 44);
}

// The current item is set to FIN before any sort, so each check after a header click also shows
// that the selection moved with its row.
TEST_F(CountryInfoWindow, HeadersSortAndKeepTheSelectedCountry) {
  CCountryInfoDlg dlg(m_app->Stations(), m_app->Config(), m_prompts);
  QTreeWidget* list = dlg.List();
  list->setCurrentItem(list->topLevelItem(2));  // FIN
  // ALB and DNK share the PI digit "9"; equal keys come in reverse table order.
  emit list->header()->sectionClicked(2);
  EXPECT_EQ(Column(list, 0), QStringList({"FIN", "DNK", "ALB", "SWE"}));
  EXPECT_EQ(list->currentItem()->text(0), "FIN");
  // A click on the Lines header leaves the PI order from the click before.
  emit list->header()->sectionClicked(4);
  EXPECT_EQ(Column(list, 0), QStringList({"FIN", "DNK", "ALB", "SWE"})) << "\"Lines\" does not sort";
  // Sorting by Abbr brings back the table order.
  emit list->header()->sectionClicked(0);
  EXPECT_EQ(Column(list, 0), QStringList({"ALB", "DNK", "FIN", "SWE"}));
}

TEST_F(CountryInfoWindow, ColumnWidthsGoBackToTheSettingWhenTheWindowCloses) {
  // The store's write count is taken first, so a close with unchanged widths can be shown to write
  // nothing.
  const int writes = m_store.WriteCount();
  {
    CCountryInfoDlg dlg(m_app->Stations(), m_app->Config(), m_prompts);
    dlg.reject();
  }
  EXPECT_EQ(m_store.WriteCount(), writes) << "unchanged widths write nothing";
  CCountryInfoDlg dlg(m_app->Stations(), m_app->Config(), m_prompts);
  dlg.List()->setColumnWidth(1, 150);
  dlg.reject();
  // Only column 1's field changes, from "135" to "150"; the other four fields keep their stored
  // text.
  EXPECT_EQ(m_app->Config().ReadStringSetting(setting::CountryInfoLbCols), " 36150 95 36 44");
}

TEST_F(CountryInfoWindow, EnterOnALineOpensItAsADoubleClickDoes) {
  CCountryInfoDlg dlg(m_app->Stations(), m_app->Config(), m_prompts);
  dlg.show();
  QTreeWidget* list = dlg.List();
  list->setFocus();
  // Two Down presses reach FIN, the third row, and Return then accepts the dialog with FIN as the
  // chosen code.
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.ChosenCode(), "FIN");
}

TEST_F(CountryInfoWindow, ADoubleClickShowsTheCountrysListOrSaysItIsMissing) {
  // Opens the window from the menu, double-clicks the line whose Abbr column is exactly the code,
  // and checks whether the window closed; a window that stays open is rejected before the helper
  // returns.
  const auto open = [this](const char* code, bool closes) {
    return WithDialog<CCountryInfoDlg>([this] { Frame().MenuAction("&Country Info")->trigger(); },
                                       [code, closes](CCountryInfoDlg& dlg) {
                                         QTreeWidget* list = dlg.List();
                                         const auto items = list->findItems(code, Qt::MatchExactly, 0);
                                         ASSERT_EQ(items.size(), 1);
                                         emit list->itemDoubleClicked(items.front(), 0);
                                         EXPECT_EQ(dlg.isVisible(), !closes) << code;
                                         if (!closes) dlg.reject();
                                       });
  };
  // Sweden has two lines, so its list fills the view with two rows.
  ASSERT_TRUE(open("SWE", true));
  EXPECT_EQ(View().StationModel()->rowCount(), 2);
  EXPECT_EQ(SelectedText(), "Radio Sol,Stockholm") << "keyed with the frequency 94.00";
  EXPECT_TRUE(m_prompts.messages.empty());

  // A country without stations: the window says so and stays open for
  // another choice.
  ASSERT_TRUE(open("DNK", false));
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  // The expected path is built with std::filesystem, so its separator is the platform's, as in the
  // message.
  const QString listFile = QString::fromStdString((std::filesystem::path("ListFiles") / "DNK.lst.txt").string());
  EXPECT_EQ(m_prompts.messages[0], "\n\n    List not found: no stations of Denmark (DNK) are loaded;    \n    " +
                                       listFile + " is missing.    \n\n");
  EXPECT_EQ(View().StationModel()->rowCount(), 2) << "the list stays";
}

}  // namespace
}  // namespace farlo
