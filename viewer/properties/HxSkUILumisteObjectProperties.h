#pragma once

#include "properties/HxSkUIBaseObjectProperties.h"

#include "common/SourceObjectHandle.h"

#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector2d.h"
#include "ge/HxGeVector3d.h"
#include "lumiste/HxSkCollidedPair.h"
#include "lumiste/HxSkCollidedResult.h"
#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkMapperDef.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "lumiste/HxSkHatchPatternDef.h"
#include "lumiste/HxSkSmartPtr.h"
#include "lumiste/HxSkRGBColor.h"
#include "lumiste/HxSkRGBColorDef.h"
#include "lumiste/HxSkLinetypeElement.h"
#include "lumiste/HxSkTextStyle.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <limits>
#include <vector>

class EntityParts;
class HxSkCameraEntity;
class HxSkSubEntityData;
class HxSkRasterImage;
class HxSkMaterial;
class HxSkMaterialColor;
class HxSkMaterialMap;
class HxSkMapperDef;
class HxSkRasterImageData;
class QPixmap;
class HxSkCircleArcData;
class HxSkCircleData;
class HxSkPolygonData;
class HxSkPolylineData;
class HxSkCircleWedgeData;
class HxSkEllipseData;
class HxSkEllipticArcData;
class HxSkInfiniteLineData;
class HxSkTextData;
class HxSkSphereData;
class HxSkBoxData;
class HxSkBrepData;
class HxSkColoredShapeData;
class HxSkGridData;
class HxSkCylinderData;
class HxSkInsert;
class HxSkInsertData;
class HxSkMeshData;
class HxSkFacetDisplayData;
class HxSkNurbsData;
class HxSkRcsPointCloudData;
class HxSkShellData;
class HxSkThickCurveData;
class HxSkThreePointArcData;
class HxSkEntity;
class HxSkLightEntity;
class HxSkGeometryData;
class HxSkGeometryStatistic;
class HxSkQPushButton;
class HxSkUIColorComboBox;
class QCheckBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QSlider;

// The properties panel of the scene database: it keeps the id and kind of the object an
// explorer handed over and rebuilds its page from scratch for it, one fill function per
// kind of object. Rows come from the row factory below; the editable ones are wired to edit
// slots that write into the database and ask for a repaint with updateViewer().
//
// The panel is made read-only and stays so; the factory then makes every editor read-only
// and no apply buttons. Errors the SDK raises while a page is built or an edit is made stop
// at the panel: the page keeps the rows built so far and ends with an "Error:" row, and a
// failed edit is reported.
class HxSkUILumisteObjectProperties : public HxSkUIBaseObjectProperties
{
  Q_OBJECT

public:
  explicit HxSkUILumisteObjectProperties(QWidget* parent = nullptr);
  ~HxSkUILumisteObjectProperties() override;

  void setHxSkObject(HxSkDatabaseId id, BrowserItemType type) override;
  void setHxSkObject(HxSkModelId id, BrowserItemType type) override;
  void setHxSkObject(HxSkLinetypeId id, BrowserItemType type) override;
  void setHxSkObject(HxSkTextStyleId id, BrowserItemType type) override;
  void setHxSkObject(HxSkBlockId id, BrowserItemType type) override;
  void setHxSkObject(HxSkLayerId id, BrowserItemType type) override;
  void setHxSkObject(HxSkEntityId id, BrowserItemType type) override;
  void setHxSkObject(HxSkGeometryDataId id, BrowserItemType type) override;
  void setHxSkObject(HxSkGeometryDataId id, BrowserItemType type, std::uint32_t subEntity) override;
  void setHxSkObject(HxSkGsDeviceId id, BrowserItemType type) override;
  void setHxSkObject(HxSkGsViewId id, BrowserItemType type) override;
  void setHxSkObject(HxSkMaterialId id, BrowserItemType type) override;
  void setHxSkObject(HxSkRasterImageId id, BrowserItemType type) override;
  void setHxSkObject(HxSkGsViewBackgroundId id, BrowserItemType type) override;
  void setHxSkObject(const HxRxModelTreeBaseNodePtr& node, BrowserItemType type) override;
  void setHxSkObject(int count, BrowserItemType type) override;
  void setHxSkObject(HxSkSelectionSetPtr set, BrowserItemType type) override;
  void setHxSkObject(HxSkGeometryDataId id) override;
  void onDatabaseChanged(HxSkDatabaseId id, const HxString& fileName) override;

  bool actionsBeforeFilling(QSize& size) override;
  void actionsAfterFilling(QSize size) override;
  void initialize() override;

  BrowserItemType currentKind() const { return m_kind; }
  // Whether the attribute is of the default kind for every part of the shown entity; false
  // when no entity is shown.
  bool entityAllColorsIsDefault() const;
  bool entityAllLineweightsIsDefault() const;
  bool entityAllLinetypesIsDefault() const;
  bool entityAllTransparenciesIsDefault() const;
  bool entityAllLayersIsDefault() const;
  // The handle in the source file that the importer kept with the object (an entity or a
  // table object such as a layer or a linetype) as user data of the application
  // "ExGsLumisteDevice"; -1 when the object or the database is null or it has none.
  template <class Id>
  static qint64 getSourceObjectHandle(const Id& object, const HxSkDatabaseId& database)
  {
    return sourceObjectHandle(object, database);
  }
  // Whether the shown geometry leaves the colours of its edges and of its faces to its own
  // colour; false when no geometry is shown.
  bool geomColorsIsDefaut() const;
  bool isReadOnly() const { return m_readOnly; }
  const std::vector<std::uint32_t>& subEntityIndices() const { return m_subEntities; }
  // The background last shown, by its page or as a view's; kept while other objects are shown.
  const HxSkGsViewBackgroundId& backgroundId() const { return m_backgroundId; }
  // The message of the last error stopped at the panel's boundary; empty after a clean fill.
  const QString& lastError() const { return m_lastError; }

