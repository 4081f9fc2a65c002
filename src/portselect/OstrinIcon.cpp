#include "OstrinIcon.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

namespace ostrin {

QPixmap ProgramPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);

  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;

  // Tile: a rounded square with a gentle blue gradient.
  QLinearGradient tile(0, 0, 0, s);
  tile.setColorAt(0.0, QColor(0x3a, 0x7b, 0xd5));
  tile.setColorAt(1.0, QColor(0x1d, 0x4e, 0x96));
  painter.setPen(QPen(QColor(0x15, 0x3a, 0x70), s >= 32 ? s / 32 : 0.0));
  painter.setBrush(tile);
  const qreal inset = s / 32;
  painter.drawRoundedRect(QRectF(inset, inset, s - 2 * inset, s - 2 * inset), s * 0.18, s * 0.18);

  // The mast: a slim triangle standing on the bottom edge.
  const qreal cx = s / 2;
  const qreal top = s * 0.42;
  const qreal foot = s * 0.86;
  QPainterPath mast;
  mast.moveTo(cx, top);
  mast.lineTo(cx + s * 0.14, foot);
  mast.lineTo(cx - s * 0.14, foot);
  mast.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xf2, 0xf5, 0xfa));
  painter.drawPath(mast);

  // The radiator on top of the mast.
  const qreal dot = s * 0.07;
  painter.setBrush(QColor(0xff, 0xc8, 0x3c));
  painter.drawEllipse(QRectF(cx - dot, top - dot, 2 * dot, 2 * dot));

  // Two pairs of wave arcs either side of the radiator.
  QPen wave(QColor(0xff, 0xc8, 0x3c));
  wave.setWidthF(qMax<qreal>(1.0, s * 0.06));
  wave.setCapStyle(Qt::RoundCap);
  painter.setPen(wave);
  painter.setBrush(Qt::NoBrush);
  for (const qreal radius : {s * 0.17, s * 0.30}) {
    const QRectF box(cx - radius, top - radius, 2 * radius, 2 * radius);
    painter.drawArc(box, -40 * 16, 80 * 16);  // right side
    painter.drawArc(box, 140 * 16, 80 * 16);  // left side
  }
  painter.end();
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(ProgramPixmap(size));
  return icon;
}

}  // namespace ostrin
