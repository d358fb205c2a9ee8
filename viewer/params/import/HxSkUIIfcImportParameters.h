#pragma once

#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkIfcImportParams.h"

class HxSkUIIfcParameters;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The IFC import dialog: the geometry modeler with its page, background and default
// colours, PXM property collection, logging, multithreaded loading, validation and
// the vectorization values of IFC files.
class HxSkUIIfcImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIIfcImportParameters(HxSkIfcImportParams& params, bool pxm, bool append, QWidget* parent = nullptr);

  void setValueFromRegister();
  void setBGColor(uint32_t color);
  int getThreadsCount() const;
  // What the controls hold; nothing in the viewer reads them.
  bool getNeedCollectPXMProperties() const;
  bool getEnableBGColor() const;
  uint32_t getBGColor() const { return m_bgColor; }
  bool getEnableMultithreading() const;
  bool getLogOn() const;
  // Hands the current modeler page's values to the parameters and stores them.
  void applyModelerParams();

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("ifc")); }
  void changeColor();
  void setMKWidget() { showModeler(0, 0); }
  void setBrepWidget() { showModeler(1, 2); }
  void setSpaWidget() { showModeler(2, 1); }
  void enableBgColor();
  void enableMultithreading();
  void chooseBGColor();
  void threadsCountChanged(int index);
  void isLogOn();
  void enableLogging() { isLogOn(); }
  void updateDialogSize();

protected:
  QVBoxLayout* m_mainBlock = nullptr;

private:
  void buildModelerRow(QBoxLayout* block);
  void buildOptionsRow(QBoxLayout* block, bool append);
  void showModeler(int page, uint8_t modelerType);

  HxSkIfcImportParams* m_params = nullptr;
  QStackedWidget* m_pages = nullptr;
  QScrollArea* m_scroll = nullptr;
  QLabel* m_bgLabel = nullptr;
  QPushButton* m_bgButton = nullptr;
  QCheckBox* m_customBg = nullptr;
  QCheckBox* m_multithreading = nullptr;
  QComboBox* m_threads = nullptr;
  QCheckBox* m_logging = nullptr;
  QRadioButton* m_meshKernel = nullptr;
  QRadioButton* m_acis = nullptr;
  QRadioButton* m_solidKernel = nullptr;
  uint32_t m_bgColor = 0;
  QCheckBox* m_pxmCache = nullptr;
  QCheckBox* m_validation = nullptr;
};

// The IFC dialog in append mode: no vectorization values, and the transform of the model
// appended under the options.
class HxSkUIIfcAppendParameters : public HxSkUIIfcImportParameters
{
  Q_OBJECT

public:
  HxSkUIIfcAppendParameters(HxSkIfcImportParams& params, bool pxm, bool unused, QWidget* parent = nullptr);
};
