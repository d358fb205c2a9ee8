// The progressive mesh page: counts at the current level of detail, the level slider (the one
// editor the read-only panel keeps usable) and the automatic level choice.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "lumiste/HxSkProgressiveMeshData.h"
#include "properties/HxSkQPushButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTreeWidget>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Builds the property rows of a progressive mesh and writes the user's changes back to it.
// fillProgressiveMeshInfo creates the rows and connects the editors to the slots below; each slot
// stops when m_geometryId is null, otherwise reopens the mesh for writing inside runEdit and emits
// updateViewer after its write. The position of a text in kAutoModes is the mode number: the page
// shows the text at the stored number, and pmAutoLOD searches the same table to turn the chosen
// text back into it, so reordering the table changes what gets stored.
const char* const kAutoModes[] = {"None", "Sqr", "Sqrt", "Custom"};

} // namespace

void HxSkUILumisteObjectProperties::fillProgressiveMeshInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                            HxSkSmartPtr<HxSkProgressiveMeshData> mesh)
{
  if (!mesh)
    return;
  // pmSetLOD checks this flag before it writes into m_lodVertices and m_lodFaces, the two fields
  // created next.
  m_progressiveMeshShown = true;
  m_lodVertices = createLineEdit(QStringLiteral("%1").arg(mesh->getVerticesCount()), true);
  tree->setItemWidget(createChild(tree, parent, tr("Number of vertices:"), false, true), 1, m_lodVertices);
  m_lodFaces = createLineEdit(QStringLiteral("%1").arg(mesh->getFacesCount()), true);
  tree->setItemWidget(createChild(tree, parent, tr("Number of faces:"), false, true), 1, m_lodFaces);
  textRow(tree, parent, tr("Number of LODs:"), QStringLiteral("%1").arg(mesh->getLODsCount()));
  QSlider* lod = addToTree(tree, parent, tr("LOD:"), 0, mesh->getLODsCount(), mesh->getLOD());
  // sliderReleased comes once at the end of a drag, so the mesh is opened for writing once and not
  // for each position passed.
  connect(lod, &QSlider::sliderReleased, this, &HxSkUILumisteObjectProperties::pmSetLOD);
  connect(addToTree(tree, parent, tr("Ignore face normals:"), mesh->getIgnoreFaceNormals()), &QCheckBox::stateChanged,
          this, &HxSkUILumisteObjectProperties::pmIgnoreFaceNormals);
  addToTree(tree, parent, tr("Progressive mesh generated"), mesh->isGenerated(), true);

  // The automatic choice and its thresholds stay usable on a read-only panel.
  const bool readOnly = m_readOnly;
  m_readOnly = false;
  QStringList modes;
  for (const char* mode : kAutoModes)
    modes << QLatin1String(mode);
  const std::uint8_t mode = mesh->getAutoLODMode();
  // A stored mode past the table, such as 7, is shown as the first text, "None".
  connect(addToTree(tree, parent, tr("Automatical LOD select:"), modes, modes.value(mode, modes.front())),
          &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::pmAutoLOD);
  std::uint32_t minPixels = 0, maxPixels = 0;
  mesh->getPixelThresholds(minPixels, maxPixels);
  connectApply(addToTree(tree, parent, tr("Min pixels threshold:"), QStringLiteral("%1").arg(minPixels)),
               &HxSkUILumisteObjectProperties::pmSetMinPixels);
  connectApply(addToTree(tree, parent, tr("Max pixels threshold:"), QStringLiteral("%1").arg(maxPixels)),
               &HxSkUILumisteObjectProperties::pmSetMaxPixels);
  // Restored for the rows built after this page; a return placed between the two assignments would
  // leave the panel editable.
  m_readOnly = readOnly;
}

void HxSkUILumisteObjectProperties::pmSetLOD()
{
  auto* slider = qobject_cast<QSlider*>(sender());
  if (!slider || !m_progressiveMeshShown || m_geometryId.isNull())
    return;
  runEdit([&] {
    auto mesh = m_geometryId.openAsProgressiveMesh(HxSk::kForWrite);
    const auto level = std::uint32_t(slider->value());
    // This leaves only the lambda: releasing the slider where it started writes nothing and
    // redraws nothing.
    if (mesh->getLOD() == level)
      return;
    mesh->setLOD(level);
    // The counts depend on the level, so they are read after setLOD and before the pointer is
    // released.
    m_lodVertices->setText(QStringLiteral("%1").arg(mesh->getVerticesCount()));
    m_lodFaces->setText(QStringLiteral("%1").arg(mesh->getFacesCount()));
    // The write access ends here, so slots that updateViewer calls directly do not run while this
    // method still holds the mesh.
    mesh.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::pmIgnoreFaceNormals(int state)
{
  if (m_geometryId.isNull())
    return;
  runEdit([&] {
    // The opened mesh is a temporary that goes away at the end of this statement, before the
    // signal is emitted.
    m_geometryId.openAsProgressiveMesh(HxSk::kForWrite)->setIgnoreFaceNormals(state == Qt::Checked);
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::pmAutoLOD(const QString& text)
{
  if (m_geometryId.isNull())
    return;
  // Text that matches no entry leaves 0, "None", which is why the search can start at 1.
  std::uint8_t mode = 0;
  for (std::uint8_t i = 1; i < std::size(kAutoModes); ++i)
    if (text == QLatin1String(kAutoModes[i]))
      mode = i;
  runEdit([&] {
    m_geometryId.openAsProgressiveMesh(HxSk::kForWrite)->setAutoLODMode(mode);
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::pmSetMinPixels()
{
  writePixelThreshold(true);
}

void HxSkUILumisteObjectProperties::pmSetMaxPixels()
{
  writePixelThreshold(false);
}

void HxSkUILumisteObjectProperties::writePixelThreshold(bool minimum)
{
  // The upper limit is the largest 32-bit count, which keeps the cast to std::uint32_t below in
  // range.
  HxSkQPushButton* button = acceptedSender(false, 0, std::numeric_limits<std::uint32_t>::max());
  if (!button || m_geometryId.isNull())
    return;
  runEdit([&] {
    auto mesh = m_geometryId.openAsProgressiveMesh(HxSk::kForWrite);
    // The setter takes both thresholds, so both are read and only the chosen one is replaced: with
    // 100 and 500 stored, entering 250 as the minimum writes 250 and 500.
    std::uint32_t thresholds[2] = {};
    mesh->getPixelThresholds(thresholds[0], thresholds[1]);
    std::uint32_t& threshold = thresholds[minimum ? 0 : 1];
    if (std::abs(button->getValue() - threshold) <= 1e-10)
      return;
    // A fractional count of pixels is cut to whole pixels.
    threshold = std::uint32_t(button->getValue());
    mesh->setPixelThresholds(thresholds[0], thresholds[1]);
    mesh.release();
    emit updateViewer();
  });
}