  // The row factory. A null parent makes a top-level item; read-only mode forces read-only
  // editors, makes no apply buttons and paints no grey labels.
  QTreeWidgetItem* createChild(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, bool grey,
                               bool expanded);
  // A text row: the apply button bound to the line edit, or the line edit when none is made.
  QWidget* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const QString& text,
                     bool readOnly = false, bool grey = false, bool noButton = false);
  QWidget* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const HxGePoint3d& point,
                     bool expanded = true, bool readOnly = false);
  QWidget* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const HxGePoint2d& point,
                     bool expanded = true, bool readOnly = false);
  QWidget* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const HxGeVector3d& vector,
                     bool expanded = true, bool readOnly = false);
  QWidget* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const HxGeVector2d& vector,
                     bool expanded = true, bool readOnly = false);
  QComboBox* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const QStringList& entries,
                       int current, bool readOnly = false, bool grey = false, int dynamicType = 0);
  QComboBox* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const QStringList& entries,
                       const QString& current, bool readOnly = false, bool grey = false, int dynamicType = 0);
  QCheckBox* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, bool checked,
                       bool readOnly = false, bool grey = false);
  QSlider* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, unsigned minimum,
                     unsigned maximum, unsigned value);
  QPushButton* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const QString& text,
                         const HxSkColorDef& color, bool grey = false);
  QPushButton* addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const QString& text,
                         const HxSkRGBColorDef& color, bool grey = false);
  HxSkUIColorComboBox* addToTreeColorCb(QTreeWidget* tree, QTreeWidgetItem* item, const HxSkColorDef& color,
                                        bool withoutInherited, bool readOnly = false);
  QPushButton* addBtnToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const QString& buttonText,
                            bool grey = false);
  // A texture mapper shown on a page; the matrix button of its transform carries the
  // record's address in its "mapper" property (null for a matrix of no mapper).
  struct HxSkMapperItemData
  {
    HxSkMapperDef mapper;
  };
  void fillMatrixInfo(QTreeWidget* tree, QTreeWidgetItem* item, const HxGeMatrix3d& matrix,
                      HxSkMapperItemData* mapper = nullptr);
  QTreeWidgetItem* createGeneralNode(QTreeWidget* tree, const QString& title);
  QTreeWidgetItem* createMiscNode(QTreeWidget* tree, QTreeWidgetItem* parent);

  QLineEdit* createLineEdit(const QString& text, bool readOnly, QWidget* parent = nullptr);
  QComboBox* createCombobox(const QStringList& entries, int current, bool readOnly, int dynamicType = 0);
  QComboBox* createCombobox(const QStringList& entries, const QString& current, bool readOnly, int dynamicType = 0);
  QCheckBox* createCheckBox(bool checked, bool readOnly);
  HxSkUIColorComboBox* createColorComboBox(const HxSkColorDef& color, bool withoutInherited);
  // A plain RGB box: it answers with colorChanged(const HxSkRGBColorDef&).
  HxSkUIColorComboBox* createColorComboBox(const HxSkRGBColorDef& color, bool withoutInherited);
  QPushButton* createButton(const QString& text);
  static QSlider* createSlider(int minimum, int maximum, QWidget* parent = nullptr);
  static QHBoxLayout* createLayoutWithWidgets(QWidget* first, QWidget* second = nullptr, QWidget* third = nullptr);
  QWidget* createCommonWidget(QTreeWidget* tree, QTreeWidgetItem* item, QLayout* layout);
  QLabel* createLabel(const QString& text, QWidget* parent = nullptr);
  QGroupBox* createGroupBox(const QString& title, QWidget* parent = nullptr);
  static QColor getQColorFromDef(const HxSkColorDef& color);
  static QColor getQColorFromDef(const HxSkRGBColorDef& color);
  // Whether a visibility shows its object: visible, or left to what holds it.
  static bool getBoolFromVisibilityDef(HxSkGeometryData::Visibility visibility);

  // Pages.
  void fillFileInfo(QTreeWidget* tree);
  void fillFolderInfo(QTreeWidget* tree);
  void fillSelectedInfo(QTreeWidget* tree, QTreeWidgetItem* parent);
  // A node of the source model's tree: the entity page of the entity that shows it in the
  // active view, or, without one, the native properties panel in the panel's place.
  void fillPropertyExchangeModelTreeNode(QTreeWidget* tree, QTreeWidgetItem* parent);
  // The layer and linetype pages, under the parent (an insert embeds them) or at the top.
  void fillLayerInfo(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr);
  void fillModelInfo(QTreeWidget* tree, QTreeWidgetItem* parent);
  void fillDeviceInfo(QTreeWidget* tree, QTreeWidgetItem* parent);
  void fillViewInfo(QTreeWidget* tree, QTreeWidgetItem* parent);
  // The entity page under the parent (or at the top): the selected entity's, or with
  // subEntity set the selected geometry's, opened as a sub-entity.
  void fillEntityInfo(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr, bool subEntity = false);
  // The camera and light pages of the current entity, under the parent or at the top; nothing
  // without a current entity.
  void fillCameraInfo(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr);
  void fillLightInfo(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr);
  // The rows of the face, edge or vertex the sub-entity index names, under the given item;
  // takes the index up.
  void fillSubGeometryInfo(QTreeWidget* tree, QTreeWidgetItem* parent);
  // The points the last face, polyline or polygon page put together, which showPoints lists.
  const std::vector<HxGePoint3d>& vertexList() const { return m_vertexList; }
  // The working lists the array buttons show: values (radii, weights or knots), the face
  // list, and one colour and one normal per vertex or point.
  const std::vector<double>& doubleValues() const { return m_doubleValues; }
  const std::vector<std::int32_t>& faceList() const { return m_faceList; }
  const std::vector<HxSkRGBColor>& vertexColors() const { return m_vertexColors; }
  const std::vector<HxGeVector3d>& normalList() const { return m_normals; }
  // The insert page: name, block, placement and the secondary rows with the insert's layer
  // and linetype pages embedded.
  void fillInsertInfo(QTreeWidget* tree, QTreeWidgetItem* parent);
  void fillLinetypeInfo(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr);
  // One element's rows, by its kind; every editor carries the element's index.
  void fillLinetypeElement(QTreeWidget* tree, QTreeWidgetItem* item, const HxSkLinetypeElementPtr& element,
                           unsigned index);
  void fillTextStyleInfo(QTreeWidget* tree, QTreeWidgetItem* parent);
  void fillMaterialInfo(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr);
  // The rows of one texture map under its item, wired to the slots of the channel named
  // "Diffuse", "Opacity" or "Bump".
  void fillMaterialMapInfo(QTreeWidget* tree, QTreeWidgetItem* item, const HxSkMaterialMap& map,
                           const HxString& channel);
  // The rows of an object's mapper under its "Mapper" group.
  void fillMaterialMapInfo(QTreeWidget* tree, QTreeWidgetItem* item, const HxSkMapperDef& mapper);
  void fillGeometryInfo(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr);
  // The entity page's rows of a sub-entity: the appearance it keeps, what it holds and how its
  // shells show.
  void fillSubEntityInfo(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkSmartPtr<HxSkSubEntityData>& subEntity);
  // The "Misc" group's counts of the geometries and sub-entities of a geometry list.
  void fillGeometryCountRows(QTreeWidget* tree, QTreeWidgetItem* parent,
                             const std::vector<HxSkGeometryDataId>& geometries);
  void fillGeomCommonProperties(QTreeWidget* tree, const HxSkSmartPtr<HxSkGeometryData>& geometry);
  // Hides or shows layers, by name, in the current view; names that find no layer are
  // passed over.
  void applyHiddenLayers(const std::vector<std::pair<QString, bool>>& toggled);
  // Writes one entry of the device's logical palette; false (and reported) when the device
  // does not take it, which leaves the panel's copy as it was.
  bool changePaletteEntry(std::uint32_t index, const QColor& color);
  const std::vector<std::uint32_t>& devicePalette() const { return m_devicePalette; }
  // A modal dialog with a scroll area over the content, and Ok and Cancel; not yet shown.
  QDialog* createDialog(const QString& title, int minimumWidth, int minimumHeight, QLayout* content);
  void fillBlockInfo(QTreeWidget* tree, QTreeWidgetItem* parent);
  // The raster image page: kind, source or format, size, palette and a preview.
  void fillRasterImageInfo(QTreeWidget* tree, QTreeWidgetItem* parent);
  // A row under the parent with the image fitted into 100 by 100 pixels; an empty picture
  // for an image that cannot be shown.
  void addImagePreview(const HxSkRasterImageId& image, QTreeWidget* tree, QTreeWidgetItem* parent);
  // The picture of the image as its data or file gives it; null when it cannot be made.
  static QPixmap imagePixmap(const HxSkRasterImage& image);
  void fillBackgroundInfo(QTreeWidget* tree, QTreeWidgetItem* parent);
  // An empty entry, then the names of the database's backgrounds.
  QStringList getBackgroundsList() const;
  // An empty entry, then the names of the database's visual styles.
  QStringList getVisualStylesList() const;
  // "InheritTiling" 0, "Tile" 1, "Crop" 2, "Clamp" 3, anything else ("Mirror") 4.
  int getTiling(const QString& text) const;
  // One size row of a statistics group: the label and the size with its unit.
  void fillStatisticLineEdit(QGridLayout* grid, std::uint64_t bytes, const QString& label, int row);
  // The statistics groups of the database as a layout; null for an empty database.
  QLayout* buildDatabaseStatistic();
  // The statistics groups of a model or block as a layout; null when it holds nothing.
  // plainInfoLabels leaves the point and face labels at the font's own size, as the block's
  // dialog shows them.
  QLayout* buildGeometryStatistic(const HxSkGeometryStatistic& statistic, const QString& sizeTitle,
                                  const QString& sizeLabel, bool plainInfoLabels = false);

