/*
 * Declares the BIM dialog, whose state lives in three places: the caller's parameter object, the
 * controls, and the cached m_flag and m_mtViews. setValueFromRegister fills all three, and
 * applyParams carries the controls' state back to the other two. The append class adds just a
 * constructor that rearranges the inherited widgets, so it needs them protected.
 */
#pragma once

#include "params/import/FlagOptions.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkBimImportParams.h"

#include <cstdint>

class DcRectFields;
class QVBoxLayout;

// The BIM (RVT, RFA) import dialog and its append variant.
class HxSkUIBimImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  // append leaves out the vectorization group; pxm swaps the source box for the property cache
  // box.
  HxSkUIBimImportParameters(HxSkBimImportParams& params, bool pxm, bool append, QWidget* parent = nullptr);

  void setValueFromRegister();

  // What the controls hold; a box the dialog leaves out reads false.
  bool getObjectNaming() const { return m_objectNaming->isChecked(); }
  // False in PXM mode, where the box is missing, although the parameters then have source storing
  // forced on.
  bool getStoreSourceObjects() const { return m_storeSource && m_storeSource->isChecked(); }
  bool getThinLines() const { return m_thinLines->isChecked(); }
  bool getClearEmptyOpjects() const { return m_clearEmpty->isChecked(); }
  bool getNeedCollectPXMProperties() const { return m_pxmCache && m_pxmCache->isChecked(); }
  bool getIgnoreEdgesColors() const { return m_ignoreEdges->isChecked(); }
  bool getUseSilhouettes() const { return m_silhouettes->isChecked(); }
  bool getUseMTforViewsImport() const { return m_mtViewsBox->isChecked(); }
  uint16_t getCountOfThreads() const;
  bool getCreate3DView() const { return m_create3dView->isChecked(); }
  bool getUseAlternativePXMTree() const { return m_alternativeTree->isChecked(); }

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("bim")); }
  void multhrChanged(int state);

protected:
  // Borrowed from the caller; the object must live as long as the dialog.
  HxSkBimImportParams* m_params = nullptr;
  FlagOptions<HxSkBimImportParams> m_flags;
  // Edited in place by applyParams, so bits that belong to no control survive a save.
  unsigned m_flag = 0;
  bool m_mtViews = false;
  QCheckBox* m_objectNaming = nullptr;
  // One of these two is null, decided once by pxm.
  QCheckBox* m_storeSource = nullptr;
  QCheckBox* m_pxmCache = nullptr;
  QCheckBox* m_thinLines = nullptr;
  QCheckBox* m_clearEmpty = nullptr;
  QCheckBox* m_ignoreEdges = nullptr;
  QCheckBox* m_silhouettes = nullptr;
  QCheckBox* m_alternativeTree = nullptr;
  QCheckBox* m_mtViewsBox = nullptr;
  QCheckBox* m_create3dView = nullptr;
  QLabel* m_threadsLabel = nullptr;
  QSpinBox* m_threads = nullptr;
  DcRectFields* m_rect = nullptr;
  // Kept so that the append dialog can add its transform controls after the base constructor has
  // finished.
  QVBoxLayout* m_mainColumn = nullptr;
};

class HxSkUIBimAppendParameters : public HxSkUIBimImportParameters
{
  Q_OBJECT

public:
  HxSkUIBimAppendParameters(HxSkBimImportParams& params, bool pxm, bool fullLayout, QWidget* parent = nullptr);
};
