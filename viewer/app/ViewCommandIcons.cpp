#include "app/ViewCommandIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <map>

namespace {

constexpr int kSize = 32;
const QColor kInk(0x36, 0x3b, 0x63);
const QColor kFace(0x8f, 0xa8, 0xd8);
const QColor kAccent(0xd9, 0x4a, 0x2b);

// A cube seen from above right: its three visible faces and the hidden corner.
struct Cube
{
  QPolygonF top, left, right;
  QPointF hiddenCorner;
  QPointF hidden[3];
};

Cube cube()
{
  const QPointF a(16, 4), b(28, 10), c(16, 16), d(4, 10);
  const QPointF down(0, 12);
  Cube k;
  k.top << a << b << c << d;
  k.left << d << c << c + down << d + down;
  k.right << c << b << b + down << c + down;
  k.hiddenCorner = a + down;
  k.hidden[0] = a;
  k.hidden[1] = b + down;
  k.hidden[2] = d + down;
  return k;
}

void drawCube(QPainter& p, int mode)
{
  const Cube k = cube();
  const bool shaded = mode >= 3;
  const bool edges = mode <= 2 || mode >= 5;
  const bool gouraud = mode == 4 || mode == 6;
  if (mode <= 1) {
    p.setPen(QPen(kInk, 1.2, Qt::DashLine));
    for (const QPointF& end : k.hidden)
      p.drawLine(k.hiddenCorner, end);
  }
  if (mode == 0)
    p.setPen(QPen(kInk, 1.2));
  if (shaded) {
    p.setPen(Qt::NoPen);
    const QColor faces[3] = {kFace.lighter(125), kFace, kFace.darker(135)};
    const QPolygonF* polygons[3] = {&k.top, &k.left, &k.right};
    for (int i = 0; i < 3; ++i) {
      if (gouraud) {
        QLinearGradient ramp(polygons[i]->boundingRect().topLeft(), polygons[i]->boundingRect().bottomRight());
        ramp.setColorAt(0, faces[i].lighter(130));
        ramp.setColorAt(1, faces[i].darker(120));
        p.setBrush(ramp);
      } else
        p.setBrush(faces[i]);
      p.drawPolygon(*polygons[i]);
    }
  } else if (mode == 2) {
    p.setBrush(Qt::white);
  }
  if (edges) {
    p.setPen(QPen(kInk, 1.6));
    if (!shaded && mode != 2)
      p.setBrush(Qt::NoBrush);
    for (const QPolygonF* polygon : {&k.top, &k.left, &k.right})
      p.drawPolygon(*polygon);
  }
}

void drawMagnifier(QPainter& p, bool window)
{
  p.setPen(QPen(kInk, 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(13, 13), 8, 8);
  p.drawLine(QPointF(19, 19), QPointF(28, 28));
  p.setPen(QPen(kAccent, 1.5, window ? Qt::DashLine : Qt::SolidLine));
  if (window)
    p.drawRect(QRectF(8.5, 8.5, 9, 9));
  else {
    p.drawLine(QPointF(9, 13), QPointF(17, 13));
    p.drawLine(QPointF(13, 9), QPointF(13, 17));
  }
}

void drawArrowHead(QPainter& p, const QPointF& tip, const QPointF& from)
{
  const QLineF back(tip, from);
  QLineF wing = back.unitVector();
  wing.setLength(6);
  QLineF left = wing, right = wing;
  left.setAngle(back.angle() + 30);
  right.setAngle(back.angle() - 30);
  p.drawLine(left);
  p.drawLine(right);
}

void drawPan(QPainter& p)
{
  p.setPen(QPen(kInk, 2.2));
  const QPointF c(16, 16);
  for (const QPointF& tip : {QPointF(16, 3), QPointF(29, 16), QPointF(16, 29), QPointF(3, 16)}) {
    p.drawLine(c, tip);
    drawArrowHead(p, tip, c);
  }
}

void drawOrbit(QPainter& p, bool free)
{
  p.setPen(QPen(kInk, 2.2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(4, 9, 24, 14), 200 * 16, 300 * 16);
  drawArrowHead(p, QPointF(5.5, 13), QPointF(9, 20));
  if (free) {
    p.drawArc(QRectF(9, 4, 14, 24), 110 * 16, 300 * 16);
  }
  p.setBrush(kAccent);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(16, 16), 3, 3);
}

void drawRuler(QPainter& p)
{
  p.translate(16, 16);
  p.rotate(-35);
  p.setPen(QPen(kInk, 1.6));
  p.setBrush(QColor(0xf2, 0xd0, 0x6b));
  p.drawRect(QRectF(-14, -5, 28, 10));
  for (int i = -11; i <= 11; i += 4)
    p.drawLine(QPointF(i, -5), QPointF(i, i % 8 == 1 || i % 8 == -7 ? 1 : -1));
}

void drawCuttingPlane(QPainter& p, bool remove)
{
  QPolygonF plane;
  plane << QPointF(6, 8) << QPointF(26, 4) << QPointF(26, 24) << QPointF(6, 28);
  p.setPen(QPen(kInk, 1.6));
  p.setBrush(QColor(0xd9, 0x4a, 0x2b, 90));
  p.drawPolygon(plane);
  if (remove) {
    p.setPen(QPen(kAccent, 3));
    p.drawLine(QPointF(6, 6), QPointF(26, 26));
    p.drawLine(QPointF(26, 6), QPointF(6, 26));
  }
}

void drawCollide(QPainter& p)
{
  p.setPen(QPen(kInk, 1.6));
  p.setBrush(kFace);
  p.drawRect(QRectF(3, 10, 14, 14));
  p.setBrush(kFace.darker(130));
  p.drawRect(QRectF(14, 6, 14, 14));
  p.setPen(QPen(kAccent, 2.2));
  p.drawLine(QPointF(14, 10), QPointF(17, 10));
  p.drawLine(QPointF(14, 20), QPointF(17, 20));
}

void drawRegen(QPainter& p)
{
  p.setPen(QPen(kInk, 2.4));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 290 * 16);
  drawArrowHead(p, QPointF(21, 7.5), QPointF(14, 5));
}

void drawVisualStyle(QPainter& p)
{
  QLinearGradient ramp(0, 4, 0, 28);
  ramp.setColorAt(0, kFace.lighter(140));
  ramp.setColorAt(1, kFace.darker(140));
  p.setPen(QPen(kInk, 1.6));
  p.setBrush(ramp);
  p.drawEllipse(QPointF(16, 16), 12, 12);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(4, 12, 24, 8));
}