public slots:
  // The name of any background; empty for a null id or a kind without one.
  HxString getBackgroundName(const HxSkGsViewBackgroundId& background) const;
  void onSetEmpty() override;
  void updateWidget();
  // The file page of the panel's own view is built again once that view knows its file.
  void refreshFileInfoSl();
  // The collision tool's two sides, paired item by item (a longer side's extra items are
  // dropped): shown in the collision results frame in place of the page.
  void onDraggerCollideSl(const HxSkCollidedResultPtr& sideA, const HxSkCollidedResultPtr& sideB);
  void databaseShowStatistic();
  void modelShowStatistic();
  void blockShowStatistic();
  void sectionableSl(int state);

  // Edit slots of the device page.
  void deviceBgColor(const HxSkColorDef& color);
  void devicePointLineWeightConfiguration(int state);
  void deviceLineCapStyleLineWeightConfiguration(const QString& text);
  void deviceLineJoinStyleLineWeightConfiguration(const QString& text);
  void deviceChangePalette();
  void showPaletteIndexes();

  // Edit slots of the view page.
  void viewMode(const QString& text);
  void visualStyle(const QString& name);
  void viewIsPersp(int state);
  void viewLensLenght();
  void viewLineweightMode(const QString& text);
  void viewLineweightScale();
  void saveCameraView();
  void showViewLayers();
  void viewHideShowLayer(int state);
  void viewBackground(const QString& name);

  // Edit slots of the entity page.
  void entityColor(const HxSkColorDef& color);
  void entityLayer(const QString& name);
  void entityMaterial(const QString& name);
  void entityVisibility(int state);
  void entityAutoRegen(int state);
  void entityMapperAutoTr(const QString& text);
  void txtStyleAlign(int index);
  void txtStyleBackwards(int state);
  void txtStyleFontBold(int state);
  void txtStyleFontItalic(int state);
  void txtStyleObAngle();
  void txtStyleShapeStatus(int state);
  void txtStyleUpsideDown(int state);
  void txtStyleVertical(int state);
  void txtStyleWidthFact();
  void txtStyleUnderlined(int state);
  void txtStyleOverlined(int state);
  void txtStyleStriked(int state);
  void entityLineweight();
  void entityTransparency();
  void entityTxtStyle(const QString& name);
  void entityDispMode(int mode);
  void entityLinetypeScale();
  void entitySelectabilitySl(const QString& text);
  void modelSelectabilitySl(const QString& text);
  void blockSelectabilitySl(const QString& text);
  void entitySectionable(int state);
  void entityShellShowNormals(int state);
  void entityShellNormalsLength();
  void entityShellNormalsColor(const HxSkRGBColorDef& color);
  void entityShellSharpEdgesColor(const HxSkRGBColorDef& color);
  void entityShellShowSharpEdges(int state);
  void entityShellSharpEdgesLineweight();
  void entityShadowCast(int state);
  void entityShadowReceive(int state);
  void entityMapperProjection(const QString& text);
  // The per-part dialogs of the entity page and the slots that keep what is typed into them
  // until the dialog is accepted.
  void showEntityColors();
  void showEntityLineweights();
  void showEntityLinetypeScale();
  void showEntityTransparency();
  void showEntityLayers();
  void showEntityVisibilities();
  void entityLineweightAll();
  void entityLineweightPolylines();
  void entityLineweightEdges();
  void entityLinetypeScaleAll();
  void entityLinetypeScalePolylines();
  void entityLinetypeScaleEdges();
  void entityTransparencyAll();
  void entityTransparencyPolylines();
  void entityTransparencyFaces();
  void entityTransparencyText();
  void entityLayerPolylines(const QString& name);
  void entityLayerEdges(const QString& name);
  void entityLayerFaces(const QString& name);
  void entityLayerVertices(const QString& name);
  void entityLayerText(const QString& name);
  void entityVisibilityAll(int state);
  void entityVisibilityPolylines(int state);
  void entityVisibilityEdges(int state);
  void entityVisibilityFaces(int state);
  void entityVisibilityVertices(int state);
  void entityVisibilityText(int state);

  // Edit slots of the camera page.
  void cameraPosition();
  void cameraTarget();
  void cameraDirection();
  void cameraUpVector();
  void cameraGlyphOn(int state);
  void cameraTrgOn(int state);
  void cameraGlyphSize();
  void cameraFWidth();
  void cameraFHeight();
  void cameraPerspective(int state);
  void cameraAssignView();
  void showPoints();
  void showDoubleValues();
  void showFaces();
  void showVertexColors();
  void showVertexNormals();
  void showImagePalette();

  // Edit slots of the light page.
  void lightType(const QString& text);
  void lightFallAng();
  void lightHotspotAng();
  void lightIntens();
  void lightDirection();
  void lightPosition();
  void lightLocation();
  void lightColor(const HxSkColorDef& color);
  void lightAtType(int index);
  void lightUseLim(int state);
  void lightStartLim();
  void lightEndLim();
  void lightShadowOn(int state);
  void lightShadowMapSize(int index);
  void lightShadowMapSoft(int index);

  // Edit slots of the table pages.
  void linetypeElSize();
  void linetypeScaledToFit(int state);
  // Loaders of the edge and face lists of shells and meshes, and their viewers.
  void nurbsDegree();
  void nurbsStart();
  void nurbsEnd();
  void rImgOrigin();
  void rImgWidth();
  void rImgHeight();
  void rImgBrightness();
  void rImgContrast();
  void rImgFade();
  void rImgClipInverted(int state);
  void showPoints2d();
  void shellEdgeColor();
  void shellEdgeLayer();
  void shellEdgeLinetype();
  void shellEdgeVisibility();
  void shellFaceColor();
  void shellFaceLayer();
  void shellFaceMaterial();
  void shellFaceNormal();
  void shellFacesTransparency();
  void shellFaceVisibility();
  void showDefColors();
  void showDefLayers();
  void showDefLinetypes();
  void showDefVisibilities();
  void showFacesMaterials();
  void showMappers();
  void showVectors();
  void shellFaceMapper();
  void shellMapCoord();
  // The face fill rows: the sender's "propID" picks the pattern (0), the origins (1) or the
  // directions (2).
  void onFaceDetailsClicked();
  void showFacesTransparencies();
  void showElementList();
  // What the array viewers' editors send: each keeps the changed entry its "index" names.
  void setFace();
  void writeDefColor(const HxSkColorDef& color);
  void writeDefLayer(const QString& name);
  void writeDefLinetype(const QString& name);
  void writeDefVisibility(int state);
  void writeDefMaterial(const QString& name);
  void writeDefTransparency();
  void writeDefMapper(int projection);
  void writeVector();
  void writePoint2d();
  void setVColor(const HxSkRGBColorDef& color);
  void linetypeElText();
  void linetypeElOffset();
  void linetypeElRotation();
  void linetypeElScale();
  void linetypeElTxtStyle(const QString& name);
  void linetypeElUCSOrient(int state);
  void linetypeElUpRight(int state);
  void txtStyleSize();
  // Edit slots of the material page: each writes its channel whole, the other part of a
  // two-part channel as it was.
  void materialAmbientMethod(const QString& text);
  void materialDiffuseMethod(const QString& text);
  void materialEmissionMethod(const QString& text);
  void materialSpecMethod(const QString& text);
  void materialSecondaryAmbientMethod(const QString& text);
  void materialSecondaryDiffuseMethod(const QString& text);
  void materialSecondarySpecularMethod(const QString& text);
  void materialColorAmbient(const HxSkColorDef& color);
  void materialColorDiffuse(const HxSkColorDef& color);
  void materialColorEmission(const HxSkColorDef& color);
  void materialColorSpec(const HxSkColorDef& color);
  void materialColorSecondaryAmbient(const HxSkColorDef& color);
  void materialColorSecondaryDiffuse(const HxSkColorDef& color);
  void materialColorSecondarySpecular(const HxSkColorDef& color);
  void materialAmbientFactor();
  void materialDiffuseFactor();
  void materialEmissionFactor();
  void materialSpecFactor();
  void materialSecondaryAmbientFactor();
  void materialSecondaryDiffuseFactor();
  void materialSecondarySpecularFactor();
  void materialSpecGlossFactor();
  void materialOpacity();
  void materialSecondaryOpacity();
  void materialMapBlendFact();
  void materialOpacityMapBlendFact();
  void materialBumpMapBlendFact();
  void materialMapUTil(const QString& text);
  void materialMapVTil(const QString& text);
  void materialOpacityMapUTil(const QString& text);
  void materialOpacityMapVTil(const QString& text);
  void materialBumpMapUTil(const QString& text);
  void materialBumpMapVTil(const QString& text);
  void materialSupportNonTextureMode(int state);

  // Edit slots of the geometry pages.
  void geomColor(const HxSkColorDef& color);
  void geomLayer(const QString& name);
  void geomLinetype(const QString& name);
  void geomLineweight();
  void geomTransparency();
  void geomVisibility(int state);
  void geomLinetypeScale();
  void geomDispMode(int mode);
  // Shows the values of the matrix whose button sent the signal.
  void showMatrix();
  void showGeomColors();
  void pointCloudUseSpatialTreeForSelection(int state);
  void polylineThickness();
  void polylineFilled(int state);
  void polylineNormal();
  void polygonFilled(int state);
  void polygonInversedNormal(int state);
  void circCenter();
  void circRadius();
  void circNormal();
  void circleThickness();
  void circFilled(int state);
  void circArcStart();
  void circArcMiddle();
  void circArcEnd();
  void circArcThickness();
  void circArcFilled(int state);
  void circWedgeStart();
  void circWedgeMiddle();
  void circWedgeEnd();
  void circWedgeThickness();
  void circWedgeFilled(int state);
  void ellipseCenter();
  void ellipseMajor();
  void ellipseMinor();
  void ellipseThickness();
  void ellipseFilled(int state);
  void ellipArcCenter();
  void ellipArcMajor();
  void ellipArcMinor();
  void ellipArcStart();
  void ellipArcEnd();
  void ellipArcThickness();
  void ellipArcFilled(int state);
  void sphereCenter();
  void sphereRadius();
  void sphereAxis();
  void spherePrimeMeridian();
  void boxCenterPoint();
  void boxLength();
  void boxWidth();
  void boxHeight();
  void boxBaseNormal();
  void boxLengthDirection();
  void textText();
  void textPosition();
  void textNormal();
  void textAlignMode(int index);
  void textRotation();
  void textAlignmentPoint();
  void textSize();
  void textWidth();
  void textNonRotatable(int state);
  void textUnderlined(int index);
  void textOverlined(int index);
  void textStriked(int index);
  void textTxtStyle(const QString& name);
  void infLineFirst();
  void infLineSecond();
  void infLineType(int index);
  void gridOrigin();
  void gridFirstPoint();
  void gridSecondPoint();
  void gridFirstCount();
  void gridSecondCount();
  void gridType(int index);
  void gridMinorGridEnabled(int state);
  void gridMinorColor(const HxSkColorDef& color);
  void gridMinorXDiv();
  void gridMinorYDiv();
  void gridStyle(int index);
  void gridCrossSize();
  void gridMinArea();
  void pointCloudPointSize();
  void cylinderCaps(int caps);
  void nurbsWeight();
  void nurbsKnot();
  void nurbsThickness();
  void nurbsFilled(int state);
  void brepFacetRes();
  void brepCachingEnabled(int state);
  void brepShowStatistic();
  void rcsPointCloudPointSize();
  void getShellPoints();
  void shellDisableLight(int state);
  void shellBackFaceCulling(int mode);
  void shellFacesSelectable(int state);
  void shellEdgesSelectable(int state);
  void shellVertexOrientation(int orientation);
  void shellShowVertices(int state);
  void shellShowOnlyVertices(int state);
  void meshVerticesSize();
  void shellVerticesSize();
  void meshFacesSelectable(int state);
  void meshEdgesSelectable(int state);
  void meshShowVertices(int state);
  void meshShowOnlyVertices(int state);
  void meshOverrideVerticesColorFlag(int state);
  void meshOverrideVerticesColor(const HxSkRGBColorDef& color);
  void meshVertexOrientation(int orientation);
  void meshEdgeColor();
  void meshEdgeLayer();
  void meshEdgeLinetype();
  void meshEdgeVisibility();
  void meshFaceColor();
  void meshFaceLayer();
  void meshFaceNormal();
  void meshFaceMapper();
  void meshFaceMaterial();
  void meshFacesTransparency();
  void meshFaceVisibility();
  void meshMapCoord();
  void shellOverrideVerticesColorFlag(int state);
  void shellOverrideVerticesColor(const HxSkRGBColorDef& color);
  void shellShowNormals(int state);
  void shellNormalsLength();
  void shellNormalsColor(const HxSkRGBColorDef& color);
  void shellShowSharpEdges(int state);
  void shellSharpEdgesLineweight();
  void shellSharpEdgesColor(const HxSkRGBColorDef& color);
  void getShellFaces();
  void shellVNorm();
  void meshVNorm();
  void pmSetLOD();
  void pmIgnoreFaceNormals(int state);
  void pmAutoLOD(const QString& text);
  void pmSetMinPixels();
  void pmSetMaxPixels();

  // Edit slots of the layer page.
  void layerColor(const HxSkColorDef& color);

  // Edit slots of the background page.
  void bgSolidColor(const HxSkColorDef& color);
  void bgTopColor(const HxSkColorDef& color);
  void bgMiddleColor(const HxSkColorDef& color);
  void bgBottomColor(const HxSkColorDef& color);
  void bgHeight();
  void bgHorizon();
  void bgRotation();
  void bgFitToScreen(int state);
  void bgMaintainAspectRatio(int state);
  void bgUseTiling(int state);
  void bgXOffset();
  void bgYOffset();
  void bgXScale();
  void bgYScale();

  // Edit slots of the insert page.
  void insertNormal();
  void insertPosition();
  void insertRotation();
  void insertScaleFact();
  void insertColor(const HxSkColorDef& color);
  void insertVisibility(int state);
  void insertLineweight();
  void insertLayer(const QString& name);
  void insertLinetype(const QString& name);
  void layerLineWeight();
  void layerTransparency();
  void layerVisibility(int state);
  void layerTotallyInvisibility(int state);
  void layerMaterial(const QString& name);
  void layerIsByBlock(int state);

