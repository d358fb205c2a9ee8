/*
 * Builds the options dialog from four pages, a stack that shows one of them and an icon list that
 * selects it. Selecting a row runs changePage, which switches the stack, stores the row for the
 * next opening and connects the shared buttons to the selected page. The row number, the position
 * in the stack, the index in kPages and the case number in connectPage all have to agree. The
 * constructor selects the stored row near its end, because that selection already needs the pages,
 * the stack and the buttons.
 */
#include "params/options/HxSkUICommonParamsDlg.h"

#include "common/DialogSizing.h"
#include "common/HighDpiResolver.h"
#include "common/ViewerSettings.h"
#include "params/options/HxSkUIAppearanceParamsPage.h"
#include "params/options/HxSkUIGeneralParamsPage.h"
#include "params/options/HxSkUIGridParamsPage.h"
#include "params/options/HxSkUIPerformanceParamsPage.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kLastPageKey = QStringLiteral("settings/common_params/lastpage");

struct PageEntry
{
  const char* caption;
  const char* icon;
};

// The order here fixes the row of each icon. A new page needs an entry here, the same position in
// the stack and a matching case in connectPage. The captions are only marked for translation at
// this point; createIcons translates them when a dialog is built.
const PageEntry kPages[] = {
  {QT_TRANSLATE_NOOP("HxSkUICommonParamsDlg", "General"), ":/images/generalSettings.png"},
  {QT_TRANSLATE_NOOP("HxSkUICommonParamsDlg", "Appearance"), ":/images/appearanceSettings.png"},
  {QT_TRANSLATE_NOOP("HxSkUICommonParamsDlg", "Performance"), ":/images/performanceSettings.png"},
  {QT_TRANSLATE_NOOP("HxSkUICommonParamsDlg", "Grid"), ":/images/gridSettings.png"},
};

} // namespace

HxSkUICommonParamsDlg::HxSkUICommonParamsDlg(const HxSkUIPerformanceOptions& performance,
                                             const HxSkUIGridOptions& grid,
                                             const HxSkUIAppearanceOptions& appearance,
                                             const HxSkUIGeneralOptions& general,
                                             HxSkImportParametersContainer* importParams,
                                             HxSkUIBaseView* view, QWidget* parent)
  : QDialog(parent)
{
  m_list = new QListWidget(this);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setViewMode(QListView::IconMode);
  m_list->setIconSize(HighDpiResolver::getSize(70, 70));
  m_list->setMovement(QListView::Free);
  m_list->setContentsMargins(0, 0, 0, 0);
  // A cell is nominally 90 wide, so a width of 95 leaves room for one icon per line, as two would
  // need 180. That makes the icon view a single column.
  HighDpiResolver::setFixedWidth(m_list, 95);
  m_list->setUniformItemSizes(true);

  m_general = new HxSkUIGeneralParamsPage(general, importParams, this);
  m_appearance = new HxSkUIAppearanceParamsPage(appearance, view, this);
  m_performance = new HxSkUIPerformanceParamsPage(performance, this);
  m_grid = new HxSkUIGridParamsPage(grid, this);
  // The general page receives pointers to two of its sibling pages, so both must have been
  // constructed before this point.
  m_general->setPerformancePage(m_performance);
  m_general->setAppearancePage(m_appearance);
  // The device comes from the options passed in, so both pages start out matching the device the
  // general page was given.
  const QString device = general.deviceToString();
  m_performance->checkDeviceOptions(device);
  m_appearance->checkDeviceOptions(device);

  m_stack = new QStackedWidget(this);
  // Same order as kPages, since changePage uses the list row directly as the stack index. The
  // casts give the braced list one common element type.
  for (QWidget* page : {static_cast<QWidget*>(m_general), static_cast<QWidget*>(m_appearance),
                        static_cast<QWidget*>(m_performance), static_cast<QWidget*>(m_grid)})
    m_stack->addWidget(page);
  const int lastPage = ViewerSettings().value(kLastPageKey, 0).toInt();
  // The stack ignores an index it does not have: with a stored 9 the first page stays visible.
  m_stack->setCurrentIndex(lastPage);

  auto* closeButton = new QPushButton(tr("Close"), this);
  m_okButton = new QPushButton(tr("Ok"), this);
  m_applyButton = new QPushButton(tr("Apply"), this);
  m_resetButton = new QPushButton(tr("Reset"), this);
  // Close only rejects the dialog. No page slot is connected to it here, so closing does not
  // commit pending edits.
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
  // Connected before any page slot, and Qt calls slots in connection order, so Ok hides the dialog
  // first and the pages commit afterwards, still within the same click.
  connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

  createIcons();
  auto* pages = new QHBoxLayout;
  pages->setSpacing(0);
  pages->setContentsMargins(0, 0, 0, 0);
  pages->addWidget(m_list);
  pages->addWidget(m_stack);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_resetButton);
  buttons->addStretch(1);
  buttons->addWidget(m_okButton);
  buttons->addWidget(closeButton);
  buttons->addWidget(m_applyButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pages);
  HighDpiResolver::addSpacing(layout, 12);
  layout->addLayout(buttons);
  setWindowTitle(tr("Options"));

  // Connected after the rows exist and before the row is selected, so the selection below runs
  // changePage and wires the opening page just as a user's click would.
  connect(m_list, &QListWidget::currentItemChanged, this, &HxSkUICommonParamsDlg::changePage);
  // A stored page outside the list selects no row, so no page is wired until the
  // user picks one.
  m_list->setCurrentRow(lastPage);
  // Removes the question mark button that Windows can put in a dialog's title bar. Changing window
  // flags hides a visible window, so this belongs before the dialog is shown.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setObjectName(QStringLiteral("HxSkUICommonParamsDlg"));
  holdContentSize(*this);
}

