// The array buttons of the geometry pages and the lists they open: values, faces, the edge
// and face attributes, vertex colours, normals and 2D points. Each list is a modal dialog of
// one row per entry; an editor keeps its changed entry in the panel's working list and the
// dialog's OK writes the list back to the geometry (the faces apply entry by entry). The
// panel's read-only mode locks every editor, so a read-only panel only lists.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/CountWarning.h"
#include "common/HxSkUIColorComboBox.h"
#include "common/HxSkUIDynamicComboBox.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFacetDisplayData.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkPointCloudData.h"
#include "lumiste/HxSkRasterImage.h"
#include "lumiste/HxSkShellData.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"
#include "properties/ReferenceNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

using Properties = HxSkUILumisteObjectProperties;

// Values within 1e-16 of 0 read as 0, not as a tiny number of rounding.
QString listNumber(double value)
{
  return PropertyText::number(std::abs(value) < 1e-16 ? 0.0 : value);
}

// The order is a contract with mapperEntry and writeDefMapper: entry 0 is the default and entry n
// the projection of value n - 1. A name put in out of step with HxSkMapperDef::Projection would
// shift the meaning of those after it.
const QStringList& mapperEntries()
{
  static const QStringList entries{"Default", "Planar", "Box", "Cylinder", "Sphere"};
  return entries;
}

// A default mapper gives 0 without its projection being read; otherwise a projection of value 1
// gives entry 2, "Box". writeDefMapper takes the 1 off again.
int mapperEntry(const HxSkMapperDef& mapper)
{
  return mapper.getType() == HxSkMapperDef::kDefault ? 0 : int(mapper.projection()) + 1;
}

// A null id gives an empty text, which writeDefLayer and writeDefMaterial in turn read as "no
// record".
template <class Id>
QString nameOf(const Id& id)
{
  return id.isNull() ? QString() : toQString(id.openObject()->getName());
}

} // namespace

// The returned button can be given a "name" property: viewers that serve several lists read it
// through sender() to title the dialog or to label its rows.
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

// An empty list becomes one default colour per vertex, so that the dialog has a row for each
// vertex to edit. A filled list is taken as it comes, without a check against `vertices`.
void HxSkUILumisteObjectProperties::keepVertexColors(std::vector<HxSkRGBColor> colors, std::size_t vertices)
{
  if (colors.empty())
    colors.resize(vertices);
  m_vertexColors = std::move(colors);
}

// The rows are plain texts with no slot behind them, so the dialog's result is dropped. Numbering
// starts at 0: a row name of "Knot" gives "Knot_0", "Knot_1" and so on.
void HxSkUILumisteObjectProperties::showValueList(const QString& title, const QString& rowName,
                                                  const QStringList& values)
{
  runArrayDialog(title, std::size_t(values.size()), [&](QTreeWidget* list, std::size_t i) {
    textRow(list, nullptr, QStringLiteral("%1_%2").arg(rowName).arg(i), values[int(i)]);
  });
}

// Tells the caller whether to write its working list back: true only when OK closed the dialog and
// a slot set m_arrayEdited while it was open. A refused count warning, Cancel and an OK without a
// change all give false.
bool HxSkUILumisteObjectProperties::runArrayDialog(const QString& title, std::size_t count,
                                                   const std::function<void(QTreeWidget*, std::size_t)>& addRow)
{
  // The count is capped at the largest int before the cast; a larger size_t would otherwise arrive
  // as a wrong, possibly negative number.
  if (!showCountWarning(int(std::min<std::size_t>(count, std::numeric_limits<int>::max())), this))
    return false;
  // Cleared before the rows are made, so that an edit left over from an earlier dialog cannot make
  // this one report a change.
  m_arrayEdited = false;
  auto* list = new QTreeWidget();
  setTree(list);
  for (std::size_t i = 0; i < count; ++i)
    addRow(list, i);
  auto* content = new QVBoxLayout();
  content->addWidget(list);
  QDialog* dialog = createDialog(title, 260, 260, content);
  // Qt deletes the dialog, with the list laid out in it, once exec() is over: after that line only
  // the stored result may be used.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  const bool accepted = dialog->exec() == QDialog::Accepted;
  return accepted && m_arrayEdited;
}

