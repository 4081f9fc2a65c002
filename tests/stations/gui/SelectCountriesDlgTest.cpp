/*
 * Tests a country chooser that shows one checkable line per country table row, ticked from a flag
 * string with one character per row. The flags can be edited with the buttons, the space key and
 * typed letters, but Flags() keeps the given string until OK. A string shorter than the table
 * reads as unticked rows.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "geo/CountryTable.h"
#include "stations/gui/SelectCountriesDlg.h"

namespace farlo {
namespace {

QListWidget* List(CSelectCountriesDlg& dlg) { return dlg.findChild<QListWidget*>(QStringLiteral("list1080")); }

TEST(SelectCountriesDlg, ShowsEveryCountryTickedByItsFlag) {
  std::string flags(kCountryCount, '0');
  const int fin = FindCountryRow("FIN");
  flags[static_cast<std::size_t>(fin)] = '1';
  CSelectCountriesDlg dlg(CSelectCountriesDlg::TitleFor(QStringLiteral("list 1")), flags);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Setup list 1"));
  QListWidget* list = List(dlg);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), kCountryCount);
  // Each line starts with a blank before the name and code.
  EXPECT_EQ(list->item(fin)->text(), QStringLiteral(" Finland (FIN)"));
  // Typing a name's first letters finds its line past the leading blank.
  list->setCurrentRow(0);
  // Typing "finl" moves past the leading blank to Finland's row.
  QTest::keyClicks(list, QStringLiteral("finl"));
  EXPECT_EQ(list->currentRow(), fin);
  EXPECT_EQ(list->item(fin)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
}

TEST(SelectCountriesDlg, ButtonsAndSpaceEditTheFlagsWhichOnlyOkStores) {
  struct Case {
    const char* button;  // clicked before the space toggles row 2
    char expectedRow2;
    char expectedOthers;
  };
  for (const Case& c : {Case{"button3", '1', '0'}, Case{"button4", '0', '1'}}) {
    SCOPED_TRACE(c.button);
    // Only row 0 starts ticked, so each button's effect shows on rows 0 and the last row, and row
    // 2 shows the space's toggle.
    const std::string given = std::string("10") + std::string(kCountryCount - 2, '0');
    CSelectCountriesDlg dlg(QStringLiteral("Setup RDS Country -string"), given);
    dlg.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
    QListWidget* list = List(dlg);
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(dlg.Flags(), given) << "nothing is stored before OK";
    dlg.accept();
    ASSERT_EQ(dlg.Flags().size(), static_cast<std::size_t>(kCountryCount));
    EXPECT_EQ(dlg.Flags()[2], c.expectedRow2);
    EXPECT_EQ(dlg.Flags()[0], c.expectedOthers);
    EXPECT_EQ(dlg.Flags()[kCountryCount - 1], c.expectedOthers);
  }
}

TEST(SelectCountriesDlg, AShortFlagStringReadsAsUnticked) {
  CSelectCountriesDlg dlg(QStringLiteral("Setup Power filtered countries"), "1");
  // The one-character string is padded with '0' to the table's length.
  EXPECT_EQ(dlg.Flags(), "1" + std::string(kCountryCount - 1, '0'));
  dlg.reject();
  EXPECT_EQ(dlg.Flags().size(), static_cast<std::size_t>(kCountryCount));
}

}  // namespace
}  // namespace farlo