void HxSkUICommonParamsDlg::createIcons()
{
  for (int i = 0; i < int(std::size(kPages)); ++i) {
    auto* item = new QListWidgetItem(m_list);
    item->setIcon(QIcon(HighDpiResolver::getPixmap(QString::fromLatin1(kPages[i].icon),
                                                   m_list->iconSize(), true)));
    item->setText(tr(kPages[i].caption));
    // The stored index becomes the type that connectPage switches on. For the second entry both
    // row and type are 1.
    item->setData(Qt::UserRole, i);
    item->setTextAlignment(Qt::AlignHCenter);
    // Dragging is left out of the flags, so icons stay in place although the list's movement mode
    // is Free.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setSizeHint(HighDpiResolver::getSize(90, 100));
  }
}

void HxSkUICommonParamsDlg::changePage(QListWidgetItem* current, QListWidgetItem* previous)
{
  // The current item is null when the list loses its selection; falling back to the previous one
  // keeps a page shown. With neither there is nothing to switch to.
  QListWidgetItem* item = current ? current : previous;
  if (!item)
    return;
  const int row = m_list->row(item);
  m_stack->setCurrentIndex(row);
  // Written at every change of page, so the page is remembered even if the dialog is then
  // dismissed with Close.
  ViewerSettings().setValue(kLastPageKey, row);
  m_lastPageType = item->data(Qt::UserRole).toInt();
  connectPage(m_lastPageType);
}

void HxSkUICommonParamsDlg::connectPage(int type)
{
  // Connections stay when another page is shown: Ok and Apply commit every page
  // shown since the dialog opened, Reset resets all of them.
  auto wire = [this](auto* page) {
    using Page = std::remove_pointer_t<decltype(page)>;
    // The page's concrete type is deduced from the pointer, so a page class needs no common base,
    // only slots named okSl and resetSl.
    connect(m_okButton, &QPushButton::clicked, page, &Page::okSl);
    connect(m_applyButton, &QPushButton::clicked, page, &Page::okSl);
    connect(m_resetButton, &QPushButton::clicked, page, &Page::resetSl);
  };
  // The case numbers are indexes into kPages. Any other type connects nothing.
  switch (type) {
  case 0: wire(m_general); break;
  case 1: wire(m_appearance); break;
  case 2: wire(m_performance); break;
  case 3: wire(m_grid); break;
  default: break;
  }
}
