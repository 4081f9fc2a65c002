/*
 * A fixed-size modal dialog that shows a 60 x 40 degree section of the world picture and,
 * depending on the mode, lets the user mark squares or shows counted locators. m_view is the
 * shared state: the constructor and Move set it, RebuildSection cuts the matching part of the
 * picture into m_section, and paintEvent draws that with the marks on top, placed through ToClient
 * and TargetPixel. In area-selection mode, clicks and Insert toggle squares in m_selection, the
 * presets group loads and saves them in numbered list settings, and OK writes the names and the
 * marked area back. The count modes draw an X on each counted square or a circle on each locator
 * centre, coloured by count unless switched to a single colour.
 */
#include "map/gui/MapWindow.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <cstdio>

#include "config/Config.h"
#include "config/DocumentSettings.h"
#include "config/SettingIds.h"
#include "map/WorldMap.h"
#include "platform/QtText.h"
#include "ui/Prompts.h"

namespace farlo {

namespace {

// Takes 0xRRGGBB as the tables hold it; the top byte is ignored, so the colour is opaque.
QColor Rgb(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// Client layout right of the section.
constexpr int kDialogWidth = 960, kDialogHeight = 506;
// Left edge of the controls; the section ends at 14 + 721 = 735.
constexpr int kPanelLeft = 752;

}  // namespace

CMapWindow::CMapWindow(const CWorldMap& map, const MapOpening& opening, CConfig& config, MapSettings& lists,
                       IPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_prompts(prompts),
      m_map(map),
      m_config(config),
      m_lists(lists),
      m_mode(opening.mode),
      m_own(opening.own),
      m_target(opening.target),
      m_entries(opening.entries) {
  setObjectName(QStringLiteral("mapWindow"));
  setAccessibleName(QStringLiteral("Map"));
  setAccessibleDescription(QStringLiteral(
      "Arrow keys move the map. Shift with an arrow key moves the square cursor; Insert marks or unmarks its square."));
  setFixedSize(kDialogWidth, kDialogHeight);
  // The section is drawn over the background; nothing else paints there.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  // The view must exist before SetUpForMode, which places the target in it, and before
  // RebuildSection, which cuts it; SetUpForMode also needs the controls that BuildControls makes.
  m_view = ComputeViewWindow(m_own, m_target);
  BuildControls();
  SetUpForMode();
  RebuildSection();
}

void CMapWindow::BuildControls() {
  // Auto-default is off on every button so that Enter triggers only OK, which is made the default;
  // the accessible name drops the '&' mnemonic marks.
  const auto button = [this](int id, const char* text, QRect geometry) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    b->setAccessibleName(QString::fromLatin1(text).remove(QLatin1Char('&')));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
  };
  // The move buttons as a compass.
  const std::array<std::pair<char, QRect>, 4> moves = {
      {{'N', {812, 14, 44, 26}}, {'S', {812, 74, 44, 26}}, {'W', {764, 44, 44, 26}}, {'E', {860, 44, 44, 26}}}};
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const char text[2] = {moves[i].first, '\0'};
    // Object names 1227..1230 follow the order N, S, W, E, and each button passes its own letter
    // to Move.
    QPushButton* b = button(1227 + static_cast<int>(i), text, moves[i].second);
    connect(b, &QPushButton::clicked, this, [this, d = moves[i].first] { Move(d); });
  }

