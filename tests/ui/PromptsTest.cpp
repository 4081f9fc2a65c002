#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/Prompts.h"

namespace farlo {
namespace {

// The real prompts as the listener meets them: boxes titled "Farlo" whose
// Enter key gives the answer the caller chose as the default.
struct BoxSeen {
  QString title;
  QString text;
  bool yesIsDefault = false;
  bool noIsDefault = false;
};

// Reads the box that opens next and closes it with Enter.
void PressEnterOnNextBox(BoxSeen& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
    seen.noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
    QTest::keyClick(box, Qt::Key_Return);
  });
}

TEST(QtPrompts, QuestionsAnswerTheirDefaultOnEnter) {
  CQtPrompts prompts;
  const struct {
    DefaultAnswer preset;
    bool expected;
  } cases[] = {{DefaultAnswer::kNo, false}, {DefaultAnswer::kYes, true}};
  for (const auto& c : cases) {
    BoxSeen seen;
    PressEnterOnNextBox(seen);
    EXPECT_EQ(prompts.Question(nullptr, QStringLiteral("Replace it?"), c.preset), c.expected);
    EXPECT_EQ(seen.title, "Farlo");
    EXPECT_EQ(seen.text, "Replace it?");
    EXPECT_EQ(seen.yesIsDefault, c.expected);
    EXPECT_EQ(seen.noIsDefault, !c.expected);
  }
}

TEST(QtPrompts, MessagesAndModalRunsReturnWhenTheWindowCloses) {
  CQtPrompts prompts;
  BoxSeen seen;
  PressEnterOnNextBox(seen);
  prompts.Message(nullptr, QStringLiteral("List not selected"));
  EXPECT_EQ(seen.title, "Farlo");
  EXPECT_EQ(seen.text, "List not selected");

  QDialog dialog;
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(7); });
  EXPECT_EQ(prompts.RunModal(dialog), 7);
}

}  // namespace
}  // namespace farlo