// Finds the working-list entry an editor stands for, through the "index" property its row was
// given. It works only inside a slot called by a signal, where sender() is set. No sender, no such
// property or an index past the end give null, so each caller tests the pointer. The pointer goes
// stale when the list is resized or replaced.
template <class T>
T* HxSkUILumisteObjectProperties::senderEntry(std::vector<T>& list) const
{
  const QObject* editor = sender();
  bool ok = false;
  const unsigned index = editor ? editor->property("index").toUInt(&ok) : 0;
  return ok && index < list.size() ? &list[index] : nullptr;
}

// The pressed button's "name", or m_elementRowName when the button has none. Viewers keep the
// result in m_arrayPart, because the write after the dialog chooses between edges and faces by it.
QString HxSkUILumisteObjectProperties::arrayPartOfSender() const
{
  const QString name = sender() ? sender()->property("name").toString() : QString();
  return name.isEmpty() ? m_elementRowName : name;
}

// The row label doubles as the switch between the edge and the face setters. It is compared with
// the literal "Edge", so a translated name would send edge data to the faces.
bool HxSkUILumisteObjectProperties::edgesListed() const
{
  return m_arrayPart == QLatin1String("Edge");
}

// Shells and meshes are the kinds that take facet data back. The viewers lock their editors by
// this test and writeFacets repeats it, so the two agree on what can be written.
bool HxSkUILumisteObjectProperties::facetsShown() const
{
  const int type = m_geometryId.getType();
  return type == HxSkGeometryData::kShell || type == HxSkGeometryData::kMesh;
}

// The common path of the facet setters: opens the shell or mesh for write inside runEdit and hands
// it over as its shared base. The test up front matters to the choice below, where whatever is not
// a shell is opened as a mesh. For other geometry nothing happens and nothing is reported.
void HxSkUILumisteObjectProperties::writeFacets(const std::function<void(HxSkFacetDisplayData&)>& write)
{
  if (!facetsShown())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkFacetDisplayData> facets =
        m_geometryId.getType() == HxSkGeometryData::kShell
            ? HxSkSmartPtr<HxSkFacetDisplayData>(m_geometryId.openAsShell(HxSk::kForWrite))
            : HxSkSmartPtr<HxSkFacetDisplayData>(m_geometryId.openAsMesh(HxSk::kForWrite));
    write(*facets);
  });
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

// The dialog's result is not used here: setFace writes each accepted entry to the shell at once,
// so Cancel does not take back the faces already applied.
void HxSkUILumisteObjectProperties::showFaces()
{
  // Only a shell takes its faces back; other face lists are shown locked.
  const bool editable = m_geometryId.getType() == HxSkGeometryData::kShell;
  runArrayDialog(tr("Faces"), m_faceList.size(), [&](QTreeWidget* list, std::size_t i) {
    QWidget* row =
        addToTree(list, nullptr, QStringLiteral("Face_%1").arg(i), QString::number(m_faceList[i]), !editable);
    // senderEntry reads this back to find the entry in m_faceList.
    row->setProperty("index", unsigned(i));
    connectApply(row, &Properties::setFace);
  });
}