  m_presets = new QGroupBox(QStringLiteral("Presets"), this);
  m_presets->setObjectName(QStringLiteral("group1232"));
  m_presets->setGeometry(kPanelLeft, 108, 166, 336);
  // Eleven rows 24 pixels apart from y 22; row i's radio chooses list i and its edit shows that
  // list's stored name.
  for (int i = 0; i < 11; ++i) {
    auto* radio = new QRadioButton(m_presets);
    radio->setObjectName(QStringLiteral("radio%1").arg(1150 + i));
    radio->setAutoExclusive(false);
    radio->setGeometry(8, 22 + 24 * i, 20, 22);
    auto* edit = new QLineEdit(FromCp1252(m_lists.listNames[static_cast<std::size_t>(i)]), m_presets);
    edit->setObjectName(QStringLiteral("edit%1").arg(1200 + i));
    edit->setAccessibleName(QStringLiteral("Name of list %1").arg(i + 1));
    radio->setAccessibleName(QStringLiteral("List %1").arg(i + 1));
    edit->setGeometry(30, 22 + 24 * i, 126, 22);
    m_radios[static_cast<std::size_t>(i)] = radio;
    m_names[static_cast<std::size_t>(i)] = edit;
    connect(radio, &QRadioButton::clicked, this, [this, i] { ChooseList(i); });
  }
  m_load = new QPushButton(QStringLiteral("Load"), m_presets);
  m_load->setObjectName(QStringLiteral("button1104"));
  m_load->setGeometry(8, 294, 72, 26);
  m_save = new QPushButton(QStringLiteral("Save"), m_presets);
  m_save->setObjectName(QStringLiteral("button1103"));
  m_save->setGeometry(86, 294, 72, 26);
  // Load and Save stay disabled until a list is chosen.
  for (QPushButton* b : {m_load, m_save}) {
    b->setAutoDefault(false);
    b->setEnabled(false);
  }
  connect(m_load, &QPushButton::clicked, this, &CMapWindow::LoadList);
  connect(m_save, &QPushButton::clicked, this, &CMapWindow::SaveList);

  // The legend's marks are painted by the window at x 825..840 beside the
  // labels; the group only frames them.
  m_legend = new QGroupBox(QStringLiteral("Number of stations"), this);
  m_legend->setObjectName(QStringLiteral("group1235"));
  m_legend->setGeometry(812, 172, 140, 178);
  const std::array<int, 9> labelIds = {1236, 1216, 1217, 1218, 1219, 1220, 1221, 1222, 1223};
  for (int k = 0; k < 9; ++k) {
    // The labels belong to the window, not the group, and sit 14 pixels above their legend row:
    // row 0 at y 193, row 8 at y 321.
    auto* label = new QLabel(QString::fromLatin1(kLegendLabels[static_cast<std::size_t>(k)]), this);
    label->setObjectName(QStringLiteral("label%1").arg(labelIds[static_cast<std::size_t>(k)]));
    label->setGeometry(848, LegendRowY(k) - 14, 60, 16);
  }

  // '&&' shows a single ampersand instead of making a mnemonic; UpdateColourButton then sets the
  // text for the mode.
  m_colourButton = button(1197, "B && W", {kPanelLeft, 410, 80, 26});
  connect(m_colourButton, &QPushButton::clicked, this, &CMapWindow::FlipColours);
  m_clear = button(1162, "Clear areas", {kPanelLeft, 460, 80, 28});
  connect(m_clear, &QPushButton::clicked, this, &CMapWindow::ClearAreas);
  m_ok = button(1, "OK", {kPanelLeft + 92, 460, 74, 28});
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &CMapWindow::StoreAndClose);

  // The filter goes on every child, nested ones included, except the name edits.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (qobject_cast<QLineEdit*>(child) == nullptr) child->installEventFilter(this);
  }
}

void CMapWindow::SetUpForMode() {
  const bool selecting = m_mode == MapMode::kAreaSelection;
  if (selecting) {
    setWindowTitle(QStringLiteral("Map"));
    // The target pixel is kept only in this mode; the count modes place their own points while
    // painting.
    m_targetPixel = TargetPixel(m_view, m_target);
    // A stored area that fails to read leaves nothing marked and makes m_selectionValid false,
    // which showEvent reports once.
    m_selectionValid = m_selection.Read(m_config.ReadStringSetting(setting::MapArea));
  } else {
    const QString caption =
        m_mode == MapMode::kStationCount ? QStringLiteral("Number of stations") : QStringLiteral("Number of loggings");
    setWindowTitle(caption);
    m_legend->setTitle(caption);
  }
  m_legend->setVisible(!selecting);
  // BuildControls names every legend label 'label' plus an id, so this shows them only in the
  // count modes.
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label->objectName().startsWith(QLatin1String("label"))) label->setVisible(!selecting);
  }
  m_presets->setVisible(selecting);
  m_clear->setVisible(selecting);
  m_colourButton->setVisible(!selecting);
  // Both buttons are brought in line with the mode and the read selection, even while hidden.
  UpdateColourButton();
  UpdateClearButton();
}