using Painter = std::function<void(QPainter&)>;

const std::map<QString, Painter>& painters()
{
  static const std::map<QString, Painter> kPainters = [] {
    std::map<QString, Painter> all;
    for (int mode = 0; mode <= 6; ++mode)
      all[QStringLiteral("RenderMode%1").arg(mode)] = [mode](QPainter& p) { drawCube(p, mode); };
    all[QStringLiteral("VisualStyle")] = drawVisualStyle;
    all[QStringLiteral("ZoomExtents")] = [](QPainter& p) { drawMagnifier(p, false); };
    all[QStringLiteral("ZoomWindow")] = [](QPainter& p) { drawMagnifier(p, true); };
    all[QStringLiteral("Pan")] = drawPan;
    all[QStringLiteral("Orbit")] = [](QPainter& p) { drawOrbit(p, false); };
    all[QStringLiteral("FreeOrbit")] = [](QPainter& p) { drawOrbit(p, true); };
    all[QStringLiteral("Measure")] = drawRuler;
    all[QStringLiteral("CuttingPlane")] = [](QPainter& p) { drawCuttingPlane(p, false); };
    all[QStringLiteral("RemoveCuttingPlanes")] = [](QPainter& p) { drawCuttingPlane(p, true); };
    all[QStringLiteral("Collide")] = drawCollide;
    all[QStringLiteral("Regen")] = drawRegen;
    return all;
  }();
  return kPainters;
}

} // namespace

QIcon viewCommandIcon(const QString& name)
{
  const auto found = painters().find(name);
  if (found == painters().end())
    return QIcon();
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap(kSize * scale, kSize * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    found->second(painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
