// The device page: views, size, background colour, logical palette and lineweight display
// of a graphics device, and the palette dialog.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/ErrorText.h"
#include "common/HxSkUIColorComboBox.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>

#include <iterator>

namespace {

// Entry texts with the values they stand for; a text not in the list takes the last value.
struct StyleEntry
{
  // The text is both what the combo box shows and the key by which styleValue finds the value
  // again, so it must be unique within its list.
  const char* text;
  std::uint8_t value;
};

// The last entry of each list doubles as the fallback for unknown values and texts, so new entries
// belong before it.
constexpr StyleEntry kCapStyles[] = {
    {"Butt", 0}, {"Square", 1}, {"Round", 2}, {"Diamond", 3}, {"Use object cap style", 4}};
// Position and value differ at the end: the last entry is at index 4 but stands for 5. Combo box
// indexes must therefore go through styleIndex and never be written to the device directly.
constexpr StyleEntry kJoinStyles[] = {
    {"Miter", 0}, {"Bevel", 1}, {"Round", 2}, {"Diamond", 3}, {"Use object join style", 5}};

// Keeps the order of the list, so an index from styleIndex points at the right text.
template <std::size_t N>
QStringList styleTexts(const StyleEntry (&entries)[N])
{
  QStringList texts;
  for (const StyleEntry& e : entries)
    texts << QLatin1String(e.text);
  return texts;
}

// Turns a device value into a combo box index: in kJoinStyles the value 5 gives index 4. A value
// not in the list also selects the last entry.
template <std::size_t N>
int styleIndex(const StyleEntry (&entries)[N], std::uint8_t value)
{
  for (std::size_t i = 0; i < N; ++i)
    if (entries[i].value == value)
      return int(i);
  return int(N) - 1;
}

// The way back from the chosen text: "Bevel" in kJoinStyles gives 1.
template <std::size_t N>
std::uint8_t styleValue(const StyleEntry (&entries)[N], const QString& text)
{
  for (const StyleEntry& e : entries)
    if (text == QLatin1String(e.text))
      return e.value;
  return entries[N - 1].value;
}

// Red is in the lowest byte, then green, then blue: 0x336699 gives red 153, green 102 and blue 51.
// The top byte is ignored.
QColor fromPacked(std::uint32_t c)
{
  return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

// The inverse of fromPacked for the three colour bytes. Alpha is dropped and the top byte is zero.
std::uint32_t toPacked(const QColor& c)
{
  return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
}

// The names of the renderer kinds a device draws for; a kind past them has no name.
QString deviceKindName(int kind)
{
  // The kind is the index into this list, so the order matters: 3 gives "DirectX", while -1 or 6
  // gives an empty text.
  static const char* const kNames[] = {"OpenGLES2", "OpenGL", "Bitmap", "DirectX", "GDI", "Custom"};
  return kind >= 0 && kind < int(std::size(kNames)) ? QLatin1String(kNames[kind]) : QString();
}

} // namespace

void HxSkUILumisteObjectProperties::fillDeviceInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  const HxSkSmartPtr<HxSkGsDevice> device = m_deviceId.openObject();
  if (!device)
    return;
  tellNativePanelTheSourceOf(m_deviceId);
  addToTree(tree, parent, tr("Active:"), device->isActive(), true);
  textRow(tree, parent, tr("Name:"), deviceKindName(device->getDeviceKind()));
  const std::vector<HxSkGsViewId> views = device->getViews();
  textRow(tree, parent, tr("Number of views:"), QStringLiteral("%1").arg(views.size()));

  // The device covers the rectangle of its active view; empty without one.
  HxSkDCRect size(2147483647, -2147483648LL, -2147483648LL, 2147483647);
  if (const HxSkGsViewId active = device->getActiveView(); !active.isNull())
    size = active.openObject()->getDeviceRect();
  QTreeWidgetItem* sizeGroup = createChild(tree, parent, QStringLiteral("Size"), false, true);
  textRow(tree, sizeGroup, tr("xMin:"), QStringLiteral("%1").arg(size.m_xMin));
  textRow(tree, sizeGroup, tr("xMax:"), QStringLiteral("%1").arg(size.m_xMax));
  textRow(tree, sizeGroup, tr("yMin:"), QStringLiteral("%1").arg(size.m_yMin));
  textRow(tree, sizeGroup, tr("yMax:"), QStringLiteral("%1").arg(size.m_yMax));