signals:
  void updateViewer();
  void regenViewer();
  void dbChangedSg(HxSkDatabaseId database, const HxString& fileName);
  void enableObjectNativePropertiesSg(bool enable);
  void chngeCurHandleSg(std::uint64_t handle);
  // A source-tree node for the native panel; no page of this panel sends one.
  void chngeCurHandleSg(HxSkPXMTreeNodePtr node);
  void geomNativeSg(const HxSkGeometryDataId& geometry);
  void setEmptySg();
  void setNativePropertiesActiveSg();

private:
  void clearIds();
  void clearArrays();
  void select(BrowserItemType type);
  void fillPage(QTreeWidget* tree);
  // Runs an edit slot's body; an error it raises is reported instead of reaching the event loop.
  void runEdit(const std::function<void()>& body);
  // The apply button that sent the running edit slot's signal, when its fields all read as
  // numbers (integers when asked) within the range; null otherwise.
  HxSkQPushButton* acceptedSender(bool integers = false, double minimum = -std::numeric_limits<double>::infinity(),
                                  double maximum = std::numeric_limits<double>::infinity());
  // The same for a button that is locked, as it is made; null once it was unlocked.
  HxSkQPushButton* lockedSender();

  // The edit flow of a slot: with an id, opens its object for writing and, when the value
  // differs from what the getter reads, writes it and asks for a repaint.
  template <class Id, class Object, class Current, class Param, class Value>
  void writeChanged(const Id& id, Current (Object::*get)() const, void (Object::*set)(Param), const Value& value)
  {
    if (id.isNull())
      return;
    runEdit([&] {
      HxSkSmartPtr<Object> object = id.openObject(HxSk::kForWrite);
      if (((*object).*get)() == value)
        return;
      ((*object).*set)(value);
      object.release();
      emit updateViewer();
    });
  }
  // The same for settings written whatever they were, as check boxes write them.
  template <class Id, class Object, class Param, class Value>
  void writeAlways(const Id& id, void (Object::*set)(Param), const Value& value)
  {
    if (id.isNull())
      return;
    runEdit([&] {
      ((*id.openObject(HxSk::kForWrite)).*set)(value);
      emit updateViewer();
    });
  }
  QTreeWidgetItem* addCoordinateRows(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                     const std::vector<double>& values, bool expanded, bool readOnly, QWidget** result,
                                     const QStringList& axes = {});
  void showStatisticDialog(QLayout* groups, const QString& title);
  void writeLineWeightConfiguration(int kind, std::uint8_t value);
  // Wires the row's apply button, when the row made one, to the slot.
  void connectApply(QWidget* row, void (HxSkUILumisteObjectProperties::*slot)());
  void textRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const QString& text);
  // A number row wired to the slot; the apply button, or null in read-only mode.
  HxSkQPushButton* numberRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, double value,
                             void (HxSkUILumisteObjectProperties::*slot)());
  // The linetype chooser of a linetype reference: "ByBlock", "ByLayer", the predefined and
  // the database's linetypes, the reference's current chosen. A linetype-kind value without an
  // id is reset to the default first; a kind it cannot show (or a predefined code past the
  // last) gives no box.
  QComboBox* getLinetypeCb(HxSkLinetypeDef& linetype);
  // The "Selectability:" row of the model and block pages.
  void selectabilityRow(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkSelectabilityDef& selectability,
                        void (HxSkUILumisteObjectProperties::*slot)(const QString&));
  static HxSkSelectabilityDef selectabilityFromText(const QString& text);
  // Tells the native-properties panel the shown entity's source handle; false when it has none.
  bool emitSourceHandle(const HxSkEntityId& entity);
  // A table object's page tells the native panel the source object, or that it has none.
  template <class Id>
  void tellNativePanelTheSourceOf(const Id& object)
  {
    const qint64 handle = getSourceObjectHandle(object, m_databaseId);
    if (handle >= 0)
      emit chngeCurHandleSg(quint64(handle));
    else
      emit enableObjectNativePropertiesSg(false);
  }
  void fillPolylineInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkPolylineData> polyline);
  void fillCircleInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkCircleData> circle);
  void fillPolygonInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkPolygonData> polygon);
  // Runs a light edit with the values of the apply button that sent the signal, once they all
  // read as numbers.
  void editLight(const std::function<bool(HxSkLightEntity&, const HxSkQPushButton&)>& edit);
  // Runs a light edit that needs no numbers; the edit says whether it wrote.
  void editLightSetting(const std::function<bool(HxSkLightEntity&)>& edit);
  void fillFaceInfo(QTreeWidget* tree, QTreeWidgetItem* parent, int type, std::uint32_t index);
  void fillEdgeInfo(QTreeWidget* tree, QTreeWidgetItem* parent, int type, std::uint32_t index);
  void fillVertexInfo(QTreeWidget* tree, QTreeWidgetItem* parent, int type, std::uint32_t index);
  // The read-only rows a face and an edge share: the colour with the layer, and the visibility
  // (0 inherited, 1 visible, 2 invisible). The layer becomes the panel's current layer.
  void fillElementColorAndLayer(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkColorDef& color,
                                const HxSkLayerId& layer);
  void fillElementVisibility(QTreeWidget* tree, QTreeWidgetItem* parent, int visibility);
  // The active view of the panel's view widget when it opens; null otherwise.
  HxSkGsViewId activeSkView() const;
  void updateAssignButton(QPushButton* button) const;
  // Runs a camera edit; one that needs numbers takes them from the sending apply button, once
  // they all read as numbers.
  // The edit answers whether it wrote: only a written change asks the viewer to repaint.
  void editCamera(const std::function<bool(HxSkCameraEntity&, const HxSkQPushButton*)>& edit, bool needsNumbers = true);
  void fillPointCloudInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkPointCloudData> cloud);
  // "Number of points:" and the "Points" button that lists them; they become the vertex list.
  void fillPointRows(QTreeWidget* tree, QTreeWidgetItem* parent, std::vector<HxGePoint3d> points);
  // The slots of a three-point arc's rows: a circular arc's or a circle wedge's.
  struct ThreePointArcSlots
  {
    void (HxSkUILumisteObjectProperties::*start)();
    void (HxSkUILumisteObjectProperties::*middle)();
    void (HxSkUILumisteObjectProperties::*end)();
    void (HxSkUILumisteObjectProperties::*thickness)();
    void (HxSkUILumisteObjectProperties::*filled)(int);
  };
  void fillCircArcInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkCircleArcData> arc);
  void fillCircWedgeInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkCircleWedgeData> wedge);
  void fillEllipseInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkEllipseData> ellipse);
  void fillEllipArcInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkEllipticArcData> arc);
  void fillInfiniteLineInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkInfiniteLineData> line);
  void fillThreePointArc(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkThreePointArcData& arc,
                         const ThreePointArcSlots& rowSlots);
  // The "Misc" group of a curve with thickness and fill.
  void fillThickCurveMisc(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkThickCurveData& curve,
                          void (HxSkUILumisteObjectProperties::*thicknessSlot)(),
                          void (HxSkUILumisteObjectProperties::*filledSlot)(int));
  // Runs an edit of the current geometry opened as T for writing; the edit says whether it
  // wrote. One that needs numbers takes them from the sending apply button, once they all
  // read as numbers.
  template <class T>
  void editGeometryAs(HxSkSmartPtr<T> (HxSkGeometryDataId::*open)(HxSk::OpenMode, HxSkResult*) const,
                      const std::function<bool(T&, const HxSkQPushButton*)>& edit, bool needsNumbers = true)
  {
    HxSkQPushButton* button = needsNumbers ? acceptedSender() : nullptr;
    if (m_geometryId.isNull() || (needsNumbers && !button))
      return;
    runEdit([&] {
      HxSkSmartPtr<T> geometry = (m_geometryId.*open)(HxSk::kForWrite, nullptr);
      if (!edit(*geometry, button))
        return;
      geometry.release();
      emit updateViewer();
    });
  }
  void fillSphereInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkSphereData> sphere);
  // Runs an edit of the selected insert; one that needs numbers takes them from the sending
  // apply button, once they all read as numbers. The edit says whether it wrote.
  void editInsert(const std::function<bool(HxSkInsert&, const HxSkQPushButton*)>& edit, bool needsNumbers = true);
  void fillCylinderInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkCylinderData> cylinder);
  void fillInsertDataInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkInsertData> insert);
  void fillNurbsInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkNurbsData> curve);
  void fillPlaneColoredAreInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkColoredShapeData> shape);
  void fillGridInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkGridData> grid);
  void fillBrepInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkBrepData> brep);
  void fillRasterImgDataInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkRasterImageData> image);
  // Runs an edit of the current background opened as T for writing; the edit says whether it
  // wrote. One that needs numbers takes them from the sending apply button.
  template <class T>
  void editBackgroundAs(HxSkSmartPtr<T> (HxSkGsViewBackgroundId::*open)(HxSk::OpenMode, HxSkResult*) const, int kind,
                        const std::function<bool(T&, const HxSkQPushButton*)>& edit, bool needsNumbers = true);
  // Material edits: a colour channel, a map or the material itself; each edit says whether
  // it changed the value, which is then written back whole.
  void editMaterialColor(int channel, const std::function<bool(HxSkMaterialColor&)>& edit);
  void editMaterialMap(int channel, const std::function<bool(HxSkMaterialMap&)>& edit);
  void editMaterial(const std::function<bool(HxSkMaterial&)>& edit);
  // Runs an edit of the selected geometry; the edit says whether it wrote.
  void editGeometry(const std::function<bool(HxSkGeometryData&)>& edit);
  void fillEntityTextStyleRow(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkTextStyleId& textStyle);
  void fillEntityMaterialRow(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkMaterialDef& material);
  void fillVisualStyleRow(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkVisualStyleId& style);
  void fillAutoRegenAndSelectabilityRows(QTreeWidget* tree, QTreeWidgetItem* parent, bool autoRegen,
                                         const HxSkSelectabilityDef& selectability);
  // The read-only "Linetype:" row of the entity page.
  void linetypeNameRow(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkLinetypeId& linetype, bool grey);
  // The "Material:" row of the entity and layer pages by the reference's kind: grey for the
  // default; none for a kind it cannot show or a material-kind value without an id.
  QComboBox* materialRow(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkMaterialDef& material);
  // An entity row of an editor, its apply button (or none) and the "..." button of its
  // per-part dialog.
  void partsRow(QTreeWidget* tree, QTreeWidgetItem* item, QWidget* editor, QWidget* apply,
                void (HxSkUILumisteObjectProperties::*dialog)());
  void partsNumberRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const QString& text, bool grey,
                      void (HxSkUILumisteObjectProperties::*slot)(), void (HxSkUILumisteObjectProperties::*dialog)());
  // Text style flags ask for a regeneration when they change the text's decorations.
  void writeTextStyleFlag(HxSkTextStyle::Flag flag, int state, bool regenerate);
  void writeTextStyleFont(bool bold, int state);
  // Runs an edit of the element the sending editor stands for; the edit says whether it wrote.
  // Most element slots ask for a repaint even when the value was already the element's.
  void editLinetypeElement(const std::function<bool(HxSkLinetypeElement&)>& edit, bool repaintAlways = false);
  // The shell normals and sharp edges groups of the entity page.
  void fillShellDisplayGroups(QTreeWidget* tree, bool normalsShown, bool sharpEdgesShown);
  // The edge and face attribute rows of a shell or mesh.
  void fillElementAttributeRows(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkFacetDisplayData& facets,
                                bool withFill);
  void fillMapperCoordinatesRow(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkFacetDisplayData& facets,
                                bool shell);
  void loadElementList(const QString& title, const QString& rowName,
                       const std::function<QStringList(const HxSkFacetDisplayData&)>& read);
  // The parts of the shown plain entity, or of the selected geometry when it is a sub-entity,
  // opened; null when neither is shown.
  std::unique_ptr<EntityParts> getEntityPtr(HxSk::OpenMode mode = HxSk::kForRead) const;
  bool entityAllPartsAreDefault(const std::function<bool(const EntityParts&, HxSkEntity::Part)>& isDefault) const;
  // Runs a dialog of per-part rows, which the callback adds; `accepted` reads its widgets while
  // they still exist. True when it was accepted.
  bool runEntityPartDialog(const QString& title, const std::function<void(QGridLayout&, EntityParts&)>& rows,
                           const std::function<void()>& accepted = {});
  QLabel* partLabel(QGridLayout& grid, const QString& text, bool grey);
  struct PartNumberRow
  {
    const char* label;
    QString text;
    void (HxSkUILumisteObjectProperties::*slot)();
  };
  void partNumberRows(QGridLayout& grid, const std::vector<PartNumberRow>& rows);
  void keepPendingPart(HxSkEntity::Part part, bool integers, double minimum,
                       double maximum = std::numeric_limits<double>::infinity());
  // Writes the kept values of the parts; the write says whether it changed the part.
  void writePendingParts(const std::function<bool(EntityParts&, HxSkEntity::Part, double)>& write);
  void setEntityLayer(HxSkEntity::Part part, const QString& name);
  // Runs an edit of the shown entity or sub-entity, which name what they share alike; the edit
  // says whether it wrote, and a write repaints unless told not to.
  template <class Edit>
  void editShownEntity(const Edit& edit, bool repaint = true);
  // Writes the cast or the receive flag of the selected entity's shadows, when it changes.
  void writeShadowParameter(bool castShadows, bool on);
  // Runs an edit of the selected entity's mapper, written back when the edit changed it.
  void editEntityMapper(const std::function<bool(HxSkMapperDef&)>& edit);
  void fillRcsPointCloudInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkRcsPointCloudData> cloud);
  void fillShellInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkShellData> shell);
  void fillMeshInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkMeshData> mesh);
  // Rows shells and meshes share: the vertex display and the orientation.
  void fillVertexDisplayRows(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkFacetDisplayData& facets,
                             bool shell);
  // The "Vertices colors" row, grey without colours of the geometry's own.
  void fillVertexColorsRow(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkFacetDisplayData& facets,
                           std::size_t vertices);
  void orientationRow(QTreeWidget* tree, QTreeWidgetItem* parent, const HxSkFacetDisplayData& facets,
                      void (HxSkUILumisteObjectProperties::*slot)(int));
  // A colour row without "ByBlock" and "ByLayer".
  HxSkUIColorComboBox* colorRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                const HxSkRGBColor& color);
  // Runs an edit of the selected shell or mesh; the edit says whether it wrote.
  void editFacets(const std::function<bool(HxSkFacetDisplayData&)>& edit);
  // An array button row wired to the viewer, after the loader when one is given; grey
  // buttons are left out of the read-only panel.
  QPushButton* arrayRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, bool grey,
                        void (HxSkUILumisteObjectProperties::*viewer)(),
                        void (HxSkUILumisteObjectProperties::*loader)() = nullptr);
  // A modal list of one row per value, after the count warning for long lists.
  void showValueList(const QString& title, const QString& rowName, const QStringList& values);
  // A modal list of one editable row per entry, which addRow adds, after the count warning;
  // true when it was accepted after an entry changed.
  bool runArrayDialog(const QString& title, std::size_t count,
                      const std::function<void(QTreeWidget*, std::size_t)>& addRow);
  // The entry of a list that the sending editor's "index" names; null when there is none.
  template <class T>
  T* senderEntry(std::vector<T>& list) const;
  // The array write-backs: each writes its working list to the shown geometry, the edge or
  // face list as the last loader read it, and asks for no repaint.
  void setDefColors();
  void setDefLayers();
  void setDefLinetypes();
  void setDefVisibility();
  void setNormals(bool vertexNormals);
  void setMappers();
  void setMaterials();
  void setTransparencies();
  void setVerticesColors();
  void setPoints();
  // Writes the shown shell's or mesh's lists through the edit, in one write.
  void writeFacets(const std::function<void(HxSkFacetDisplayData&)>& write);
  // Whether the open viewer lists edges (else faces), and whether a shell or mesh is shown.
  bool edgesListed() const;
  bool facetsShown() const;
  // The part the sending array button names ("Edge" or "Face"), else the last loaded one.
  QString arrayPartOfSender() const;
  void showNormalList(const QString& title, const QString& rowName, bool vertexNormals);

