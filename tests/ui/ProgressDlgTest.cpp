/*
 * Exercises the progress window through its calls. Begin opens a visible, non-modal window, or
 * returns null while another is open. Step raises the done count and the bar, which stop at the
 * announced total. SetLine sets text lines, and SetSteps starts a new count from zero.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "ui/ProgressDlg.h"

namespace farlo {
namespace {

TEST(ProgressDlg, StepsOncePerItemAndShowsItsLines) {
  auto dlg = CProgressDlg::Begin(nullptr, QStringLiteral("Location List"), 3);
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->isModal());
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Location List"));
  dlg->SetLine(1, QStringLiteral("Reading Locations"));
  dlg->SetLine(2, QStringLiteral("FIN.lst.txt"));
  dlg->SetLine(7, QStringLiteral("ignored"));
  dlg->Step();
  dlg->Step();
  EXPECT_EQ(dlg->Done(), 2);
  EXPECT_EQ(dlg->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), 2);
  EXPECT_EQ(dlg->Line(1), QStringLiteral("Reading Locations"));
  EXPECT_EQ(dlg->Line(2), QStringLiteral("FIN.lst.txt"));
  dlg->Step();
  // Ends at three, not four: Done caps at the Begin total.
  dlg->Step();  // one more than announced stays at the end
  EXPECT_EQ(dlg->Done(), 3);
  dlg->SetSteps(5);
  EXPECT_EQ(dlg->Done(), 0);
  EXPECT_EQ(dlg->Steps(), 5);
}

TEST(ProgressDlg, CannotBeStartedTwiceAtOnce) {
  {
    auto first = CProgressDlg::Begin(nullptr, QStringLiteral("Station Log"), 10);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(CProgressDlg::Running());
    EXPECT_EQ(CProgressDlg::Begin(nullptr, QStringLiteral("Station Log"), 10), nullptr);
  }
  // The first window's scope ended at the closing brace, so a new Begin succeeds again.
  EXPECT_FALSE(CProgressDlg::Running());
  EXPECT_NE(CProgressDlg::Begin(nullptr, QStringLiteral("Station Log"), 1), nullptr);
}

TEST(ProgressDlg, TimersRunWhileItemsAreStepped) {
  // Live reception goes on during a long run: the window lets timers fire
  // at every step, while it ignores Esc and closing.
  auto dlg = CProgressDlg::Begin(nullptr, QStringLiteral("Station Log"), 1000);
  ASSERT_NE(dlg, nullptr);
  bool fired = false;
  QTimer::singleShot(0, [&fired] { fired = true; });
  // The loop stops once the zero-delay timer fires, which shows Step let it run without all 1000
  // steps.
  for (int i = 0; i < 1000 && !fired; ++i) dlg->Step();
  EXPECT_TRUE(fired);
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  dlg->close();
  // Esc and close leave it shown, so a run cannot be dismissed midway.
  EXPECT_TRUE(dlg->isVisible());
}

}  // namespace
}  // namespace farlo