  // Unpacked once and handed to the combo box as separate bytes, so that the packed byte order
  // stays the concern of fromPacked.
  const QColor background = fromPacked(device->getBackgroundColor());
  QTreeWidgetItem* backgroundRow = createChild(tree, parent, QStringLiteral("Background color:"), false, true);
  HxSkUIColorComboBox* backgroundBox =
      addToTreeColorCb(tree, backgroundRow,
                       HxSkColorDef(HxSkRGBColor{std::uint8_t(background.red()), std::uint8_t(background.green()),
                                                 std::uint8_t(background.blue())}),
                       true);
  connect(backgroundBox, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUILumisteObjectProperties::deviceBgColor);

  // This copy is what the palette dialog shows and what index checks use. It is taken when the
  // page is filled and afterwards changed only by changePaletteEntry in this file.
  m_devicePalette = device->getLogicalPalette();
  m_itemCount = int(m_devicePalette.size());
  QTreeWidgetItem* paletteGroup = createChild(tree, parent, QStringLiteral("Logical palette"), false, true);
  textRow(tree, paletteGroup, QStringLiteral("Number of indexes:"), QStringLiteral("%1").arg(m_itemCount));
  connect(addBtnToTree(tree, paletteGroup, QStringLiteral("Logical palette:"), QStringLiteral("...")),
          &QPushButton::clicked, this, &HxSkUILumisteObjectProperties::showPaletteIndexes);

  // Captures the smart pointer by reference, which is fine because the lambda is used only within
  // this function.
  const auto config = [&device](int kind) { return device->getLineWeightConfiguration(kind); };
  connect(addToTree(tree, parent, QStringLiteral("Point lineweight:"), config(HxSkGsDevice::kLineWeightPoints) == 1),
          &QCheckBox::stateChanged, this, &HxSkUILumisteObjectProperties::devicePointLineWeightConfiguration);
  connect(addToTree(tree, parent, tr("Line cap style:"), styleTexts(kCapStyles),
                    styleIndex(kCapStyles, config(HxSkGsDevice::kLineCapStyle))),
          &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::deviceLineCapStyleLineWeightConfiguration);
  connect(addToTree(tree, parent, tr("Line join style:"), styleTexts(kJoinStyles),
                    styleIndex(kJoinStyles, config(HxSkGsDevice::kLineJoinStyle))),
          &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::deviceLineJoinStyleLineWeightConfiguration);
}

void HxSkUILumisteObjectProperties::deviceBgColor(const HxSkColorDef& color)
{
  if (m_deviceId.isNull())
    return;
  // The lambda refers to the caller's colour, so runEdit has to call it before returning.
  runEdit([&] {
    HxSkSmartPtr<HxSkGsDevice> device = m_deviceId.openObject(HxSk::kForWrite);
    // Picking the present colour again ends here, without a write or a repaint.
    if (HxSkColorDef(HxSkRGBColor::fromPacked(device->getBackgroundColor())) == color)
      return;
    // The default colour has no value of its own to store, so white is written for it.
    device->setBackgroundColor(color.getType() == HxSkColorDef::kDefault ? 0xFFFFFFu : color.getColor().packed());
    // The device opened for writing is let go before the signal, so that receivers do not run
    // while this pointer still holds it.
    device.release();
    emit updateViewer();
  });
}

// The one path for all three lineweight settings. Choosing the present value again returns early
// and so spares the regeneration, which is asked for here instead of the plain update that a
// background colour gets.
void HxSkUILumisteObjectProperties::writeLineWeightConfiguration(int kind, std::uint8_t value)
{
  if (m_deviceId.isNull())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkGsDevice> device = m_deviceId.openObject(HxSk::kForWrite);
    if (device->getLineWeightConfiguration(kind) == value)
      return;
    device->setLineWeightConfiguration(kind, value);
    device.release();
    emit regenViewer();
  });
}

void HxSkUILumisteObjectProperties::devicePointLineWeightConfiguration(int state)
{
  // Any state but unchecked becomes 1, the value that fillDeviceInfo shows as checked.
  writeLineWeightConfiguration(HxSkGsDevice::kLineWeightPoints, state != Qt::Unchecked ? 1 : 0);
}

void HxSkUILumisteObjectProperties::deviceLineCapStyleLineWeightConfiguration(const QString& text)
{
  writeLineWeightConfiguration(HxSkGsDevice::kLineCapStyle, styleValue(kCapStyles, text));
}

