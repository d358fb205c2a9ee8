// The raster image page with its preview, and the page of a raster image placed in the scene.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/CountWarning.h"
#include "common/HxSkUIColorComboBox.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkRasterImage.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include <vector>

namespace {

using Properties = HxSkUILumisteObjectProperties;

// Shows a raster image definition with its preview and palette, and the placement and adjustments
// of an image put in the scene. fillRasterImageInfo works from m_rasterImageId, while
// fillRasterImgDataInfo gets the placed image and reaches the definition through it; both use
// addImagePreview, which has imagePixmap turn the stored bytes into a picture. The rImg slots take
// an edited field back to the placed image through editGeometryAs, passing a function that returns
// whether it wrote anything. Type and format codes index the two tables here, so the entries must
// stay in the order of the codes.
const char* const kImageTypes[] = {"File", "Binary", "PaletteBased", "Monochrome"};
const char* const kFormats[] = {"RGB", "RGBA", "BGR", "BGRA", "BGR_16"};

// Falls back to the bare number for a code outside the table, so an unknown format 7 reads "7".
// The sign is tested first, because a negative code cast to std::size_t would become a huge index.
QString codeText(const char* const* texts, std::size_t count, int code)
{
  return code >= 0 && std::size_t(code) < count ? QString::fromLatin1(texts[code]) : QString::number(code);
}

// Bytes per palette entry, used to divide the palette's byte count: 768 bytes of RGB make 256
// entries, and 512 bytes of BGR_16 also make 256. The default covers RGBA, BGRA and unknown codes,
// and no branch gives 0, so the division is always defined.
std::size_t paletteEntrySize(int format)
{
  switch (format) {
  case HxSkRasterImage::kRGB:
  case HxSkRasterImage::kBGR: return 3;
  case HxSkRasterImage::kBGR_16: return 2;
  default: return 4;
  }
}

// The palette as a colour table: RGB and RGBA entries red first, BGR and BGRA blue first; the
// alpha of a four-byte entry is stored inverted. BGR_16 palettes give no table.
QVector<QRgb> colorTable(const HxSkRasterImage& image)
{
  QVector<QRgb> table;
  const int format = image.getFormat();
  if (format == HxSkRasterImage::kBGR_16 || format > HxSkRasterImage::kBGR_16)
    return table;
  std::vector<std::uint8_t> palette(image.getPaletteDataSize());
  image.getPaletteData(palette.data());
  const std::size_t size = format == HxSkRasterImage::kRGB || format == HxSkRasterImage::kBGR ? 3 : 4;
  const bool blueFirst = format == HxSkRasterImage::kBGR || format == HxSkRasterImage::kBGRA;
  // An incomplete entry at the end is dropped: 10 bytes at 3 a colour give entries at 0, 3 and 6,
  // and the last byte is ignored.
  for (std::size_t i = 0; i + size <= palette.size(); i += size) {
    const std::uint8_t* e = palette.data() + i;
    // A stored 0 becomes 255, fully opaque, and a stored 255 becomes fully transparent. Three-byte
    // entries carry no alpha and are opaque.
    const int alpha = size == 4 ? 255 - e[3] : 255;
    table.append(blueFirst ? qRgba(e[2], e[1], e[0], alpha) : qRgba(e[0], e[1], e[2], alpha));
  }
  return table;
}

// A copy with the first and third byte of each pixel exchanged.
QImage swappedCopy(const std::vector<std::uint8_t>& data, int width, int height, int scanLine, int pixelBytes,
                   QImage::Format format)
{
  QImage image(width, height, format);
  // The loop writes three bytes per pixel, so in a four-byte format the last byte keeps the 255
  // set by this fill, as Format_RGBX8888 requires. The alpha of a BGRA source is therefore not
  // shown.
  image.fill(Qt::white);
  for (int y = 0; y < height; ++y) {
    // Source and target rows may differ in length, so each is addressed by its own stride. QImage
    // pads its rows to four bytes: three RGB888 pixels take 9 bytes but occupy 12.
    uchar* row = image.scanLine(y);
    const std::uint8_t* source = data.data() + std::size_t(y) * scanLine;
    for (int x = 0; x < width; ++x) {
      uchar* target = row + pixelBytes * x;
      // Source bytes 10, 20, 30 are written as 30, 20, 10, turning blue-first into red-first.
      target[0] = source[pixelBytes * x + 2];
      target[1] = source[pixelBytes * x + 1];
      target[2] = source[pixelBytes * x];
    }
  }
  return image;
}

} // namespace

