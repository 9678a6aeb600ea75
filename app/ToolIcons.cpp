/*
 * Paints the toolbar's pictures in code, each on a transparent 16 x 16 pixmap, so they need no
 * image files. ToolIcon sets up the painter and hands it to Draw. Draw builds each picture from a
 * few helpers (outlines, lines, plus signs, centred text, arrows) that set their own pen and
 * brush. A step that draws after a helper therefore uses the pen that helper left behind.
 */
#include "app/ToolIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace quenlo {

namespace {

// The outline colour that Shape gives every filled figure.
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(30, 100, 200);
const QColor kGreen(30, 150, 60);
const QColor kRed(200, 40, 40);
const QColor kOrange(230, 140, 20);

// A closed outline filled with color.
void Shape(QPainter& p, std::initializer_list<QPointF> corners, const QColor& color) {
  // The pen and brush stay set on the painter after Shape returns. A later bare drawLine is drawn
  // with this 1-pixel ink pen.
  p.setPen(QPen(kInk, 1));
  p.setBrush(color);
  // The points are joined in the given order, and the last one is joined back to the first.
  p.drawPolygon(QPolygonF(QList<QPointF>(corners)));
}

// A sheet of paper with a folded corner, the base of the file pictures.
void Sheet(QPainter& p, QRectF r) {
  // The top-right corner is cut 3 pixels each way to make the fold. For the rect {1.5, 0.5, 10,
  // 13}, the cut runs from (8.5, 0.5) to (11.5, 3.5).
  Shape(p, {r.topLeft(), {r.right() - 3, r.top()}, {r.right(), r.top() + 3}, r.bottomRight(), r.bottomLeft()}, kPaper);
}

// Draws one horizontal line from left to right at each y given. Values ending in .5 put a 1-pixel
// line on a pixel's centre, so antialiasing does not blur it over two rows.
void Lines(QPainter& p, qreal left, qreal right, std::initializer_list<qreal> ys, const QColor& color) {
  p.setPen(QPen(color, 1));
  for (const qreal y : ys) p.drawLine(QPointF(left, y), QPointF(right, y));
}

// A plus sign 6 pixels across, centred on c, drawn with a 2-pixel pen.
void Plus(QPainter& p, QPointF c, const QColor& color) {
  p.setPen(QPen(color, 2));
  p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
  p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
}

// Draws text centred in r. Font size and weight are changed on the painter's own font, so later
// text keeps them unless it sets its own.
void Text(QPainter& p, QRectF r, const QString& text, const QColor& color, int pixelSize, bool bold = true) {
  QFont font = p.font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  p.setFont(font);
  p.setPen(color);
  p.drawText(r, Qt::AlignCenter, text);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
  p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  // d is the unit vector along the shaft. The divisor is at least 1, so equal end points do not
  // divide by zero.
  const QPointF d = (to - from) / std::max(1.0, QLineF(from, to).length());
  // n is d turned a quarter turn, across the shaft.
  const QPointF n(-d.y(), d.x());
  // Each barb runs from the tip 3 pixels back and 2.5 pixels aside. For the arrow from (2.5, 12.5)
  // to (7.5, 12.5), d = (1, 0) and n = (0, 1), so the barbs end at (4.5, 15) and (4.5, 10).
  p.drawLine(to, to - d * 3 + n * 2.5);
  p.drawLine(to, to - d * 3 - n * 2.5);
}

void Draw(QPainter& p, ToolPicture picture) {
  switch (picture) {
    case ToolPicture::AddFiles:
      Sheet(p, {1.5, 0.5, 10, 13});
      Lines(p, 3.5, 9.5, {4.5, 6.5, 8.5}, kBlue);
      Plus(p, {11.5, 11.5}, kGreen);
      break;
    case ToolPicture::AddFolder:
      // A folder with its tab, and the plus of the add-files picture.
      Shape(p, {{0.5, 3.5}, {5.5, 3.5}, {7, 5}, {13.5, 5}, {13.5, 13.5}, {0.5, 13.5}}, QColor(240, 200, 90));
      Lines(p, 1, 13, {6.5}, QColor(200, 150, 40));
      Plus(p, {12, 12}, kGreen);
      break;
    case ToolPicture::Filter:
      Shape(p, {{1.5, 2.5}, {14.5, 2.5}, {9.5, 8.5}, {9.5, 14.5}, {6.5, 12.5}, {6.5, 8.5}}, kOrange);
      break;
    case ToolPicture::Clear:
      Sheet(p, {1.5, 0.5, 10, 13});
      Lines(p, 3.5, 9.5, {4.5, 6.5, 8.5}, kBlue);
      p.setPen(QPen(kRed, 2));
      p.drawLine(QPointF(8, 8), QPointF(14, 14));
      p.drawLine(QPointF(14, 8), QPointF(8, 14));
      break;
    case ToolPicture::Number:
      Text(p, {0, 0, 16, 16}, QStringLiteral("12"), kBlue, 11);
      p.setPen(QPen(kInk, 1));
      p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
      break;
    case ToolPicture::Extension:
      Sheet(p, {3.5, 0.5, 10, 14});
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen);
      p.drawRect(QRectF(0, 8, 13, 7));
      Text(p, {0, 8, 13, 7}, QStringLiteral(".x"), kPaper, 7);
      break;
    case ToolPicture::PrefixSuffix:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(220, 230, 245));
      p.drawRect(QRectF(4.5, 4.5, 7, 7));
      Plus(p, {2.5, 8}, kGreen);
      Plus(p, {13.5, 8}, kGreen);
      break;
    case ToolPicture::Replace:
      Text(p, {0, 0, 8, 9}, QStringLiteral("A"), kBlue, 9);
      Text(p, {8, 7, 8, 9}, QStringLiteral("B"), kRed, 9);
      Arrow(p, {2.5, 12.5}, {7.5, 12.5}, kGreen);
      Arrow(p, {13.5, 3.5}, {8.5, 3.5}, kGreen);
      break;
    case ToolPicture::ManualRename:
      Shape(p, {{11, 1.5}, {14.5, 5}, {5, 14.5}, {1.5, 14.5}, {1.5, 11}}, kOrange);
      // The crease across the pencil uses the ink pen that Shape just set.
      p.drawLine(QPointF(9, 3.5), QPointF(12.5, 7));
      break;
    case ToolPicture::LetterCase:
      Text(p, {0, 0, 9, 16}, QStringLiteral("A"), kBlue, 12);
      Text(p, {8, 3, 8, 13}, QStringLiteral("a"), kRed, 10);
      break;
    case ToolPicture::Reset:
      p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. This arc
      // starts at the top and sweeps 270 degrees, leaving the upper-right quarter open for the
      // arrow.
      p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
      Arrow(p, {5, 3.5}, {8.5, 3}, kBlue);
      break;
    case ToolPicture::Run: Shape(p, {{3.5, 1.5}, {14.5, 8}, {3.5, 14.5}}, kGreen); break;
    case ToolPicture::Undo:
      p.setPen(QPen(kOrange, 2, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // Starts at the bottom and sweeps 180 degrees counter-clockwise, giving the right half of an
      // ellipse.
      p.drawArc(QRectF(3.5, 4.5, 10, 9), -90 * 16, 180 * 16);
      p.drawLine(QPointF(8.5, 13.5), QPointF(6, 13.5));
      Arrow(p, {8.5, 4.5}, {2.5, 4.5}, kOrange);
      break;
    case ToolPicture::RepairNames:
      // A sheet whose name shows the replacement mark of undecodable bytes.
      Sheet(p, {4.5, 0.5, 10, 13});
      Lines(p, 6.5, 12.5, {3.5, 5.5}, kBlue);
      Shape(p, {{5, 7.5}, {9.5, 12}, {5, 16}, {0.5, 12}}, kRed);
      Text(p, {0.5, 7.5, 9, 9}, QStringLiteral("?"), kPaper, 8);
      break;
    case ToolPicture::ChineseText:
      // A Chinese character on a tile turning into a Latin letter.
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawRoundedRect(QRectF(0.5, 0.5, 10, 10), 2, 2);
      // Not bold, so the character's strokes stay apart at 8 pixels.
      Text(p, {0.5, 0.5, 10, 10}, QStringLiteral("文"), kPaper, 8, false);
      Text(p, {8, 7, 8, 9}, QStringLiteral("A"), kRed, 9);
      break;
    case ToolPicture::NameTemplate:
      // A sheet whose name is made of fields in brackets.
      Sheet(p, {2.5, 0.5, 11, 15});
      Text(p, {0.5, 1, 15, 7}, QStringLiteral("[ ]"), kBlue, 7);
      Text(p, {0.5, 8, 15, 7}, QStringLiteral("[ ]"), kOrange, 7);
      break;
    case ToolPicture::HomePage:
      p.setPen(QPen(kBlue, 1));
      p.setBrush(QColor(200, 225, 250));
      p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(5, 1.5, 6, 13));
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
      break;
  }
}

}  // namespace

// Each call paints a fresh pixmap, so an icon costs one small drawing per call.
QIcon ToolIcon(ToolPicture picture) {
  QPixmap pixmap(16, 16);
  // Without the transparent fill, a new pixmap's pixels are undefined, and they would show around
  // the figures.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  Draw(painter, picture);
  // Ends painting before the pixmap is turned into an icon, so every stroke has landed in it.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace quenlo
