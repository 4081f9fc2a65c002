// The "Frequency" dialog refuses typed text that is not a frequency and says
// why, instead of reading "94..3" as 94.00.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "ui/FrequencyDlg.h"

namespace farlo {
namespace {

// One typed entry: the text, the result expected after Enter, and the reason the label should
// show.
struct Typed {
  const char* text;
  const char* result;  // nullptr: refused, the dialog stays open
  const char* reason;
};

TEST(FrequencyDlg, OkTakesOnlyAFrequencyAndSaysWhyOtherwise) {
  // Digits without a point are read as tenths ("875" gives 87.5 and "1015" gives 101.5), a comma
  // counts as the decimal point, and 108.1 is refused for being above 108.00.
  const Typed cases[] = {
      {"94..3", nullptr, "\"94..3\" is not a frequency: more than one decimal point"},
      {"94.00abc", nullptr, "\"94.00abc\" is not a frequency: 'a' is not part of a number"},
      {"108.1", nullptr, "\"108.1\" is outside 87.50 to 108.00 MHz"},
      {"875", " 87.50", ""},
      {"1015", "101.50", ""},
      {"88,3", " 88.30", ""},
  };
  for (const Typed& c : cases) {
    // A fresh dialog for each case, so an earlier refusal cannot leave its reason or text behind.
    CFrequencyDlg dlg("9", "");
    dlg.show();
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("edit1029"));
    ASSERT_NE(edit, nullptr);
    // Selecting all first makes the typed keys replace the starting text.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(c.text));
    QTest::keyClick(edit, Qt::Key_Return);
    auto* reason = dlg.findChild<QLabel*>(QStringLiteral("frequencyReason"));
    ASSERT_NE(reason, nullptr);
    if (c.result) {
      EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.text;
      EXPECT_EQ(dlg.Result(), c.result);
      EXPECT_FALSE(dlg.isVisible());
    } else {
      EXPECT_TRUE(dlg.isVisible()) << c.text;
      EXPECT_TRUE(dlg.Result().empty());
      EXPECT_FALSE(reason->isHidden());
      EXPECT_EQ(reason->text(), QString::fromLatin1(c.reason));
      // The text stays for mending; Esc leaves the frequency as it was.
      EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
      // After a refusal, Esc rejects the dialog and no frequency comes out.
      QTest::keyClick(edit, Qt::Key_Escape);
      EXPECT_EQ(dlg.result(), QDialog::Rejected);
      EXPECT_TRUE(dlg.Result().empty());
    }
  }
}

TEST(FrequencyDlg, TheAfListOpensWithoutChoosingAnAf) {
  CFrequencyDlg dlg(" 94.00", "90.80 106.70 ");
  dlg.show();
  dlg.FocusAfList();
  auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("edit1029"));
  auto* list = dlg.findChild<QListWidget*>(QStringLiteral("list1034"));
  ASSERT_NE(list, nullptr);
  // Opening the list leaves the edit showing the current frequency as "94.0".
  EXPECT_EQ(edit->text(), "94.0") << "no AF taken by opening the list";
  // A key chooses one; Enter then takes it.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(edit->text(), "106.70");
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(edit->text(), "90.80");
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(dlg.Result(), " 90.80");

  // Enter pressed in the list with no key before it keeps the dialog's own frequency.
  CFrequencyDlg untouched(" 94.00", "90.80 106.70 ");
  untouched.show();
  untouched.FocusAfList();
  QTest::keyClick(untouched.findChild<QListWidget*>(QStringLiteral("list1034")), Qt::Key_Return);
  EXPECT_EQ(untouched.Result(), " 94.00") << "Enter at once keeps the frequency";
}

}  // namespace
}  // namespace farlo