// Makes the picture of an image definition, or a null pixmap when it can't be drawn from the data.
// A file image is loaded from its path before the size check, since it doesn't depend on stored
// pixel bytes. For the other types the bytes are wrapped in a QImage or copied with swapped
// channels, and the result is flipped vertically.
QPixmap HxSkUILumisteObjectProperties::imagePixmap(const HxSkRasterImage& image)
{
  double w = 0, h = 0;
  image.getSize(w, h);
  const int width = int(w), height = int(h);
  const std::vector<std::uint8_t>& data = image.getPixelData();
  const int scanLine = int(image.getScanLineSize());
  if (image.getType() == HxSkRasterImage::kFile)
    return QPixmap(toQString(image.getFilePath()));
  // QImage takes a bare pointer and no buffer length, so the data must hold every row before it is
  // wrapped: 100 rows of 300 bytes need at least 30000.
  if (data.size() < std::size_t(scanLine) * std::size_t(height) || width <= 0 || height <= 0)
    return QPixmap();
  // Except for the swapped copies, this image only refers to the bytes in data, which must stay
  // alive until mirrored() has made its own copy below.
  QImage picture;
  switch (image.getType()) {
  case HxSkRasterImage::kBinary:
    switch (image.getFormat()) {
    // Byte-ordered formats: red is the first byte in memory on any machine.
    case HxSkRasterImage::kRGBA: picture = QImage(data.data(), width, height, scanLine, QImage::Format_RGBA8888); break;
    case HxSkRasterImage::kBGR: picture = swappedCopy(data, width, height, scanLine, 3, QImage::Format_RGB888); break;
    case HxSkRasterImage::kBGRA:
      picture = swappedCopy(data, width, height, scanLine, 4, QImage::Format_RGBX8888);
      break;
    default: picture = QImage(data.data(), width, height, scanLine, QImage::Format_RGB888); break;
    }
    break;
  case HxSkRasterImage::kPaletteBased:
    // Format_Indexed8 reads one index per byte, so four-bit indices, packed two to a byte, give no
    // preview.
    if (!image.isEightBitsPerIndex())
      return QPixmap();
    {
      picture = QImage(data.data(), width, height, scanLine, QImage::Format_Indexed8);
      // Every index has a colour: indexes past a short palette show black.
      QVector<QRgb> table = colorTable(image);
      while (table.size() < 256)
        table.append(qRgb(0, 0, 0));
      picture.setColorTable(table);
      break;
    }
  case HxSkRasterImage::kMonochrome:
    picture = QImage(data.data(), width, height, scanLine, QImage::Format_Mono);
    // Format_Mono looks each bit up in this table: 0 is black and 1 is white.
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    break;
  default: return QPixmap();
  }
  // The first data row is the bottom row of the picture; mirrored() also copies the data.
  return QPixmap::fromImage(picture.mirrored(false, true));
}

