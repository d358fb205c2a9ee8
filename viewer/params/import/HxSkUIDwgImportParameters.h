/*
 * Turns the controls of the drawing import dialog into plain values. The inline getters read the
 * widgets at the moment of the call, so they report what is on screen, applied or not. The
 * updateParams slot reloads through setValueFromRegister, and resetImportParams passes the key
 * "dwg" to resetParams. The append dialog derives from the import dialog and declares only its own
 * constructor.
 */
#pragma once

#include "params/import/FlagOptions.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkDwgImportParams.h"

#include <QRadioButton>
#include <QSpinBox>

// Forward declarations are enough for these two, which appear here only as pointers; QSpinBox
// needs its full header because getCountOfThreads calls value() inline.
class QLineEdit;
class QVBoxLayout;

// The DWG/DXF import dialog and its append variant.
class HxSkUIDwgImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIDwgImportParameters(HxSkDwgImportParams& params, bool pxm, bool append, QWidget* parent = nullptr);

  void setValueFromRegister();

  // What the dialog's controls say now; a box the dialog does not show answers false.
  bool getObjectNaming() const { return m_objectNaming->isChecked(); }
  bool getStoreSourceObjects() const { return m_storeSource && m_storeSource->isChecked(); }
  // Tests no pointer, unlike the store-source, custom and PXM getters, so the box must exist
  // before the first call.
  bool getClearEmptyOpjects() const { return m_clearEmpty->isChecked(); }
  bool getMultithreading() const { return m_dwgMultithreading->isChecked(); }
  // Narrowed to 16 bits, so the spin box's range has to stay at or below 65535; 65536 would come
  // back as 0.
  uint16_t getCountOfThreads() const { return uint16_t(m_threads->value()); }
  bool getImportFrozenLayers() const { return m_frozenLayers->isChecked(); }
  bool getUseAdvancedTess() const;
  bool getImportBrepAsBrep() const { return m_brepAsBrep->isChecked(); }
  double getFacetRes() const;
  bool getConvertIndexedToRGB() const { return m_indexedToRgb->isChecked(); }
  bool getCustomDevState() const { return m_custom && m_custom->isChecked(); }
  bool getNeedCollectPXMProperties() const { return m_pxmCache && m_pxmCache->isChecked(); }
  // Drawings are always loaded whole and in full memory.
  bool getLowMemoryImport() const { return false; }
  QString getPartialImportFileName() const { return QString(); }

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("dwg")); }
  void multhrChanged(int state);
  void facetResChanged(int state);
  void brepAsBrepChanged(int state);
  // Partial import is not offered for drawings: the slots are there for the shared
  // connections and leave everything as it is.
  void partialImportChanged(int) {}
  void partialImportFilePressed() {}
  void showAdvancedDialog() override;

protected:
  void createControls();
  void addTooltips();
  QLayout* buildCommonGroup();
  QLayout* buildObjectsGroup();

  HxSkDwgImportParams* m_params = nullptr;
  FlagOptions<HxSkDwgImportParams> m_flags;
  unsigned m_flag = 0;
  bool m_rememberedAdvancedTess = false;
  QCheckBox* m_objectNaming = nullptr;
  QCheckBox* m_storeSource = nullptr;
  QCheckBox* m_pxmCache = nullptr;
  QCheckBox* m_clearEmpty = nullptr;
  QCheckBox* m_frozenLayers = nullptr;
  QCheckBox* m_dwgMultithreading = nullptr;
  QCheckBox* m_advancedTess = nullptr;
  QCheckBox* m_brepAsBrep = nullptr;
  QCheckBox* m_indexedToRgb = nullptr;
  QLabel* m_threadsLabel = nullptr;
  QSpinBox* m_threads = nullptr;
  QLabel* m_facetLabel = nullptr;
  QLineEdit* m_facet = nullptr;
  QVBoxLayout* m_mainColumn = nullptr;
};

class HxSkUIDwgAppendParameters : public HxSkUIDwgImportParameters
{
  Q_OBJECT

public:
  // The third bool is named fullLayout where the base constructor has append, so check the
  // argument when swapping one class for the other.
  HxSkUIDwgAppendParameters(HxSkDwgImportParams& params, bool pxm, bool fullLayout, QWidget* parent = nullptr);
};