void HxSkUILumisteObjectProperties::setFace()
{
  // The limits are those of std::int32_t, the type the value is cast to below.
  HxSkQPushButton* button =
      acceptedSender(true, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  std::int32_t* entry = senderEntry(m_faceList);
  // An unchanged value returns here, before the shell is opened for write.
  if (!button || !entry || *entry == std::int32_t(button->getInt()) ||
      m_geometryId.getType() != HxSkGeometryData::kShell)
    return;
  // The change is made in a copy, as the shell must accept the whole list before m_faceList may
  // follow.
  std::vector<std::int32_t> faces = m_faceList;
  // The distance of the entry from the start of m_faceList is its index, and so its place in the
  // copy.
  faces[std::size_t(entry - m_faceList.data())] = std::int32_t(button->getInt());
  // A face list the shell refuses is reported and leaves both the shell and the list as
  // they were.
  runEdit([&] {
    HxSkSmartPtr<HxSkShellData> shell = m_geometryId.openAsShell(HxSk::kForWrite);
    shell->setShell(shell->getVertices(), faces);
    // The pointer lets go of the shell before updateViewer goes out, since directly connected
    // slots run within the emit.
    shell.release();
    m_faceList = std::move(faces);
    emit updateViewer();
  });
}

// Shows one colour per edge or face, as the pressed button says. writeDefColor changes m_colors
// while the dialog is open, and setDefColors writes the whole list after OK.
void HxSkUILumisteObjectProperties::showDefColors()
{
  m_arrayPart = arrayPartOfSender();
  // Without stored colours each element gets a default entry, so that there is a row to set its
  // first colour in.
  if (m_colors.empty())
    m_colors.resize(m_elementCount);
  const bool accepted = runArrayDialog(tr("Colors"), m_colors.size(), [&](QTreeWidget* list, std::size_t i) {
    QTreeWidgetItem* item = createChild(list, nullptr, QStringLiteral("%1_%2").arg(m_arrayPart).arg(i), false, true);
    HxSkUIColorComboBox* box = addToTreeColorCb(list, item, m_colors[i], false, !facetsShown());
    box->setProperty("index", unsigned(i));
    connect(box, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this, &Properties::writeDefColor);
  });
  if (accepted)
    setDefColors();
  // Edges and faces share this list. It is emptied after Cancel as well, so that neither discarded
  // edits nor the other part's entries pass for loaded ones at the next showing.
  m_colors.clear();
}

void HxSkUILumisteObjectProperties::writeDefColor(const HxSkColorDef& color)
{
  // There is no comparison with the old colour: each colorChanged that finds its entry counts as
  // an edit.
  if (HxSkColorDef* entry = senderEntry(m_colors)) {
    *entry = color;
    m_arrayEdited = true;
  }
}

void HxSkUILumisteObjectProperties::setDefColors()
{
  // The setters take the complete list, so elements nobody touched are written too, with the value
  // they were loaded with or the default they were filled up with.
  writeFacets(
      [this](HxSkFacetDisplayData& f) { edgesListed() ? f.setEdgeColors(m_colors) : f.setFaceColors(m_colors); });
}

void HxSkUILumisteObjectProperties::showDefLayers()
{
  m_arrayPart = arrayPartOfSender();
  if (m_layers.empty())
    m_layers.resize(m_elementCount);
  const bool accepted = runArrayDialog(tr("Layers"), m_layers.size(), [&](QTreeWidget* list, std::size_t i) {
    const QString name = nameOf(m_layers[i]);
    // In read-only mode the box holds just the current name; otherwise it gets no entries here,
    // only the kind Layers.
    QComboBox* box = createCombobox(m_readOnly ? QStringList{name} : QStringList(), name, !facetsShown(),
                                    HxSkUIDynamicComboBox::Layers);
    list->setItemWidget(createChild(list, nullptr, QStringLiteral("%1_%2:").arg(m_arrayPart).arg(i), false, true), 1,
                        box);
    box->setProperty("index", unsigned(i));
    // Qt sends textActivated for a choice of the user and not for a value set in code, so building
    // the rows marks nothing as edited. Picking the current name again does send it.
    connect(box, &QComboBox::textActivated, this, &Properties::writeDefLayer);
  });
  if (accepted)
    setDefLayers();
  m_layers.clear();
}

void HxSkUILumisteObjectProperties::writeDefLayer(const QString& name)
{
  HxSkLayerId* entry = senderEntry(m_layers);
  if (!entry || m_databaseId.isNull())
    return;
  // An empty name clears the entry to a null id without a search, which is why a null result is a
  // failure only for a name that is not empty, as tested next.
  const HxSkLayerId layer = name.isEmpty() ? HxSkLayerId() : m_databaseId.openObject()->findLayer(toHxString(name));
  // A name no layer has changes nothing.
  if (!name.isEmpty() && layer.isNull())
    return;
  *entry = layer;
  m_arrayEdited = true;
}

void HxSkUILumisteObjectProperties::setDefLayers()
{
  writeFacets(
      [this](HxSkFacetDisplayData& f) { edgesListed() ? f.setEdgeLayers(m_layers) : f.setFaceLayers(m_layers); });
}

void HxSkUILumisteObjectProperties::showDefLinetypes()
{
  // Only edges carry linetypes here, so the part is fixed instead of being read from the button,
  // and setDefLinetypes needs no choice between edges and faces.
  m_arrayPart = QStringLiteral("Edge");
  if (m_linetypes.empty())
    m_linetypes.resize(m_elementCount);
  const bool accepted = runArrayDialog(tr("Linetypes"), m_linetypes.size(), [&](QTreeWidget* list, std::size_t i) {
    HxSkLinetypeDef linetype(m_linetypes[i]);
    QComboBox* box = getLinetypeCb(linetype);
    // An entry without a box gets no row. The later rows still reach the right entries, because
    // "index" holds the place in the list and not the row's position.
    if (!box)
      return;
    if (!facetsShown())
      box->setEnabled(false);
    list->setItemWidget(createChild(list, nullptr, QStringLiteral("Edge_%1:").arg(i), false, true), 1, box);
    box->setProperty("index", unsigned(i));
    connect(box, &QComboBox::textActivated, this, &Properties::writeDefLinetype);
  });
  if (accepted)
    setDefLinetypes();
  m_linetypes.clear();
}

void HxSkUILumisteObjectProperties::writeDefLinetype(const QString& name)
{
  HxSkLinetypeId* entry = senderEntry(m_linetypes);
  if (!entry)
    return;
  // An edge keeps a linetype of the database or none; the inherited and predefined kinds it
  // cannot hold change nothing.
  const std::optional<HxSkLinetypeDef> linetype = ReferenceNames::linetypeNamed(name, m_databaseId);
  // "Dashed", for instance, resolves to the predefined kind and stops here, while an empty name
  // resolves to the default and goes on to clear the edge.
  if (!linetype ||
      (linetype->getType() != HxSkLinetypeDef::kDefault && linetype->getType() != HxSkLinetypeDef::kLinetype))
    return;
  *entry = linetype->getType() == HxSkLinetypeDef::kLinetype ? linetype->getLinetype() : HxSkLinetypeId();
  m_arrayEdited = true;
}

void HxSkUILumisteObjectProperties::setDefLinetypes()
{
  writeFacets([this](HxSkFacetDisplayData& f) { f.setEdgeLinetypes(m_linetypes); });
}

void HxSkUILumisteObjectProperties::showDefVisibilities()
{
  m_arrayPart = arrayPartOfSender();
  if (m_visibilities.empty())
    m_visibilities.resize(m_elementCount);
  const bool accepted =
      runArrayDialog(tr("Visibilities"), m_visibilities.size(), [&](QTreeWidget* list, std::size_t i) {
        // The list keeps visibilities as plain ints, hence the cast. A check box can show only a
        // yes or no of them.
        QCheckBox* box =
            addToTree(list, nullptr, QStringLiteral("%1_%2").arg(m_arrayPart).arg(i),
                      getBoolFromVisibilityDef(HxSkGeometryData::Visibility(m_visibilities[i])), !facetsShown());
        box->setProperty("index", unsigned(i));
        // Connected after the box has its starting state, so that setting that state does not
        // count as an edit.
        connect(box, &QCheckBox::stateChanged, this, &Properties::writeDefVisibility);
      });
  if (accepted)
    setDefVisibility();
  m_visibilities.clear();
}

void HxSkUILumisteObjectProperties::writeDefVisibility(int state)
{
  // An entry keeps the value it was loaded with until its box is toggled; from then on it is
  // kVisible or kInvisible.
  if (int* entry = senderEntry(m_visibilities)) {
    *entry = state == Qt::Checked ? HxSkGeometryData::kVisible : HxSkGeometryData::kInvisible;
    m_arrayEdited = true;
  }
}

void HxSkUILumisteObjectProperties::setDefVisibility()
{
  writeFacets([this](HxSkFacetDisplayData& f) {
    edgesListed() ? f.setEdgeVisibilities(m_visibilities) : f.setFaceVisibilities(m_visibilities);
  });
}

// Serves face and vertex normals alike, both held in m_normals. `vertexNormals` decides where an
// accepted list goes and also whether a point cloud, which is neither shell nor mesh, may be
// edited.
void HxSkUILumisteObjectProperties::showNormalList(const QString& title, const QString& rowName, bool vertexNormals)
{
  const bool editable = facetsShown() || (vertexNormals && m_geometryId.getType() == HxSkGeometryData::kPointCloud);
  const bool accepted = runArrayDialog(title, m_normals.size(), [&](QTreeWidget* list, std::size_t i) {
    const HxGeVector3d& n = m_normals[i];
    // Only the shown copy is rounded: a component of 1e-17 reads 0 while m_normals keeps it,
    // unless the user applies a new vector to that row.
    const HxGeVector3d shown(std::abs(n.x) < 1e-16 ? 0.0 : n.x, std::abs(n.y) < 1e-16 ? 0.0 : n.y,
                             std::abs(n.z) < 1e-16 ? 0.0 : n.z);
    QWidget* row = addToTree(list, nullptr, QStringLiteral("%1_%2").arg(rowName).arg(i), shown, false, !editable);
    if (row) {
      row->setProperty("index", unsigned(i));
      connectApply(row, &Properties::writeVector);
    }
  });
  if (accepted)
    setNormals(vertexNormals);
}

void HxSkUILumisteObjectProperties::showVectors()
{
  showNormalList(tr("Normals"), arrayPartOfSender(), false);
}

void HxSkUILumisteObjectProperties::showVertexNormals()
{
  showNormalList(tr("Vertices normals"), QStringLiteral("Normal"), true);
}

void HxSkUILumisteObjectProperties::writeVector()
{
  HxSkQPushButton* button = acceptedSender();
  HxGeVector3d* entry = senderEntry(m_normals);
  // A rejected input, an unknown row or an equal vector leaves m_arrayEdited alone, so OK then
  // writes nothing.
  if (!button || !entry || *entry == button->getVector())
    return;
  *entry = button->getVector();
  m_arrayEdited = true;
}

void HxSkUILumisteObjectProperties::setNormals(bool vertexNormals)
{
  // The point cloud has to be handled first: writeFacets returns without a write for anything but
  // a shell or mesh.
  if (vertexNormals && m_geometryId.getType() == HxSkGeometryData::kPointCloud) {
    runEdit([this] { m_geometryId.openAsPointCloud(HxSk::kForWrite)->setNormals(m_normals); });
    return;
  }
  writeFacets(
      [&](HxSkFacetDisplayData& f) { vertexNormals ? f.setVertexNormals(m_normals) : f.setFaceNormals(m_normals); });
}

void HxSkUILumisteObjectProperties::showMappers()
{
  const bool accepted = runArrayDialog(tr("Faces mappers"), m_mappers.size(), [&](QTreeWidget* list, std::size_t i) {
    // The mapper's own line is a parent item, and the projection box sits on a child line below
    // it.
    QTreeWidgetItem* item = createChild(list, nullptr, QStringLiteral("Mapper_%1").arg(i), false, false);
    QComboBox* box =
        addToTree(list, item, tr("Projection:"), mapperEntries(), mapperEntry(m_mappers[i]), !facetsShown());
    box->setProperty("index", unsigned(i));
    connect(box, qOverload<int>(&QComboBox::activated), this, &Properties::writeDefMapper);
  });
  if (accepted)
    setMappers();
}

void HxSkUILumisteObjectProperties::writeDefMapper(int entry)
{
  HxSkMapperDef* mapper = senderEntry(m_mappers);
  // Choosing the entry already shown also sends activated, so an equal entry is dropped here; the
  // range test keeps the cast below within the listed projections.
  if (!mapper || entry < 0 || entry >= mapperEntries().size() || entry == mapperEntry(*mapper))
    return;
  // Entry 0 replaces the mapper with a fresh default one, while the others set just the projection
  // on the existing mapper. Entry 2, "Box", becomes the projection of value 1.
  if (entry == 0)
    *mapper = HxSkMapperDef();
  else
    mapper->setProjection(HxSkMapperDef::Projection(entry - 1));
  m_arrayEdited = true;
}

void HxSkUILumisteObjectProperties::setMappers()
{
  writeFacets([this](HxSkFacetDisplayData& f) { f.setFaceMappers(m_mappers); });
}

void HxSkUILumisteObjectProperties::showFacesMaterials()
{
  // The rows follow m_materials as it stands: unlike the colours and layers, an empty list is not
  // filled up to the element count and shows no rows.
  const bool accepted =
      runArrayDialog(tr("Faces materials"), m_materials.size(), [&](QTreeWidget* list, std::size_t i) {
        const QString name = nameOf(m_materials[i]);
        QComboBox* box = createCombobox(m_readOnly ? QStringList{name} : QStringList(), name, !facetsShown(),
                                        HxSkUIDynamicComboBox::Materials);
        list->setItemWidget(createChild(list, nullptr, QStringLiteral("Material_%1:").arg(i), false, true), 1, box);
        box->setProperty("index", unsigned(i));
        connect(box, &QComboBox::textActivated, this, &Properties::writeDefMaterial);
      });
  if (accepted)
    setMaterials();
}

void HxSkUILumisteObjectProperties::writeDefMaterial(const QString& name)
{
  HxSkMaterialId* entry = senderEntry(m_materials);
  if (!entry)
    return;
  // A face keeps a material of the database or none; a face without one takes its
  // geometry's, so "ByBlock" and "ByLayer" change nothing here.
  const std::optional<HxSkMaterialDef> material = ReferenceNames::materialNamed(name, m_databaseId);
  // Both an unknown name, which gives no value, and a kind the face cannot hold end here with the
  // entry unchanged. An empty name gives the default kind, which clears the entry to a null id.
  if (!material ||
      (material->getType() != HxSkMaterialDef::kDefault && material->getType() != HxSkMaterialDef::kMaterial))
    return;
  *entry = material->getType() == HxSkMaterialDef::kMaterial ? material->getMaterial() : HxSkMaterialId();
  m_arrayEdited = true;
}

void HxSkUILumisteObjectProperties::setMaterials()
{
  writeFacets([this](HxSkFacetDisplayData& f) { f.setFaceMaterials(m_materials); });
}

void HxSkUILumisteObjectProperties::showFacesTransparencies()
{
  const bool accepted =
      runArrayDialog(tr("Faces transparencies"), m_transparencies.size(), [&](QTreeWidget* list, std::size_t i) {
        // The text is rounded by listNumber for display, while m_transparencies keeps the exact
        // number.
        QWidget* row =
            addToTree(list, nullptr, QStringLiteral("Face_%1").arg(i), listNumber(m_transparencies[i]), !facetsShown());
        row->setProperty("index", unsigned(i));
        connectApply(row, &Properties::writeDefTransparency);
      });
  if (accepted)
    setTransparencies();
}

void HxSkUILumisteObjectProperties::writeDefTransparency()
{
  // -1 leaves the face to its geometry's transparency.
  HxSkQPushButton* button = acceptedSender(false, -1.0, 1.0);
  double* entry = senderEntry(m_transparencies);
  // The typed number is compared with the stored one and not with the shown text, so a stored
  // value longer than the six digits shown differs from its own text.
  if (!button || !entry || *entry == button->getValue())
    return;
  *entry = button->getValue();
  m_arrayEdited = true;
}

void HxSkUILumisteObjectProperties::setTransparencies()
{
  writeFacets([this](HxSkFacetDisplayData& f) { f.setFaceTransparencies(m_transparencies); });
}

void HxSkUILumisteObjectProperties::showVertexColors()
{
  const bool accepted =
      runArrayDialog(tr("Vertices colors"), m_vertexColors.size(), [&](QTreeWidget* list, std::size_t i) {
        // The box works on a colour definition, so the plain colour is wrapped for it; setVColor
        // unwraps it again.
        HxSkUIColorComboBox* box = createColorComboBox(HxSkRGBColorDef(m_vertexColors[i]), true);
        if (!facetsShown())
          box->setReadOnly(true);
        list->setItemWidget(createChild(list, nullptr, QStringLiteral("Vertex_%1").arg(i), false, true), 1, box);
        box->setProperty("index", unsigned(i));
        // colorChanged is overloaded: this list needs the HxSkRGBColorDef form, while
        // showDefColors connects the HxSkColorDef one.
        connect(box, qOverload<const HxSkRGBColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
                &Properties::setVColor);
      });
  if (accepted)
    setVerticesColors();
}

void HxSkUILumisteObjectProperties::setVColor(const HxSkRGBColorDef& color)
{
  HxSkRGBColor* entry = senderEntry(m_vertexColors);
  // The list holds plain colours, so a definition of another kind has nothing to store and is
  // ignored, as is the colour already there.
  if (!entry || color.getType() != HxSkRGBColorDef::kColor || color.getColor() == *entry)
    return;
  *entry = color.getColor();
  m_arrayEdited = true;
}

void HxSkUILumisteObjectProperties::setVerticesColors()
{
  writeFacets([this](HxSkFacetDisplayData& f) { f.setVertexColors(m_vertexColors); });
}

void HxSkUILumisteObjectProperties::showPoints2d()
{
  const int type = m_geometryId.getType();
  // A raster image's points can be edited although it has no facets; setPoints has a branch of its
  // own for it, and the two must keep to the same kinds.
  const bool editable = facetsShown() || type == HxSkGeometryData::kRasterImage;
  const bool accepted = runArrayDialog(tr("Points"), m_points2d.size(), [&](QTreeWidget* list, std::size_t i) {
    const HxGePoint2d& p = m_points2d[i];
    const HxGePoint2d shown(std::abs(p.x) < 1e-16 ? 0.0 : p.x, std::abs(p.y) < 1e-16 ? 0.0 : p.y);
    QWidget* row = addToTree(list, nullptr, QStringLiteral("Point_%1").arg(i), shown, false, !editable);
    // addToTree may give no row widget here; the point then has no editor to connect.
    if (row) {
      row->setProperty("index", unsigned(i));
      connectApply(row, &Properties::writePoint2d);
    }
  });
  if (accepted)
    setPoints();
}

void HxSkUILumisteObjectProperties::writePoint2d()
{
  HxSkQPushButton* button = acceptedSender();
  HxGePoint2d* entry = senderEntry(m_points2d);
  // The coordinates are compared exactly, so even a tiny move counts as a change.
  if (!button || !entry || (entry->x == button->getX() && entry->y == button->getY()))
    return;
  *entry = button->getPoint2d();
  m_arrayEdited = true;
}

void HxSkUILumisteObjectProperties::setPoints()
{
  // A raster image's list is its clip boundary; a shell's or mesh's its mapper coordinates.
  if (m_geometryId.getType() == HxSkGeometryData::kRasterImage) {
    // The image is opened directly, because writeFacets would pass over it in silence.
    runEdit([this] { m_geometryId.openAsRasterImage(HxSk::kForWrite)->setClipBoundary(m_points2d); });
    return;
  }
  writeFacets([this](HxSkFacetDisplayData& f) { f.setMapperCoordinates(m_points2d); });
}
