/*
 * Builds one modal window out of the separate import parameter pages, a tab per format. The
 * factory makes each page, the page loses its own button row, and one shared Ok, Cancel and Reset
 * row drives them all through signals. m_pages keeps the pages in tab order for those connections.
 */
#include "params/import/HxSkUIImportOptionsDialog.h"

#include "common/DialogSizing.h"
#include "params/import/HxSkImportParametersContainer.h"
#include "params/import/HxSkUIImportDialogFactory.h"
#include "params/import/HxSkUIImportParameters.h"
#include "params/import/HxSkUITabControl.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kTabStyle =
  "QTabWidget::pane { background-color: #efeff6; } QTabBar::tab:!selected { background-color: "
  "#dee0ed; color:#363b63; border-bottom: 1px solid #bdc1db; }QTabBar::tab:selected  { "
  "background-color: #efeff6; color:#363b63; font-weight:bold; border-bottom: 1px solid #363b63; }";

// Each name is both the key handed to the factory and the tab's title, and the array order is the
// tab order.
const char* const kTabs[] = {"RCS", "STL", "OBJ", "DRW", "DGN", "PRC", "BIM", "IFC"};

} // namespace

HxSkUIImportOptionsDialog::HxSkUIImportOptionsDialog(HxSkImportParametersContainer* container,
                                                     bool pxm, QWidget* parent)
  : QDialog(parent)
{
  auto* layout = new QVBoxLayout(this);
  m_tabs = new HxSkUITabControl(this, 25, 50);
  m_tabs->setStyleSheet(QLatin1String(kTabStyle));
  for (const char* group : kTabs) {
    HxSkUIImportParameters* page =
      HxSkUIImportDialogFactory::create(QLatin1String(group), *container, pxm, nullptr);
    // A format for which the factory returns null gets no tab and no entry in m_pages.
    if (!page)
      continue;
    page->setStyleSheet(QStringLiteral("background-color: #efeff6;"));
    page->offButtonBox();
    m_tabs->addTab(page, QLatin1String(group));
    m_pages.push_back(page);
  }
  auto* buttons =
    new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this);
  // Ok applies every page in tab order before the dialog closes; Reset resets them all.
  for (HxSkUIImportParameters* page : m_pages) {
    connect(buttons, &QDialogButtonBox::accepted, page, &HxSkUIImportParameters::applyParams);
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, page,
            &HxSkUIImportParameters::resetImportParams);
  }
  // Connected after the pages, because Qt runs directly connected slots in connection order.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Cancel reaches no page, so applyParams does not run and edits stay unsaved.
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::close);
  layout->addWidget(m_tabs);
  layout->addWidget(buttons);
  setWindowTitle(tr("Import parameters"));
  setModal(true);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  holdContentSize(*this);
}