void HxSkUILumisteObjectProperties::deviceLineJoinStyleLineWeightConfiguration(const QString& text)
{
  writeLineWeightConfiguration(HxSkGsDevice::kLineJoinStyle, styleValue(kJoinStyles, text));
}

void HxSkUILumisteObjectProperties::deviceChangePalette()
{
  if (m_deviceId.isNull())
    return;
  // The clicked swatch tells which entry is meant through its "index" property, set in
  // showPaletteIndexes. Without a sender the index is 0 and no button is recoloured.
  QWidget* button = qobject_cast<QWidget*>(sender());
  const std::uint32_t index = button ? button->property("index").toUInt() : 0;
  if (index >= m_devicePalette.size())
    return;
  const QColor chosen = QColorDialog::getColor(fromPacked(m_devicePalette[index]), nullptr, QString());
  // The order of the tests matters: a cancelled dialog returns an invalid colour and writes
  // nothing, and the swatch is recoloured only after the entry was really changed.
  if (chosen.isValid() && changePaletteEntry(index, chosen) && button)
    button->setStyleSheet(QStringLiteral("background-color: ") + chosen.name());
}

bool HxSkUILumisteObjectProperties::changePaletteEntry(std::uint32_t index, const QColor& color)
{
  if (m_deviceId.isNull() || index >= m_devicePalette.size())
    return false;
  // The copy takes the colour only once the device has it, so a failed write leaves the
  // palette, the copy and the button as they were.
  std::vector<std::uint32_t> changed = m_devicePalette;
  changed[index] = toPacked(color);
  bool written = false;
  runEdit([&] {
    // The device takes the palette as a whole, so all entries are sent even though one differs.
    const HxSkResult result =
        m_deviceId.openObject(HxSk::kForWrite)->setLogicalPalette(changed.data(), std::uint32_t(changed.size()));
    // Throwing leaves the lambda before written is set, which is how the code after runEdit learns
    // of the failure.
    if (result != eHxSkOk)
      throw HxSkError(result);
    written = true;
  });
  if (!written)
    return false;
  m_devicePalette = std::move(changed);
  // Sent after the copy is updated, so a receiver that refills the page meets matching values.
  emit regenViewer();
  return true;
}

void HxSkUILumisteObjectProperties::showPaletteIndexes()
{
  auto* grid = new QGridLayout();
  for (std::size_t i = 0; i < m_devicePalette.size(); ++i) {
    auto* swatch = new QToolButton();
    // Stored as unsigned to match the toUInt in deviceChangePalette.
    swatch->setProperty("index", unsigned(i));
    swatch->setStyleSheet(QStringLiteral("background-color: ") + fromPacked(m_devicePalette[i]).name());
    // In read-only mode the swatches still show the colours but do nothing when clicked.
    if (!m_readOnly)
      connect(swatch, &QToolButton::clicked, this, &HxSkUILumisteObjectProperties::deviceChangePalette);
    // Four entries to a row, each taking a column for the swatch and one for its number: entry 5
    // goes to row 1, columns 2 and 3.
    const int row = int(i / 4), column = int(i % 4) * 2;
    grid->addWidget(swatch, row, column);
    grid->addWidget(new QLabel(QStringLiteral("%1").arg(i)), row, column + 1);
  }
  auto* content = new QVBoxLayout();
  content->addLayout(grid);
  QDialog* dialog = createDialog(tr("Indexes palette"), 300, 300, content);
  // The dialog deletes itself when closed, so the pointer must not be used after exec.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->exec();
}

// Returns the dialog without showing it. It takes over content, which must not belong to another
// widget yet.
QDialog* HxSkUILumisteObjectProperties::createDialog(const QString& title, int minimumWidth, int minimumHeight,
                                                     QLayout* content)
{
  auto* dialog = new QDialog(this);
  dialog->setMinimumSize(minimumWidth, minimumHeight);
  auto* scroll = new QScrollArea(dialog);
  scroll->setWidgetResizable(true);
  scroll->setGeometry(10, 10, 200, 200);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // The buttons are appended to the content itself, so they scroll along with it.
  content->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  auto* widget = new QWidget();
  scroll->setWidget(widget);
  widget->setLayout(content);
  auto* layout = new QHBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  dialog->setWindowTitle(title);
  return dialog;
}