void CMapWindow::RebuildSection() {
  // The part of the picture under the section, 1:1; beyond the picture's
  // edges the window's background shows.
  QImage image(kSectionWidth, kSectionHeight, QImage::Format_RGB32);
  // Pixels beyond the picture's edges keep the window colour.
  image.fill(palette().color(QPalette::Window));
  if (m_map.IsUsable()) {
    std::array<QRgb, 16> colours{};
    // Alpha is set because RGB32 pixels must be opaque. The '& 0x0F' below keeps every index
    // inside these 16 entries.
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | m_map.Palette()[i];
    // The picture column and row of the section's top-left corner: west -10 and north 60 give
    // column 170 * 12 = 2040 and row 20 * 12 = 240.
    const int firstColumn = static_cast<int>(std::lround((m_view.west + 180.0) * kMapPixelsPerDegree));
    const int firstRow = static_cast<int>(std::lround((80.0 - m_view.north) * kMapPixelsPerDegree));
    for (int r = 0; r < kSectionHeight; ++r) {
      const int row = firstRow + r;
      // Rows and columns outside the 4320 x 1920 picture are skipped rather than read.
      if (row < 0 || row >= kMapHeight) continue;
      const std::uint8_t* source = m_map.Row(row);
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(r));
      for (int c = 0; c < kSectionWidth; ++c) {
        const int column = firstColumn + c;
        if (column >= 0 && column < kMapWidth) line[c] = colours[source[column] & 0x0F];
      }
    }
  }
  // The pixmap is cut once per view change and only drawn in paintEvent.
  m_section = QPixmap::fromImage(image);
}

QRect CMapWindow::SquareRect(const ViewWindow& view, GeoPoint corner) {
  const ClientPoint p = ToClient(view, corner);
  // The X spans (x+1, y-11)..(x+23, y-1) with a 2-pixel pen.
  return QRect(p.x - 1, p.y - 13, 27, 15);
}

void CMapWindow::paintEvent(QPaintEvent* event) {
  ++m_paintCount;
  m_painted += event->region();
  QPainter painter(this);
  painter.setClipRect(event->rect());
  // The legend lies outside the section, so the section drawn next does not cover it.
  if (m_mode != MapMode::kAreaSelection) PaintLegend(painter);
  // The marks come after the section so that they lie on top of it.
  painter.drawPixmap(kMapLeftEdge, kMapTopEdge, m_section);
  if (m_mode == MapMode::kAreaSelection) {
    for (const GeoPoint& corner : m_selection.Squares()) PaintSquareMark(painter, corner, Qt::black);
    // (-1, -1) means the target lies outside the section, so it gets no circle.
    if (m_targetPixel != ClientPoint{}) PaintCircle(painter, m_targetPixel, Qt::red);
    if (m_cursor) {
      const ClientPoint p = ToClient(m_view, *m_cursor);
      painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      // The dotted frame fills the 24 x 12 pixel square above the cursor's south-west corner.
      painter.drawRect(p.x, p.y - 12, 23, 11);
    }
  } else if (m_mode == MapMode::kStationCount) {
    for (const MapEntry& e : m_entries) {
      // Entries whose locator does not parse are skipped; the X goes on the square that holds the
      // locator's centre.
      const auto corner = LocatorSquareCorner(e.locator);
      if (!corner) continue;
      PaintSquareMark(
          painter, *corner,
          m_colour ? Rgb(kCountColours[static_cast<std::size_t>(CountColourIndex(e.count))]) : QColor(Qt::black));
    }
  } else {
    for (const MapEntry& e : m_entries) {
      const auto centre = LocatorCentre(e.locator);
      if (!centre) continue;
      // Circles sit on the locator's centre and are skipped when it lies outside the section.
      const ClientPoint pixel = TargetPixel(m_view, *centre);
      if (pixel == ClientPoint{}) continue;
      PaintCircle(painter, pixel,
                  m_colour ? Rgb(kCountColours[static_cast<std::size_t>(CountColourIndex(e.count))]) : QColor(Qt::red));
    }
  }
}

void CMapWindow::PaintSquareMark(QPainter& painter, GeoPoint corner, const QColor& colour) const {
  const ClientPoint p = ToClient(m_view, corner);
  // A square whose X would leave the section is not drawn at all, so no mark is drawn partly
  // outside it.
  if (!IsSquareMarkVisible(p)) return;
  painter.setPen(QPen(colour, 2));
  // A 4-character square spans 2 degrees of longitude by 1 of latitude, which is 24 x 12 pixels.
  // The client corner is its bottom-left, so the X rises from y-1 to y-11.
  painter.drawLine(p.x + 1, p.y - 1, p.x + 23, p.y - 11);
  painter.drawLine(p.x + 1, p.y - 11, p.x + 23, p.y - 1);
}

