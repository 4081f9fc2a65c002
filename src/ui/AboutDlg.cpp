#include "ui/AboutDlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/FarloApp.h"

namespace farlo {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Farlo"));
  auto* icon = new QLabel(this);
  const QIcon appIcon =
      QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : QApplication::windowIcon();
  icon->setPixmap(appIcon.pixmap(32, 32));
  auto* text = new QLabel(QString::fromLatin1(CFarloApp::kVersionText), this);
  text->setObjectName(QStringLiteral("versionText"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addSpacing(12);
  row->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // Sized to its content, and never narrower than its title bar needs: the
  // title, in the larger bold face that window managers mostly draw titles
  // in, beside the window icon and up to three title-bar buttons.
  setFixedSize(MinimumSizeForTitle(this, sizeHint()));
}

QSize MinimumSizeForTitle(const QWidget* window, QSize content) {
  QFont titleFont = window->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
  const int button =
      std::max(kTitleBarButtonWidth, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
  const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + 4 * button;
  return {std::max(content.width(), titleWidth), content.height()};
}

}  // namespace farlo
