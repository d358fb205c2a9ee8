/*
 * Builds a combo box whose colour rows carry their colour as item data, and keeps m_color and
 * m_lastIndex in step with the row shown. Both constructors fill the rows, select the starting
 * colour and only then listen for the user's choices. A choice goes through onActivated, which
 * takes the colour from the row or from the colour dialog, and pick then sends the colorChanged
 * overload that fits the constructor used. A colour without a row of its own gets one just above
 * the separator.
 */
#include "common/HxSkUIColorComboBox.h"

#include <QColorDialog>
#include <QPainter>
#include <QWheelEvent>

const QString HxSkUIColorComboBox::kSelectColorText = QStringLiteral("Select color...");

namespace {

struct NamedColor
{
  const char* name;
  uint8_t r, g, b;
};

const NamedColor kNamedColors[] = {{"Red", 255, 0, 0},    {"Yellow", 255, 255, 0}, {"Green", 0, 255, 0},
                                   {"Cyan", 0, 255, 255}, {"Blue", 0, 0, 255},     {"Magenta", 255, 0, 255},
                                   {"White", 255, 255, 255}, {"Black", 0, 0, 0}};

// An invalid colour gives a fully transparent icon, so entries such as ByLayer line up with the
// coloured ones. The 15 by 15 rectangle with its one-pixel outline fills the 16 by 16 pixmap.
QIcon swatch(const QColor& color)
{
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  if (color.isValid()) {
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.setBrush(color);
    painter.drawRect(0, 0, 15, 15);
  }
  return QIcon(pixmap);
}

QString rgbText(const HxSkRGBColor& c)
{
  return QStringLiteral("%1,%2,%3").arg(c.red).arg(c.green).arg(c.blue);
}

QColor toQColor(const HxSkRGBColor& c)
{
  return QColor(c.red, c.green, c.blue);
}

} // namespace

HxSkUIColorComboBox::HxSkUIColorComboBox(const HxSkGsDeviceId& device, const HxSkColorDef& color,
                                         bool noInherited, QWidget* parent)
  : QComboBox(parent), m_device(device)
{
  setStyleSheet(QStringLiteral("background-color: white;"));
  setFocusPolicy(Qt::NoFocus);
  fillEntries(noInherited);
  setColorToComboBox(color);
  connect(this, qOverload<int>(&QComboBox::activated), this, &HxSkUIColorComboBox::onActivated);
}

HxSkUIColorComboBox::HxSkUIColorComboBox(const HxSkGsDeviceId& device, const HxSkRGBColorDef& color,
                                         bool noInherited, QWidget* parent)
  : HxSkUIColorComboBox(device,
                        color.getType() == HxSkRGBColorDef::kColor ? HxSkColorDef(color.getColor())
                                                                   : HxSkColorDef(),
                        noInherited, parent)
{
  // The delegated constructor has already run by now, but it emits nothing, so the flag is set in
  // time for the first pick().
  m_rgbOnly = true;
}

HxSkRGBColorDef HxSkUIColorComboBox::currentRGBColor() const
{
  return m_color.getType() == HxSkColorDef::kColor ? HxSkRGBColorDef(m_color.getColor()) : HxSkRGBColorDef();
}

void HxSkUIColorComboBox::addColorEntry(const QString& text, const QColor& color,
                                        const HxSkColorDef& value, int at)
{
  if (at < 0)
    at = count();
  insertItem(at, swatch(color), text, QVariant::fromValue(value));
}

void HxSkUIColorComboBox::fillEntries(bool noInherited)
{
  addColorEntry(QString(), QColor(), HxSkColorDef());
  if (!noInherited) {
    addColorEntry(QStringLiteral("ByBlock"), QColor(), HxSkColorDef::byBlock());
    addColorEntry(QStringLiteral("ByLayer"), QColor(), HxSkColorDef::byLayer());
  }
  for (const NamedColor& c : kNamedColors)
    addColorEntry(QLatin1String(c.name), QColor(c.r, c.g, c.b), HxSkColorDef(c.r, c.g, c.b));
  // Custom colours go in ahead of these last two entries.
  insertSeparator(count());
  addItem(tr("Select color..."));
}

void HxSkUIColorComboBox::setColorToComboBox(const HxSkColorDef& color)
{
  m_color = color;
  QString text;
  switch (color.getType()) {
  case HxSkColorDef::kDefault: text = QString(); break;
  case HxSkColorDef::kInherited:
    text = color.getInheritedColor() == HxSkColorDef::kByBlock ? QStringLiteral("ByBlock")
                                                               : QStringLiteral("ByLayer");
    break;
  case HxSkColorDef::kIndexed: text = QString::number(color.getColorIndex()); break;
  case HxSkColorDef::kColor: text = rgbText(color.getColor()); break;
  }
  // Rows are matched by text alone, so the RGB value 255,0,0 does not find "Red"; it gets or
  // reuses a row named "255,0,0".
  int index = findText(text);
  if (index < 0 || (text.isEmpty() && color.getType() != HxSkColorDef::kDefault)) {
    const QColor shown = color.getType() == HxSkColorDef::kColor ? toQColor(color.getColor()) : QColor();
    // This is the separator's row, so the new entry pushes the separator and "Select color..."
    // down and no earlier row moves. With ByBlock and ByLayer there are 13 rows at first: the
    // first custom colour goes in at 11 and the separator moves to 12.
    index = count() - 2;
    addColorEntry(text, shown, color, index);
  }
  // setCurrentIndex does not emit activated, so a call from the owner changes the colour without
  // sending colorChanged.
  setCurrentIndex(index);
  m_lastIndex = index;
}

void HxSkUIColorComboBox::onActivated(int index)
{
  if (itemText(index) == tr("Select color...")) {
    const HxSkRGBColor current = m_color.getColor();
    const QColor chosen = QColorDialog::getColor(toQColor(current), this);
    // A cancelled dialog changes nothing.
    if (!chosen.isValid()) {
      // The box already shows "Select color..." at this point, so the row chosen before it has to
      // be restored.
      setCurrentIndex(m_lastIndex);
      return;
    }
    setColorToComboBox(HxSkColorDef(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())));
  } else {
    m_color = itemData(index).value<HxSkColorDef>();
    m_lastIndex = index;
  }
  pick(m_color);
}

void HxSkUIColorComboBox::pick(const HxSkColorDef& color)
{
  if (m_rgbOnly)
    emit colorChanged(currentRGBColor());
  else
    emit colorChanged(color);
}

void HxSkUIColorComboBox::setReadOnly(bool readOnly)
{
  m_readOnly = readOnly;
  if (readOnly)
    setObjectName(QStringLiteral("ReadOnlyComboBox"));
}

void HxSkUIColorComboBox::showPopup()
{
  if (!m_readOnly)
    QComboBox::showPopup();
}

void HxSkUIColorComboBox::wheelEvent(QWheelEvent* event)
{
  // An ignored wheel event goes on to the parent, so a surrounding scroll area can still scroll.
  if (m_readOnly)
    event->ignore();
  else
    QComboBox::wheelEvent(event);
}