void HxSkUILumisteObjectProperties::addImagePreview(const HxSkRasterImageId& image, QTreeWidget* tree,
                                                    QTreeWidgetItem* parent)
{
  const HxSkSmartPtr<HxSkRasterImage> opened = image.openObject();
  QPixmap pixmap = imagePixmap(*opened);
  // Scaling a null pixmap makes Qt print a warning, so it is skipped and the label stays empty.
  // Otherwise the longer side becomes 100: a 400 by 200 image is shown as 100 by 50.
  if (!pixmap.isNull())
    pixmap = pixmap.scaled(100, 100, Qt::KeepAspectRatio, Qt::FastTransformation);
  auto* label = new QLabel();
  label->setPixmap(pixmap);
  label->setAlignment(Qt::AlignCenter);
  // With uniform heights the view would size every row like the first one, leaving the preview no
  // room of its own.
  tree->setUniformRowHeights(false);
  // The 0 is an item type, not a parent, so the item belongs to no tree until it is added below.
  auto* item = new QTreeWidgetItem(0);
  if (parent)
    parent->addChild(item);
  else
    tree->addTopLevelItem(item);
  // The item must already be in the tree, because setItemWidget finds its cell through the item's
  // index. The tree then owns the label.
  tree->setItemWidget(item, 1, label);
}

void HxSkUILumisteObjectProperties::fillRasterImageInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  const HxSkSmartPtr<HxSkRasterImage> image = m_rasterImageId.openObject();
  if (!image)
    return;
  tellNativePanelTheSourceOf(m_rasterImageId);
  const int type = image->getType();
  const int format = image->getFormat();
  textRow(tree, parent, tr("Type:"), codeText(kImageTypes, std::size(kImageTypes), type));
  if (type == HxSkRasterImage::kFile) {
    textRow(tree, parent, tr("Filepath:"), toQString(image->getFilePath()));
    addToTree(tree, parent, tr("Loaded:"), image->isLoaded(), true);
  }
  // File and monochrome images get no format row.
  if (type == HxSkRasterImage::kBinary || type == HxSkRasterImage::kPaletteBased)
    textRow(tree, parent, tr("Format:"), codeText(kFormats, std::size(kFormats), format));
  double width = 0, height = 0;
  image->getSize(width, height);
  textRow(tree, parent, tr("Width:"), PropertyText::number(width));
  textRow(tree, parent, tr("Height:"), PropertyText::number(height));
  if (type == HxSkRasterImage::kMonochrome)
    addToTree(tree, parent, tr("Inverted:"), image->isInverted(), true);
  if (type == HxSkRasterImage::kPaletteBased) {
    textRow(tree, parent, tr("Bit per index:"),
            image->isEightBitsPerIndex() ? QStringLiteral("8") : QStringLiteral("4"));
    textRow(tree, parent, tr("Palette size:"), QString::number(image->getPaletteDataSize() / paletteEntrySize(format)));
    connect(addBtnToTree(tree, parent, QStringLiteral("Palette:"), QStringLiteral("...")), &QPushButton::clicked, this,
            &Properties::showImagePalette);
  }
  // An image that sets its own row alignment to something other than 4 is listed without a
  // preview.
  int alignment = 4;
  if (!image->hasOwnRowAlignment(alignment) || alignment == 4)
    addImagePreview(m_rasterImageId, tree, parent);
}

// Runs on a later click, so it opens the image again from m_rasterImageId and does nothing if that
// fails. The colours come from the same table that the preview uses.
void HxSkUILumisteObjectProperties::showImagePalette()
{
  const HxSkSmartPtr<HxSkRasterImage> image = m_rasterImageId.openObject();
  if (!image)
    return;
  const QVector<QRgb> palette = colorTable(*image);
  // Asked before any widget exists, as each palette entry costs two labels; a refusal ends here.
  if (!showCountWarning(palette.size(), this))
    return;
  // Four entries a row, each its colour beside its number.
  auto* grid = new QGridLayout();
  for (int i = 0; i < palette.size(); ++i) {
    auto* swatch = new QLabel();
    swatch->setFixedSize(20, 20);
    // QColor built from a QRgb ignores the alpha, so swatches are opaque even for partly
    // transparent entries.
    swatch->setStyleSheet(QStringLiteral("background-color: ") + QColor(palette[i]).name());
    // Each entry takes two grid columns: entry 6 has its swatch in row 1, column 4, and its number
    // in column 5.
    grid->addWidget(swatch, i / 4, i % 4 * 2);
    grid->addWidget(new QLabel(QStringLiteral("%1").arg(i)), i / 4, i % 4 * 2 + 1);
  }
  auto* content = new QVBoxLayout();
  content->addLayout(grid);
  QDialog* dialog = createDialog(tr("Raster image palette"), 260, 260, content);
  // The dialog deletes itself once closed, so the pointer must not be used after exec() returns.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->exec();
}

