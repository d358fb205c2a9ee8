// The array buttons of the geometry pages and the lists they open: values, faces, vertex
// colours and normals, each a modal list of one read-only row per entry.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/CountWarning.h"
#include "properties/PropertyText.h"

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Values within 1e-16 of 0 read as 0, not as a tiny number of rounding.
QString listNumber(double value)
{
  return PropertyText::number(std::abs(value) < 1e-16 ? 0.0 : value);
}

QString rgbText(const HxSkRGBColor& color)
{
  return QStringLiteral("%1, %2, %3").arg(color.red).arg(color.green).arg(color.blue);
}

} // namespace

QPushButton* HxSkUILumisteObjectProperties::arrayRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                     bool grey, void (HxSkUILumisteObjectProperties::*viewer)(),
                                                     void (HxSkUILumisteObjectProperties::*loader)())
{
  QPushButton* button = addBtnToTree(tree, parent, label, QStringLiteral("..."), grey);
  // Qt calls slots in connection order: the loader fills the list before the viewer shows it.
  if (loader)
    connect(button, &QPushButton::clicked, this, loader);
  connect(button, &QPushButton::clicked, this, viewer);
  return button;
}

void HxSkUILumisteObjectProperties::keepVertexColors(std::vector<HxSkRGBColor> colors, std::size_t vertices)
{
  if (colors.empty())
    colors.resize(vertices);
  m_vertexColors = std::move(colors);
}

void HxSkUILumisteObjectProperties::showValueList(const QString& title, const QString& rowName,
                                                  const QStringList& values)
{
  if (!showCountWarning(values.size(), this))
    return;
  auto* list = new QTreeWidget();
  setTree(list);
  for (int i = 0; i < values.size(); ++i)
    textRow(list, nullptr, QStringLiteral("%1_%2").arg(rowName).arg(i), values[i]);
  auto* content = new QVBoxLayout();
  content->addWidget(list);
  QDialog* dialog = createDialog(title, 260, 260, content);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->exec();
}

void HxSkUILumisteObjectProperties::showDoubleValues()
{
  // The button names what the values are: radii, weights or knots.
  const QString name = sender() ? sender()->property("name").toString() : QString();
  QStringList values;
  for (double value : m_doubleValues)
    values << listNumber(value);
  showValueList(name, name, values);
}

void HxSkUILumisteObjectProperties::showFaces()
{
  QStringList values;
  for (std::int32_t entry : m_faceList)
    values << QString::number(entry);
  showValueList(tr("Faces"), QStringLiteral("Face"), values);
}

void HxSkUILumisteObjectProperties::showVertexColors()
{
  QStringList values;
  for (const HxSkRGBColor& color : m_vertexColors)
    values << rgbText(color);
  showValueList(tr("Vertices colors"), QStringLiteral("Vertex"), values);
}

void HxSkUILumisteObjectProperties::showVertexNormals()
{
  QStringList values;
  for (const HxGeVector3d& normal : m_normals)
    values << QStringLiteral("%1; %2; %3").arg(listNumber(normal.x), listNumber(normal.y), listNumber(normal.z));
  showValueList(tr("Vertices normals"), QStringLiteral("Normal"), values);
}
