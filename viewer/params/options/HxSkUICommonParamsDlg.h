/*
 * Declares the dialog that owns the option pages and hands them out, so that outside code can
 * connect to their signals. Its list and stack are kept in step by changePage, which also passes
 * the chosen type to connectPage.
 */
#pragma once

#include <QDialog>

class HxSkImportParametersContainer;
class HxSkUIAppearanceOptions;
class HxSkUIAppearanceParamsPage;
class HxSkUIBaseView;
class HxSkUIGeneralOptions;
class HxSkUIGeneralParamsPage;
class HxSkUIGridOptions;
class HxSkUIGridParamsPage;
class HxSkUIPerformanceOptions;
class HxSkUIPerformanceParamsPage;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

// The "Options" dialog: a column of page icons and the chosen page. Storing and
// applying committed values is the main window's work, through the pages' signals.
class HxSkUICommonParamsDlg : public QDialog
{
  Q_OBJECT

public:
  // The options are needed only to construct the pages; the dialog keeps no copy or reference of
  // its own.
  HxSkUICommonParamsDlg(const HxSkUIPerformanceOptions& performance, const HxSkUIGridOptions& grid,
                        const HxSkUIAppearanceOptions& appearance,
                        const HxSkUIGeneralOptions& general,
                        HxSkImportParametersContainer* importParams, HxSkUIBaseView* view,
                        QWidget* parent = nullptr);

  // The pages are children of the dialog's widgets, so these pointers are valid only while the
  // dialog exists.
  HxSkUIGeneralParamsPage* generalPage() const { return m_general; }
  HxSkUIAppearanceParamsPage* appearancePage() const { return m_appearance; }
  HxSkUIPerformanceParamsPage* performancePage() const { return m_performance; }
  HxSkUIGridParamsPage* gridPage() const { return m_grid; }
  // Selecting a row through this list acts like a click and wires the page.
  QListWidget* pageList() const { return m_list; }
  // Changing the index here directly neither moves the list selection nor connects the buttons.
  QStackedWidget* pageStack() const { return m_stack; }

public slots:
  void changePage(QListWidgetItem* current, QListWidgetItem* previous);

private:
  void createIcons();
  void connectPage(int type);

  QListWidget* m_list = nullptr;
  QStackedWidget* m_stack = nullptr;
  HxSkUIGeneralParamsPage* m_general = nullptr;
  HxSkUIAppearanceParamsPage* m_appearance = nullptr;
  HxSkUIPerformanceParamsPage* m_performance = nullptr;
  HxSkUIGridParamsPage* m_grid = nullptr;
  QPushButton* m_okButton = nullptr;
  QPushButton* m_applyButton = nullptr;
  QPushButton* m_resetButton = nullptr;
  // The type of the page selected last, 0 until a row has been selected.
  int m_lastPageType = 0;
};