void HxSkUILumisteObjectProperties::fillRasterImgDataInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                          HxSkSmartPtr<HxSkRasterImageData> raster)
{
  if (!raster)
    return;
  HxGePoint3d origin;
  HxGeVector3d width, height;
  raster->getOrientation(origin, width, height);
  // Origin and directions are separate fields with separate slots, though the image stores them
  // together; changeOrientation merges one edited value with the other two.
  connectApply(addToTree(tree, parent, QStringLiteral("Origin"), origin), &Properties::rImgOrigin);
  connectApply(addToTree(tree, parent, QStringLiteral("Width direction"), width), &Properties::rImgWidth);
  connectApply(addToTree(tree, parent, QStringLiteral("Height direction"), height), &Properties::rImgHeight);
  const HxSkRasterImageId imageId = raster->getImage();
  // Only a monochrome image gets a colour box, and it sits in the parent's own value column, so
  // without a parent item there is no place for it.
  if (imageId.openObject()->getType() == HxSkRasterImage::kMonochrome && parent) {
    HxSkUIColorComboBox* color = createColorComboBox(raster->getColor(), false);
    color->setReadOnly(m_readOnly);
    color->setFocusPolicy(Qt::NoFocus);
    tree->setItemWidget(parent, 1, color);
  }
  QTreeWidgetItem* imageItem = createChild(tree, parent, QStringLiteral("Image"), false, true);
  double imageWidth = 0, imageHeight = 0;
  raster->getImageSize(imageWidth, imageHeight);
  textRow(tree, imageItem, tr("Width:"), PropertyText::number(imageWidth));
  textRow(tree, imageItem, tr("Height:"), PropertyText::number(imageHeight));
  addImagePreview(imageId, tree, imageItem);
  QTreeWidgetItem* misc = createMiscNode(tree, parent);
  numberRow(tree, misc, tr("Brightness:"), raster->getBrightness(), &Properties::rImgBrightness);
  connect(addToTree(tree, misc, tr("Clip inverted:"), raster->isClipInverted()), &QCheckBox::stateChanged, this,
          &Properties::rImgClipInverted);
  addToTree(tree, misc, tr("Clipped:"), raster->isClipped());
  numberRow(tree, misc, tr("Contrast:"), raster->getContrast(), &Properties::rImgContrast);
  numberRow(tree, misc, tr("Fade:"), raster->getFade(), &Properties::rImgFade);
  const std::vector<HxGePoint2d> clip = raster->getClipBoundary();
  // showPoints2d has no arguments for the boundary, so the points and title are left in members
  // for it. They are replaced, not appended to, so points of an earlier page don't remain; a point
  // (2, 3) enters m_vertexList as (2, 3, 0).
  m_vertexList.clear();
  m_points2d = clip;
  m_points2dTitle = tr("Clip boundary");
  for (const HxGePoint2d& p : clip)
    m_vertexList.emplace_back(p.x, p.y, 0.0);
  arrayRow(tree, misc, QStringLiteral("Clip boundary"), clip.empty(), &Properties::showPoints2d);
}

