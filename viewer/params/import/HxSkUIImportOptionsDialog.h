#pragma once

#include <QDialog>
#include <vector>

class HxSkImportParametersContainer;
class HxSkUIImportParameters;
class HxSkUITabControl;

// The tabbed import options dialog: the stored import settings of eight formats, each
// as a page, reviewed and changed without importing a file.
class HxSkUIImportOptionsDialog : public QDialog
{
  Q_OBJECT

public:
  HxSkUIImportOptionsDialog(HxSkImportParametersContainer* container, bool pxm,
                            QWidget* parent = nullptr);

  HxSkUITabControl* tabControl() const { return m_tabs; }
  const std::vector<HxSkUIImportParameters*>& pages() const { return m_pages; }

private:
  HxSkUITabControl* m_tabs = nullptr;
  std::vector<HxSkUIImportParameters*> m_pages;
};