void CMapWindow::PaintCircle(QPainter& painter, ClientPoint pixel, const QColor& colour) const {
  painter.setPen(colour);
  painter.setBrush(colour);
  // pixel is relative to the section, whose corner is at (14, 12), so the 10 x 10 circle's centre
  // at (pixel.x + 14, pixel.y + 12) is the place's client point.
  painter.drawEllipse(pixel.x + 9, pixel.y + 7, 10, 10);
  painter.setBrush(Qt::NoBrush);
}

void CMapWindow::PaintLegend(QPainter& painter) const {
  for (int k = 0; k < 9; ++k) {
    const int y = LegendRowY(k);
    const QColor colour = Rgb(kCountColours[static_cast<std::size_t>(k)]);
    // The legend uses the map's own sign: an X for station counts, a filled circle for loggings.
    // Row k is at y 207 + 16k, e.g. 335 for row 8.
    if (m_mode == MapMode::kStationCount) {
      painter.setPen(QPen(colour, 2));
      painter.drawLine(825, y, 837, y - 12);
      painter.drawLine(825, y - 12, 837, y);
    } else {
      painter.setPen(colour);
      painter.setBrush(colour);
      painter.drawEllipse(830, y - 10, 10, 10);
      painter.setBrush(Qt::NoBrush);
    }
  }
}

void CMapWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!m_selectionValid && !m_corruptionShown) {
    m_corruptionShown = true;
    // Posted with a zero delay so the message opens over a visible window; m_corruptionShown keeps
    // it to one report per window.
    QTimer::singleShot(0, this, [this] { m_prompts.Message(this, QString::fromLatin1(kSelectedAreasCorrupted)); });
  }
}

