// "Partial Find": suggestions from the selected station, the messages that
// guard the text, and the found stations shown in the main view.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include "StationWindowsFixture.h"
#include "stations/gui/PartialFindDlg.h"

namespace farlo {
namespace {

using test::StationWindows;

QLineEdit* Text(CPartialFindDlg& dlg) { return dlg.findChild<QLineEdit*>("editText"); }

class PartialFindWindow : public StationWindows {
 protected:
  void SetUp() override {
    Start();
    ASSERT_TRUE(m_started);
  }
  // Partial Find from the View menu with a text (and check boxes) and OK.
  bool Find(const QString& text, bool piSearch = false, bool matchCase = false) {
    // Fills the text and both check boxes, then accepts; the helper returns what WithDialog gives
    // back.
    return WithDialog<CPartialFindDlg>([this] { Frame().MenuAction("&Partial Find")->trigger(); },
                                       [&](CPartialFindDlg& dlg) {
                                         Text(dlg)->setText(text);
                                         dlg.findChild<QCheckBox*>("checkPiSearch")->setChecked(piSearch);
                                         dlg.findChild<QCheckBox*>("checkMatchCase")->setChecked(matchCase);
                                         dlg.accept();
                                       });
  }
};

TEST_F(PartialFindWindow, OpensWithTheSelectedStationsFrequencyAndSuggestions) {
  ASSERT_EQ(SelectedText(), "Kaiku Pop,Espoo");
  QStringList suggestions;
  QString frequency;
  ASSERT_TRUE(WithDialog<CPartialFindDlg>([this] { Frame().MenuAction("&Partial Find")->trigger(); },
                                          [&](CPartialFindDlg& dlg) {
                                            frequency = dlg.findChild<QLineEdit*>("editFrequency")->text();
                                            auto* list = dlg.findChild<QListWidget*>("listSuggestions");
                                            for (int i = 0; i < list->count(); ++i)
                                              suggestions << list->item(i)->text();
                                            // Choosing a suggestion puts it into the text.
                                            list->setCurrentRow(1);
                                            // Row 1 of the sorted suggestions is "Kaiku", and
                                            // choosing it replaces the text.
                                            EXPECT_EQ(Text(dlg)->text(), "Kaiku");
                                          }));
  EXPECT_EQ(frequency, "94.00");
  // The suggestions come from the selected station's text "Kaiku Pop,Espoo", sorted.
  EXPECT_EQ(suggestions, QStringList({"Espoo", "Kaiku", "Kaiku Pop"}));
}

TEST_F(PartialFindWindow, PartOfANameSelectsTheStationInTheMainView) {
  // Match case is off, so the lower-case "klassi" finds "Klassinen".
  ASSERT_TRUE(Find("klassi"));
  EXPECT_TRUE(m_prompts.messages.empty());
  EXPECT_EQ(View().StationModel()->rowCount(), 1);
  EXPECT_EQ(SelectedText(), "Kaiku Klassinen,Espoo");

  // A PI pattern: every 62x3.
  ASSERT_TRUE(Find("62*3", true));
  // Two stations match the pattern, and the selection lands on "Kaiku Pop,Espoo".
  EXPECT_EQ(View().StationModel()->rowCount(), 2);
  EXPECT_EQ(SelectedText(), "Kaiku Pop,Espoo");
}

TEST_F(PartialFindWindow, RefusalsAndMissesKeepTheDialogAndTheList) {
  struct Case {
    const char* text;
    bool piSearch;
    bool matchCase;
    const char* message;  // "" when nothing is said
  };
  // The empty text draws no message, two characters are too few, "62G1" holds a letter past F,
  // "****" fixes no character, and "kaiku" fails only because match case is on.
  const Case cases[] = {
      {"", false, false, ""},
      {"ab", false, false, "\n\n  At least three characters needed  \n\n"},
      {"62G1", true, false, "\n\n     Not a PI-code        \n\n"},
      {"****", true, false, "At least one character must be defined"},
      {"kaiku", false, true, "\n\n     Match not found        \n\n"},
      {"Nowhere FM", false, false, "\n\n     Match not found        \n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The prompts collect messages across cases, so each case starts from an empty list.
    m_prompts.messages.clear();
    bool stayed = false;
    ASSERT_TRUE(WithDialog<CPartialFindDlg>([this] { Frame().MenuAction("&Partial Find")->trigger(); },
                                            [&](CPartialFindDlg& dlg) {
                                              Text(dlg)->setText(c.text);
                                              dlg.findChild<QCheckBox*>("checkPiSearch")->setChecked(c.piSearch);
                                              dlg.findChild<QCheckBox*>("checkMatchCase")->setChecked(c.matchCase);
                                              dlg.accept();
                                              // Visibility is read inside the callback, right
                                              // after accept, while the dialog still exists.
                                              stayed = dlg.isVisible();
                                            }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_prompts.messages, *c.message ? std::vector<QString>{c.message} : std::vector<QString>{});
    // After every refusal or miss the view keeps its five rows and its selection.
    EXPECT_EQ(View().StationModel()->rowCount(), 5);
    EXPECT_EQ(SelectedText(), "Kaiku Pop,Espoo");
  }
}

TEST_F(PartialFindWindow, CountOfMatchesAndTheCheckBoxesRememberedForTheRun) {
  // With a count of matches set, a find also reports how many stations matched.
  m_app->Doc().Settings().finder.countOfMatches = 1;
  ASSERT_TRUE(Find("Kaiku"));
  EXPECT_EQ(View().StationModel()->rowCount(), 4);
  EXPECT_EQ(m_prompts.messages, std::vector<QString>{"\n\n      4 matches found  \n\n"});
  // Match case is on here and "Satama" is written as the name is, so exactly one station is found.
  ASSERT_TRUE(Find("Satama", false, true));
  EXPECT_EQ(m_prompts.messages.back(), "\n\n      1 match found  \n\n");
  EXPECT_TRUE(Commands().PartialOptions().matchCase);

  // Cancel keeps the list; the boxes are remembered all the same.
  bool matchCase = false;
  // PartialFind is called directly, and the dialog opens with the boxes from the last run.
  ASSERT_TRUE(WithDialog<CPartialFindDlg>([this] { Commands().PartialFind(); },
                                          [&](CPartialFindDlg& dlg) {
                                            matchCase = dlg.findChild<QCheckBox*>("checkMatchCase")->isChecked();
                                            dlg.findChild<QCheckBox*>("checkRemoveSpaces")->setChecked(true);
                                            Text(dlg)->setText("Radio");
                                            dlg.reject();
                                          }));
  EXPECT_TRUE(matchCase);
  EXPECT_TRUE(Commands().PartialOptions().removeSpaces);
  // Cancel leaves the single row from the "Satama" find.
  EXPECT_EQ(View().StationModel()->rowCount(), 1);
  EXPECT_EQ(SelectedText(), "Satama FM,Kotka");
}

}  // namespace
}  // namespace farlo