namespace {

// A new origin or direction of the placed image; the other two stay.
bool changeOrientation(HxSkRasterImageData& image, int which, const HxSkQPushButton* button)
{
  HxGePoint3d origin;
  HxGeVector3d width, height;
  // setOrientation takes all three values, so the current ones are read first and the two not
  // being edited are written back unchanged.
  image.getOrientation(origin, width, height);
  const HxGeVector3d entered = button->getVector();
  // Each branch tests both the selector and a real change, so an unchanged entry matches none of
  // them and reaches the final else: with which 0 and an equal point, nothing is written and false
  // is returned.
  if (which == 0 && !button->getPoint().isEqualTo(origin))
    origin = button->getPoint();
  else if (which == 1 && entered != width)
    width = entered;
  else if (which == 2 && entered != height)
    height = entered;
  else
    return false;
  image.setOrientation(origin, width, height);
  return true;
}

} // namespace

void HxSkUILumisteObjectProperties::rImgOrigin()
{
  // The selector passed to changeOrientation must agree with the field connected to the slot: 0
  // for the origin, 1 for the width direction and 2 for the height direction.
  editGeometryAs<HxSkRasterImageData>(
      &HxSkGeometryDataId::openAsRasterImage,
      [](HxSkRasterImageData& i, const HxSkQPushButton* b) { return changeOrientation(i, 0, b); });
}

void HxSkUILumisteObjectProperties::rImgWidth()
{
  editGeometryAs<HxSkRasterImageData>(
      &HxSkGeometryDataId::openAsRasterImage,
      [](HxSkRasterImageData& i, const HxSkQPushButton* b) { return changeOrientation(i, 1, b); });
}

void HxSkUILumisteObjectProperties::rImgHeight()
{
  editGeometryAs<HxSkRasterImageData>(
      &HxSkGeometryDataId::openAsRasterImage,
      [](HxSkRasterImageData& i, const HxSkQPushButton* b) { return changeOrientation(i, 2, b); });
}

// An adjustment is a whole number of 0 to 100, as the image keeps it; anything else is refused
// at its field with the reason, and writes nothing.
void HxSkUILumisteObjectProperties::editImageAdjustment(std::int8_t (HxSkRasterImageData::*get)() const,
                                                        void (HxSkRasterImageData::*set)(std::int8_t))
{
  // Checked before the narrowing below: std::int8_t ends at 127, so 0 to 100 fits, while an
  // unchecked 200 would not.
  HxSkQPushButton* button = acceptedSender(true, 0, 100);
  if (!button)
    return;
  const auto value = std::int8_t(button->getInt());
  // The function captures value, get and set by reference, so it is valid only while this method
  // is running.
  editGeometryAs<HxSkRasterImageData>(
      &HxSkGeometryDataId::openAsRasterImage,
      [&](HxSkRasterImageData& image, const HxSkQPushButton*) {
        // Returning false reports that the image already holds the value, and the setter is not
        // called.
        if (value == (image.*get)())
          return false;
        (image.*set)(value);
        return true;
      },
      false);
}

// The getter and setter must belong to the same property, since the new value is compared with
// what the getter returns before the setter is used.
void HxSkUILumisteObjectProperties::rImgBrightness()
{
  editImageAdjustment(&HxSkRasterImageData::getBrightness, &HxSkRasterImageData::setBrightness);
}

void HxSkUILumisteObjectProperties::rImgContrast()
{
  editImageAdjustment(&HxSkRasterImageData::getContrast, &HxSkRasterImageData::setContrast);
}

void HxSkUILumisteObjectProperties::rImgFade()
{
  editImageAdjustment(&HxSkRasterImageData::getFade, &HxSkRasterImageData::setFade);
}

void HxSkUILumisteObjectProperties::rImgClipInverted(int state)
{
  // The sender is a check box, not an HxSkQPushButton, so the button argument goes unused and the
  // new value comes from the captured state.
  editGeometryAs<HxSkRasterImageData>(
      &HxSkGeometryDataId::openAsRasterImage,
      [state](HxSkRasterImageData& image, const HxSkQPushButton*) {
        // A check box writes its state whatever the image held, as the filled flag does.
        image.setClipInverted(state == Qt::Checked);
        return true;
      },
      false);
}