void CMapWindow::mousePressEvent(QMouseEvent* event) {
  // Only a left click in area-selection mode marks a square; other clicks go to the dialog.
  if (m_mode != MapMode::kAreaSelection || event->button() != Qt::LeftButton) {
    QDialog::mousePressEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  // A click outside the section gives no square and does nothing.
  if (const auto corner = ClickToSquare(m_view, at.x(), at.y())) ToggleSquare(*corner);
}

void CMapWindow::ToggleSquare(GeoPoint corner) {
  // Marking or unmarking repaints that square alone: the picture under it,
  // the marks left there and the target circle.
  if (m_selection.Toggle(corner) == CMapSelection::Change::kFull) return;
  update(SquareRect(m_view, corner));
  UpdateClearButton();
}

void CMapWindow::Move(char direction) {
  // At the world's edge the view stays where it is and nothing is rebuilt.
  if (!MoveView(m_view, direction)) return;
  // The cursor is dropped because its square may lie outside the new section; the next Shift+arrow
  // or Insert places it again.
  m_cursor.reset();
  if (m_mode == MapMode::kAreaSelection) m_targetPixel = TargetPixel(m_view, m_target);
  RebuildSection();
  update();
}

void CMapWindow::keyPressEvent(QKeyEvent* event) {
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  char direction = 0;
  switch (event->key()) {
    case Qt::Key_Up:
      direction = 'N';
      break;
    case Qt::Key_Down:
      direction = 'S';
      break;
    case Qt::Key_Left:
      direction = 'W';
      break;
    case Qt::Key_Right:
      direction = 'E';
      break;
    case Qt::Key_Insert:
      if (m_mode == MapMode::kAreaSelection) {
        // Insert with no cursor places one first (direction 0 serves only that case), then toggles
        // its square.
        if (!m_cursor) MoveCursor(0);
        ToggleSquare(*m_cursor);
        return;
      }
      break;
    default:
      break;
  }
  if (direction == 0) {
    QDialog::keyPressEvent(event);
  } else if (shift && m_mode == MapMode::kAreaSelection) {
    MoveCursor(direction);
  } else {
    Move(direction);
  }
}

void CMapWindow::MoveCursor(char direction) {
  // The old square is repainted first so its dotted frame is erased.
  if (m_cursor) update(SquareRect(m_view, *m_cursor));
  if (!m_cursor) {
    // The first use starts on the target's square, or in the middle.
    const bool targetShown = m_targetPixel != ClientPoint{};
    // The middle of the 60 x 40 section: a view with west -10 and north 60 starts on the square
    // that holds 40N, 20E.
    m_cursor = SquareAt(targetShown ? m_target : GeoPoint{m_view.north - 20.0, m_view.west + 30.0});
  } else {
    m_cursor = StepSquare(m_view, *m_cursor, direction);
  }
  update(SquareRect(m_view, *m_cursor));
}

bool CMapWindow::eventFilter(QObject* watched, QEvent* event) {
  // Buttons and radio buttons would take the arrow keys for focus moves;
  // here they move the map. The name edits keep them for their cursor.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right ||
        key == Qt::Key_Insert) {
      keyPressEvent(static_cast<QKeyEvent*>(event));
      // The event is consumed so that the child does not also move the focus.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CMapWindow::ChooseList(int index) {
  // The radios are not auto-exclusive, so exactly one is checked here.
  for (int i = 0; i < 11; ++i) m_radios[static_cast<std::size_t>(i)]->setChecked(i == index);
  m_listChoice = index;
  m_load->setEnabled(true);
  m_save->setEnabled(true);
}

void CMapWindow::LoadList() {
  // A negative m_listChoice means no list has been chosen yet.
  if (m_listChoice < 0) {
    m_prompts.Message(this, QString::fromLatin1(kListNotSelected));
    return;
  }
  // A list that fails to read leaves nothing marked. The whole window is repainted either way,
  // since every mark may change.
  if (!m_selection.Read(m_config.ReadStringSetting(setting::MapList(m_listChoice))))
    m_prompts.Message(this, QString::fromLatin1(kSelectedAreasCorrupted));
  UpdateClearButton();
  update();
}

void CMapWindow::SaveList() {
  if (m_listChoice < 0) {
    m_prompts.Message(this, QString::fromLatin1(kListNotSelected));
    return;
  }
  // Saving over a stored non-empty list asks first, naming the list by its edit's current text;
  // answering no keeps the stored list.
  if (!m_config.ReadStringSetting(setting::MapList(m_listChoice)).empty()) {
    const QString text =
        QStringLiteral("%1 not empty\n\n    Overwrite?").arg(m_names[static_cast<std::size_t>(m_listChoice)]->text());
    if (!m_prompts.Question(this, text, DefaultAnswer::kYes)) return;
  }
  const std::string text = m_selection.Write();
  // Written both to the config and to the lists in memory, so the two agree without a reload.
  m_config.WriteStringSetting(setting::MapList(m_listChoice), text);
  m_lists.lists[static_cast<std::size_t>(m_listChoice)] = text;
}

void CMapWindow::ClearAreas() {
  // The window is repainted only when something was unmarked.
  if (m_selection.Clear()) update();
  UpdateClearButton();
}

void CMapWindow::FlipColours() {
  m_colour = !m_colour;
  UpdateColourButton();
  update();
}

void CMapWindow::UpdateColourButton() {
  if (m_mode == MapMode::kStationCount) {
    // The text names the drawing a click switches to: with colours on it reads 'B && W' (black X)
    // or 'Red' (red circles).
    m_colourButton->setText(m_colour ? QStringLiteral("B && W") : QStringLiteral("Colour"));
  } else {
    m_colourButton->setText(m_colour ? QStringLiteral("Red") : QStringLiteral("Multicolour"));
  }
  m_colourButton->setAccessibleName(m_colourButton->text().remove(QLatin1Char('&')));
}

void CMapWindow::UpdateClearButton() { m_clear->setEnabled(!m_selection.Empty()); }

void CMapWindow::StoreAndClose() {
  // Only OK in area-selection mode writes the 11 list names and the marked area; the count modes
  // just close, and a window closed any other way writes nothing here.
  if (m_mode == MapMode::kAreaSelection) {
    for (int i = 0; i < 11; ++i) {
      // The names go back to the settings in the Cp1252 form they were read from.
      const std::string name = ToCp1252(m_names[static_cast<std::size_t>(i)]->text());
      m_lists.listNames[static_cast<std::size_t>(i)] = name;
      m_config.WriteStringSetting(setting::MapListName(i), name);
    }
    // The marked squares are written even when none are marked, replacing the stored area.
    m_config.WriteStringSetting(setting::MapArea, m_selection.Write());
  }
  accept();
}

}  // namespace farlo
