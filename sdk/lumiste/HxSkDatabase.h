#pragma once

#include "lumiste/HxSkDatabaseStatistic.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkObject.h"
#include "lumiste/HxSkRasterImage.h"

#include "pxm/HxRxModelTreeBaseNode.h"

#include <vector>

// A Lumiste scene database: models, blocks, the layer, material, linetype and text style
// tables, GS devices with their views, and registered applications for user data.
class HxSkDatabase : public HxSkObject
{
public:
  // How the database came to be.
  enum FileKind
  {
    kNewDatabase = 0,
    kSceneStream = 2,
    kImportedFile = 4
  };

  HxSkDatabase(std::shared_ptr<lumiste::DatabaseData> db, HxSk::OpenMode mode);

  HxSkDatabaseId getId() const;
  // The path it was read or imported from; empty for a new database.
  HxString getFilePath() const;
  FileKind getFileKind() const;
  // How a scene stream was opened: its sections read side by side, and opened partially.
  bool isMultithreadedOpened() const;
  bool isPartiallyOpened() const;
  // What the import left out when it answered eHxSkImportedWithWarnings (a cut file:
  // what was read and what is missing), one sentence per line; empty otherwise.
  HxString getImportWarnings() const;
  // Set by an import module that read the file only in part; leftOut false when the text
  // only tells how parts of a file read whole were drawn (another way than asked).
  void setImportWarnings(const HxString& text, bool leftOut = true);
  // Whether the warnings tell of something of the file left out of the scene; false without
  // warnings.
  bool getImportLeftOut() const;
  // The symbol of the length unit the source file measures in ("m", "mm", "ft"), as the
  // import module found it; empty when the file names none (a mesh, a new database).
  HxString getLengthUnit() const;
  void setLengthUnit(const HxString& symbol);

  HxSkModelId createModel(const HxString& name);
  std::vector<HxSkModelId> getModels() const;
  HxSkModelId findModel(const HxString& name) const;
  void removeModel(const HxSkModelId& model);

  HxSkBlockId createBlock(const HxString& name);
  std::vector<HxSkBlockId> getBlocks() const;
  HxSkBlockId findBlock(const HxString& name) const;
  void removeBlock(const HxSkBlockId& block);

  // Table records have unique names: creating a second one of a name raises
  // HxSkError(eHxSkDuplicateName). A new database holds the layer "0", the linetype
  // "Continuous", the text style "Standard" and the material "Global".
  HxSkLayerId createLayer(const HxString& name);
  std::vector<HxSkLayerId> getLayers() const;
  HxSkLayerId findLayer(const HxString& name) const;
  HxSkMaterialId createMaterial(const HxString& name);
  std::vector<HxSkMaterialId> getMaterials() const;
  HxSkMaterialId findMaterial(const HxString& name) const;
  // Raster images and backgrounds have unique names too. An image whose pixels or palette do
  // not fit its type, format and size raises HxSkError(eHxSkInvalidInput). Removing an image
  // removes the raster geometry that shows it.
  HxSkRasterImageId createRasterImage(const HxString& name, const HxSkRasterImageDesc& image);
  std::vector<HxSkRasterImageId> getRasterImages() const;
  HxSkRasterImageId findRasterImage(const HxString& name) const;
  void removeRasterImage(const HxSkRasterImageId& image);
  // A background of the kind (HxSkGsViewBackground::BackgroundType): solid white, a gradient
  // from white to black, or an image of the file.
  HxSkGsViewBackgroundId createBackground(int type, const HxString& name, const HxString& fileName = HxString());
  std::vector<HxSkGsViewBackgroundId> getBackgrounds() const;
  void removeBackground(const HxSkGsViewBackgroundId& background);
  HxSkLinetypeId createLinetype(const HxString& name);
  std::vector<HxSkLinetypeId> getLinetypes() const;
  HxSkLinetypeId findLinetype(const HxString& name) const;
  HxSkTextStyleId createTextStyle(const HxString& name);
  std::vector<HxSkTextStyleId> getTextStyles() const;
  HxSkTextStyleId findTextStyle(const HxString& name) const;
  // The texts and entities that used the style are left without one.
  void removeTextStyle(const HxSkTextStyleId& style);

  // Highlight styles, in the order they were made; a new database holds the default
  // styles "Default" and "Stipple".
  std::vector<HxSkHighlightStyleId> getHighlightStyles() const;
  // A null id when no style bears the name.
  HxSkHighlightStyleId findHighlightStyle(const HxString& name) const;
  // A new style as a copy of the template's settings (the built-in ones for a null
  // template). Answers eHxSkDuplicateName for an empty or taken name and
  // eHxSkInvalidObjectId for a template of another database; result is then left alone.
  HxSkResult createHighlightStyle(const HxString& name, const HxSkHighlightStyleId& copyOf,
                                  HxSkHighlightStyleId& result);
  // Devices that showed the style are left without one.
  void removeHighlightStyle(const HxSkHighlightStyleId& style);

  // Of the changes made through opened objects other than views (a view's camera and settings
  // leave the scene as it was): the serial of the last one to the model or to what it holds (0
  // for none), and of the last one to anything that no model holds.
  std::uint64_t getModelChangeSerial(const HxSkModelId& model) const;
  std::uint64_t getOutsideModelsChangeSerial() const;

  // Visual styles, the built-in ones first; a null id when no style bears the name.
  std::vector<HxSkVisualStyleId> getVisualStyles() const;
  HxSkVisualStyleId findVisualStyle(const HxString& name) const;
  // A new style with the options of the template (none for a null one); a null id for an
  // empty or taken name or a template of another database.
  HxSkVisualStyleId createVisualStyle(const HxString& name, const HxSkVisualStyleId& copyOf);
  // Views and entities that used the style are left without one.
  void removeVisualStyle(const HxSkVisualStyleId& style);

  HxSkGsDeviceId createGsDevice(const HxString& name);
  std::vector<HxSkGsDeviceId> getGsDevices() const;
  void removeGsDevice(const HxSkGsDeviceId& device);
  // The device a viewer shows first: the one set while it is there, else the first device;
  // null without devices. Not saved in the scene stream. A device of another database
  // raises HxSkError(eHxSkInvalidObjectId).
  HxSkGsDeviceId getActiveGsDevice() const;
  void setActiveGsDevice(const HxSkGsDeviceId& device);

  // The id of an application name for entity user data, registering it on first use.
  HxSkRegAppId registerApp(const HxString& name);
  // The id of a registered application name, or 0; registers nothing.
  HxSkRegAppId findRegisteredApp(const HxString& name) const;

  // Model trees of the property exchange model that an import stored, in the order stored.
  std::vector<HxSkPXMTreeStorageId> getPXMTreeStorages() const;
  HxSkPXMTreeStorageId addPXMTreeStorage(const HxString& name, HxRxModelTreePtr tree);

  HxSkDatabaseStatistic getStatistic() const;
  // The box around the geometry of every model.
  HxGeExtents3d getExtents() const;

  // Saves the database as a scene stream (.lsf). Raises HxSkError(eHxSkFileWriteError)
  // and leaves an existing file untouched when the file cannot be written.
  void writeFile(const HxString& path) const;
};
