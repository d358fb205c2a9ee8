/*
 * Draws the commit graph of a history next to the rows of a tree widget. updateGraphData collects
 * the commits in row order, renderGraph paints them into one image, and cutIntoRows slices it into
 * one picture per top-level row. drawRow later scales each picture to its row. The pictures are
 * owned through m_pixmaps and found by row number, so updateGraphData has to run again whenever
 * the rows change.
 */
#include "revisions/HxqBranchTree.h"

#include "revisions/HxqRevisionPainter.h"

#include <QBitmap>
#include <QDir>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

HxqBranchTree::HxqBranchTree(QWidget* parent) : QTreeWidget(parent)
{
  setUniformRowHeights(true);
  setItemsExpandable(false);
  setAutoScroll(false);
}

HxqBranchTree::~HxqBranchTree()
{
  clearPictures();
}

QString HxqBranchTree::dumpFolder()
{
  return QDir::toNativeSeparators(QDir::homePath() + "/HFN/grab");
}

void HxqBranchTree::clearPictures()
{
  qDeleteAll(m_pixmaps);
  m_pixmaps.clear();
}

// A null argument reuses the array from the last call. Only its address is kept, so that array
// must outlive its use here.
void HxqBranchTree::updateGraphData(HxArray<HxCommitDescription>* commits, const HxArray<HxString>&,
                                    const HxString&)
{
  if (commits)
    m_pCommits = commits;
  if (!m_pCommits)
    return;
  HxArray<HxCommitDescription> shown;
  // Each row stores its commit's index, so the graph follows the rows even where their order
  // differs from the array's.
  for (int r = 0; r < topLevelItemCount(); ++r)
    shown.append(m_pCommits->at(unsigned(topLevelItem(r)->data(0, Qt::UserRole).toInt())));

  const QImage image = renderGraph(shown);
  const QString folder = dumpFolder();
  const bool dump = QDir(folder).exists();
  if (dump)
    image.save(folder + "/graph_snc.png");
  // cutIntoRows appends, so old pictures left in place would be drawn for the new rows.
  clearPictures();
  cutIntoRows(image, dump ? folder : QString());
}

QImage HxqBranchTree::renderGraph(const HxArray<HxCommitDescription>& shown) const
{
  QGraphicsScene scene;
  HxqRevisionPainter painter(&scene);
  painter.setBranchWidth(3);
  painter.setSpace(15, 30);
  painter.setRadius(10, 15);
  painter.setData(shown);
  painter.draw();

  const QRectF rect = scene.sceneRect();
  QImage image(int(rect.width()), int(rect.height()), QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter imagePainter(&image);
  scene.render(&imagePainter, QRectF(image.rect()), rect, Qt::KeepAspectRatio);
  return image;
}

void HxqBranchTree::cutIntoRows(const QImage& image, const QString& folder)
{
  const int rows = topLevelItemCount();
  if (rows == 0)
    return;
  const double bandHeight = double(image.height()) / rows;
  for (int j = 0; j < rows; ++j) {
    // An image 100 pixels high with 3 rows has tops at 0, 33 and 66, and each band is 34 pixels
    // high.
    const int top = int(j * bandHeight);
    int bottom = top + int(bandHeight);
    // With 90 pixels and 3 rows the last bottom would be 90, one past the image, so it becomes 89.
    if (bottom == image.height())
      bottom = image.height() - 1;
    // Adjacent bands share one pixel row.
    const QImage band = image.copy(0, top, image.width(), bottom - top + 1);
    if (!folder.isEmpty())
      band.save(folder + QString("/graph_snc_%1.png").arg(j));

    auto* picture = new QPixmap(QPixmap::fromImage(band));
    picture->setMask(picture->createHeuristicMask(true));
    m_pixmaps.append(picture);

    // A transparent label only keeps the graph's width free in front of the row's text.
    QPixmap blank(picture->size());
    blank.fill(Qt::white);
    blank.setMask(blank.createHeuristicMask(true));
    auto* label = qobject_cast<QLabel*>(itemWidget(topLevelItem(j), 0));
    // A label from an earlier call is reused and only gets a new blank.
    if (!label) {
      label = new QLabel;
      setItemWidget(topLevelItem(j), 0, label);
    }
    label->setAlignment(Qt::AlignLeft);
    label->setIndent(0);
    label->setMargin(0);
    label->setPixmap(blank);
  }
}

void HxqBranchTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  QStyleOptionViewItem rowOption(option);
  rowOption.decorationAlignment = Qt::AlignLeft;
  rowOption.decorationPosition = QStyleOptionViewItem::Right;
  QTreeWidget::drawRow(painter, rowOption, index);

  const int row = index.row();
  if (row < 0 || row >= m_pixmaps.size())
    return;
  const QPixmap& picture = *m_pixmaps[row];
  const int height = rowHeight(index);
  // The width keeps the picture's proportions: 60 by 31 pixels in a row 20 high gives 38.
  const int width = picture.height() ? height * picture.width() / picture.height() : 0;
  // Painted after the base row, so the graph lies on top, and placed by the header so that it
  // follows horizontal scrolling.
  painter->drawPixmap(QRect(header()->sectionViewportPosition(0), option.rect.top(), width, height), picture);
}

void HxqBranchTree::mousePressEvent(QMouseEvent* event)
{
  m_mousePos = event->localPos().toPoint();
  QTreeWidget::mousePressEvent(event);
}

void HxqBranchTree::mouseReleaseEvent(QMouseEvent* event)
{
  QTreeWidget::mouseReleaseEvent(event);
}
