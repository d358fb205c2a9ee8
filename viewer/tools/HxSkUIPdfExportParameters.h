#pragma once

#include "tools/HxSkUIExportParameters.h"

#include "kit/HxVector.h"
#include "lumiste/HxSkFilerFeedbackForChooseObject.h"
#include "lumiste/params/HxSkPdfExportParams.h"

#include <QList>

#include <cstdint>
#include <memory>

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// One device of the PDF device list and the paper its page gets, in millimetres.
struct PdfDevicePaperEntry
{
  HxSkGsDeviceId m_deviceId;
  std::uint64_t m_position = 0;
  double m_paperWidth = HxSkPdfExportParams::kDefaultPaperWidth;
  double m_paperHeight = HxSkPdfExportParams::kDefaultPaperHeight;
};

// "PDF export parameters": publish as 3D, or zoom to extents, device kind, background and the
// devices to export with their paper sizes. Loading already puts the stored choices into the
// record; Ok adds the path, the changed choices and the checked devices with their papers.
class HxSkUIPdfExportParameters : public HxSkUIExportParameters
{
  Q_OBJECT

public:
  HxSkUIPdfExportParameters(const HxSkDatabaseId& database, HxSkPdfExportParams* params, QWidget* parent);
  ~HxSkUIPdfExportParameters() override;

  void setValueFromRegister();
  void createDevicesChooseAndPaperSizeDialog(QBoxLayout* layout);
  QTreeWidget* createDevicesChooseTree();
  void setBackgroundColor(unsigned color);
  unsigned getBackgroundColor() const { return m_backgroundColor; }

public slots:
  void applyParams();
  void updateParams();
  void resetImportParams();
  void isPublishChangedSl(int state);
  void zoomToExtentsSl(int state);
  void chooseBackgroundColor();
  void browserItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  void editPaperWidth();
  void editPaperHeight();

private:
  PdfDevicePaperEntry* currentEntry() const;
  void takePaperValue(double PdfDevicePaperEntry::*value);
  void showPaper(const PdfDevicePaperEntry& entry);
  // Each device's paper turned as its page will lie.
  void turnPapers();
  void showBackground(unsigned color);

  HxSkPdfExportParams* m_pParams;
  bool m_bPublish = false;
  bool m_bZoomToExtents = true;
  unsigned m_backgroundColor = 0x00FFFFFF;

  QCheckBox* m_pPublish = nullptr;
  QGroupBox* m_pExportGroup = nullptr;
  QCheckBox* m_pZoomToExtents = nullptr;
  QComboBox* m_pDevice = nullptr;
  QPushButton* m_pBackground = nullptr;
  QTreeWidget* m_pDeviceTree = nullptr;
  QGroupBox* m_pPaperGroup = nullptr;
  QBoxLayout* m_pPaperLayout = nullptr;
  QLineEdit* m_pPaperWidth = nullptr;
  QLineEdit* m_pPaperHeight = nullptr;

  HxSkFilerFeedbackForChooseObject m_devices;
  QList<QAbstractButton*> m_deviceChecks;
  HxVector<PdfDevicePaperEntry*> m_entries;
};
