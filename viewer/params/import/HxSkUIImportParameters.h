#pragma once

#include "ge/HxGeMatrix3d.h"
#include "params/import/DcRect.h"
#include "params/import/ImportParamsAccess.h"
#include "params/import/ImportSettings.h"

#include <QLineEdit>

#include <QDialog>
#include <cstdint>
#include <memory>

class HxSkBaseImportParams;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QSpinBox;
struct HxSkDCRect;

// Base of every import parameter dialog: the common rows (default colour, "Advanced:",
// separator, "Don't show this dialog again", Ok and Reset), the transform row of the
// append dialogs, the "Vectorization" group whose values live in the general and
// performance option sets under a per-format suffix, and the "Deviation" group.
class HxSkUIImportParameters : public QDialog
{
  Q_OBJECT

public:
  enum FileType
  {
    Stl = 1,
    Obj = 2,
    Dwg = 4,
    Dgn = 5,
    Bim = 7,
    Nw = 8,
    Ifc = 9,
    Dwf = 11
  };

  explicit HxSkUIImportParameters(QWidget* parent = nullptr);
  ~HxSkUIImportParameters() override;

  void addCommonControls(QBoxLayout* layout, bool hideColorRow, bool hideDontShow, bool showAdvanced);
  uint32_t getColor() const { return m_color; }
  void setColor(uint32_t color);

  void addTransform(QBoxLayout* layout, HxSkBaseImportParams* params);
  void setTransform(HxSkBaseImportParams* params) const;
  const HxGeMatrix3d& transform() const { return m_transform; }

  void createVectorizationGroup(QBoxLayout* layout, FileType type, bool asGroupBox);
  void addVectorizationTooltips();
  void readVectorizationParams(const QString& suffix);
  void writeVectorizationParams(const QString& suffix);

  void initializeDeviationControls();
  HxSkDCRect readDeviationParams(const QString& key, DcRect applicationRect, bool custom);

  void resetParams(const QString& fmt);
  void offButtonBox();
  void offDontShowCheckBox();
  bool getDontShowCheckState() const;

  QDialogButtonBox* buttonBox() const { return m_buttonBox; }
  QCheckBox* dontShowCheckBox() const { return m_dontShow; }

signals:
  void needUpdateDialog();

public slots:
  // Copies the controls into the parameter object and stores what changed.
  virtual void applyParams() = 0;
  // Removes the format's stored settings and reloads the defaults.
  virtual void resetImportParams() = 0;
  // Reads the stored settings into the controls and the parameter object.
  virtual void updateParams() = 0;
  virtual void showAdvancedDialog() {}
  void chooseColor();
  void showTransform();
  void showAdvDlg() { showAdvancedDialog(); }
  void enableVectMTChanged(int state);
  void sgOptionChanged(int state);
  void selectabilityChanged(int index);
  void enablePxmCacheProperties(int state);
  void deviationType();

protected:
  // A new title widens the dialog to show it whole.
  void changeEvent(QEvent* event) override;
  // The "Advanced parameters" dialog: object naming and selectability, indexed colours
  // and the "Deviation" group (each where present). The controls keep their states for
  // this dialog's Ok.
  void runAdvancedDialog(QCheckBox* objectNaming, QCheckBox* indexedToRgb, bool withSelectability);

  // Ok of the "Deviation" group: the shown size as (0, width, height, 0) goes into the
  // object and under the format's "dcrect" key when it differs from the object's.
  template <class Params>
  void applyDeviation(Params& params, const ImportSettings& settings) const
  {
    if (!m_widthEdit || !m_heightEdit)
      return;
    const DcRect rect(0, m_widthEdit->text().toInt(), m_heightEdit->text().toInt(), 0);
    if (ImportParamsAccess::fromSkRect(params.getDCRect()) == rect)
      return;
    params.setDCRect(ImportParamsAccess::toSkRect(rect));
    settings.setRect("dcrect", rect);
  }
  // The stored default colour: pushed into the object where it differs, then shown.
  template <class Params>
  void loadDefaultColor(Params& params, const ImportSettings& settings, uint32_t fallback,
                        const char* key = "default_color")
  {
    const uint32_t color = settings.color(key, fallback);
    if (params.getDefaultColor() != color)
      params.setDefaultColor(color);
    setColor(color);
  }
  // Ok: the shown colour goes into the object and the store when it differs; answers
  // whether it did.
  template <class Params>
  bool applyDefaultColor(Params& params, const ImportSettings& settings) const
  {
    if (params.getDefaultColor() == m_color)
      return false;
    params.setDefaultColor(m_color);
    settings.setColor("default_color", m_color);
    return true;
  }
  // Applies an accepted transform table; rows 0 to 2 from the texts, row 3 fixed.
  void applyTransformTexts(const QStringList& cells);
  void placeVectorizationControls(QHBoxLayout* row, FileType type);
  QPushButton* resetButton() const;
  // Ends a dialog's constructor: Ok applies, Reset resets and the reset reloads.
  void finishConstruction();
  void makeOkTheDefault();
  void keepTitleWhole();
  void holdItsSize();
  void labelsShareTheirFieldsTips();
  int titleWidth() const;

  QDialogButtonBox* m_buttonBox = nullptr;
  QCheckBox* m_dontShow = nullptr;
  // Kept for a format dialog to place; a dialog that adds it to a layout releases it,
  // since the layout then owns it.
  std::unique_ptr<QSpacerItem> m_spacer;
  QFrame* m_line = nullptr;
  QLabel* m_colorLabel = nullptr;
  QPushButton* m_colorButton = nullptr;
  uint32_t m_color = 0;
  HxGeMatrix3d m_transform;
  const int m_buttonWidth = 60;
  const int m_spinWidth = 50;
  const int m_groupSpacing = 12;
  bool m_constructed = false;
  QSpacerItem* m_titleRoom = nullptr; // owned by the layout
  bool m_pxm = false;

  QCheckBox* m_useSceneGraph = nullptr;
  QCheckBox* m_blockCache = nullptr;
  QCheckBox* m_ttfCache = nullptr;
  QCheckBox* m_sgBlockCache = nullptr;
  QCheckBox* m_sgTtfCache = nullptr;
  QLabel* m_selectabilityLabel = nullptr;
  QComboBox* m_selectability = nullptr;
  QCheckBox* m_multithreading = nullptr;
  QLabel* m_maxThreadsLabel = nullptr;
  QSpinBox* m_maxThreads = nullptr;

  QLabel* m_widthLabel = nullptr;
  QLabel* m_heightLabel = nullptr;
  QLineEdit* m_widthEdit = nullptr;
  QLineEdit* m_heightEdit = nullptr;
  QRadioButton* m_fromApplication = nullptr;
  QRadioButton* m_custom = nullptr;
  int32_t m_customWidth = 0;
  int32_t m_customHeight = 0;
  int32_t m_appWidth = 0;
  int32_t m_appHeight = 0;
  QGroupBox* m_deviationGroup = nullptr;
};

// A row with margin 0 holding an indent and then the widget or layout.
QHBoxLayout* wrapInHLayout(QWidget* widget, int indent);
QHBoxLayout* wrapInHLayout(QBoxLayout* layout, int indent);
// A row of a label and its field.
QHBoxLayout* labelledRow(QLabel* label, QWidget* field);