public:
  const QStringList& elementTexts() const { return m_elementTexts; }

private:
  // Colours, one per vertex: the ones read, or as many defaults when there are none.
  void keepVertexColors(std::vector<HxSkRGBColor> colors, std::size_t vertices);
  void fillBoxInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkBoxData> box);
  void fillTextInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkTextData> text);
  // A combo box row of modes chosen by index.
  void modeRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label, const QStringList& modes, int current,
               void (HxSkUILumisteObjectProperties::*slot)(int));
  void fillProgressiveMeshInfo(QTreeWidget* tree, QTreeWidgetItem* parent, HxSkSmartPtr<HxSkProgressiveMeshData> mesh);
  // The selectability combo's entries, in the order of the selectability levels.
  static const QStringList& selectabilityEntries();
  // Writes the sending apply button's value as the minimum or the maximum pixel threshold.
  void writePixelThreshold(bool minimum);
  // Runs an edit of the current grid; see editGeometryAs.
  void editGrid(const std::function<bool(HxSkGridData&, const HxSkQPushButton*)>& edit, bool needsNumbers = true);
  // Runs a grid edit with the sending apply button's value, once it reads as a 32-bit integer.
  void editGridInteger(const std::function<bool(HxSkGridData&, std::int32_t)>& edit);
  // Runs a raster image edit of brightness, contrast or fade with the sending apply button's value.
  void editImageAdjustment(std::int8_t (HxSkRasterImageData::*get)() const,
                           void (HxSkRasterImageData::*set)(std::int8_t));
  void fillViewModels(QTreeWidget* tree, QTreeWidgetItem* parent, const std::vector<HxSkModelId>& models);
  void showGeometryStatistic(const HxSkGeometryStatistic& statistic, const QString& kind, bool plainInfoLabels = false);

  bool m_readOnly = true;
  HxSkDatabaseId m_databaseId;
  HxSkModelId m_modelId;
  HxSkLinetypeId m_linetypeId;
  HxSkTextStyleId m_textStyleId;
  HxSkBlockId m_blockId;
  HxSkLayerId m_layerId;
  HxSkEntityId m_entityId;
  // How the entity page shows shell normals and sharp edges: the last values applied.
  double m_normalsLength = 0.0;
  HxSkRGBColor m_normalsColor{0, 255, 0};
  std::uint8_t m_sharpEdgesLineweight = 5;
  HxSkRGBColor m_sharpEdgesColor{0, 0, 255};
  HxSkGeometryDataId m_geometryId;
  HxSkGsDeviceId m_deviceId;
  HxSkGsViewId m_viewId;
  HxSkMaterialId m_materialId;
  HxSkRasterImageId m_rasterImageId;
  HxSkGsViewBackgroundId m_backgroundId;
  HxRxModelTreeBaseNodePtr m_node;
  BrowserItemType m_kind = kBrowserNone;
  QList<QWidget*> m_pageWidgets;
  std::vector<std::uint32_t> m_subEntities;
  HxGeMatrix3d m_currentMatrix;
  int m_itemCount = 0;
  HxSkSelectionSetPtr m_selectionSet;
  QIcon m_applyIcon;
  QColor m_greyLabelColor{140, 146, 192};
  QString m_lastError;
  std::vector<std::uint32_t> m_devicePalette;
  std::vector<HxGePoint3d> m_vertexList;
  std::vector<double> m_doubleValues;
  std::vector<std::int32_t> m_faceList;
  std::vector<HxSkRGBColor> m_vertexColors;
  std::vector<HxGeVector3d> m_normals;
  // The edge or face list the last loader read, as the viewers show it.
  QString m_elementTitle;
  QString m_elementRowName;
  QStringList m_elementTexts;
  // The typed lists the loaders read and the array viewers edit before they write them back,
  // and the number of edges, faces or vertices the last loader counted.
  std::vector<HxSkColorDef> m_colors;
  std::vector<HxSkLayerId> m_layers;
  std::vector<HxSkLinetypeId> m_linetypes;
  std::vector<int> m_visibilities;
  std::vector<HxSkMapperDef> m_mappers;
  std::vector<HxSkMaterialId> m_materials;
  std::vector<double> m_transparencies;
  std::size_t m_elementCount = 0;
  // Whether an entry of the open array viewer was changed, so that its OK writes it back.
  bool m_arrayEdited = false;
  // The part, "Edge" or "Face", whose list the open viewer shows.
  QString m_arrayPart;
  // The 2D points the points viewer shows (a raster's clip boundary or the mapper
  // coordinates), and its title.
  std::vector<HxGePoint2d> m_points2d;
  QString m_points2dTitle;
  // The shell's face fill pattern as last loaded.
  HxSkHatchPatternDef m_fillPattern;
  std::vector<int> m_toggledLayers;
  // What was typed into the open per-part dialog, by part.
  std::map<int, double> m_pendingParts;
  std::map<int, QString> m_pendingLayers;
  // The counts of the progressive mesh page that the level slider refreshes; only valid while
  // that page is the one shown.
  QLineEdit* m_lodVertices = nullptr;
  QLineEdit* m_lodFaces = nullptr;
  bool m_progressiveMeshShown = false;
};
