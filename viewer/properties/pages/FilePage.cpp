// The file page: where the scene came from and how long its load took, and the database
// statistics dialog with the frame the model and block statistics share.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "properties/PropertyText.h"
#include "view/HxSkUIBaseView.h"
#include "view/HxSkUIDatabaseInfo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>

namespace {

// Compared with the database info's m_fileKind to choose the text of the type row.
constexpr int kBuiltInModel = 1;
// Compared with the view's sourceFileType(); a match adds the row for composing entities to an
// imported file.
constexpr int kIfcSourceFormat = 9;

struct CountRow
{
  HxSkDatabaseStatistic::ObjectType type;
  const char* label;
};

// The object counts the statistics dialog lists, in its order.
constexpr CountRow kDatabaseCounts[] = {
    {HxSkDatabaseStatistic::kModels, "Number of models:"},
    {HxSkDatabaseStatistic::kBlocks, "Number of blocks:"},
    {HxSkDatabaseStatistic::kLinetypes, "Number of linetypes:"},
    {HxSkDatabaseStatistic::kLayers, "Number of layers:"},
    {HxSkDatabaseStatistic::kTextStyles, "Number of text styles:"},
    {HxSkDatabaseStatistic::kMaterials, "Number of materials:"},
    {HxSkDatabaseStatistic::kRasterImages, "Number of raster images:"},
    {HxSkDatabaseStatistic::kDevices, "Number of devices:"},
    {HxSkDatabaseStatistic::kVisualStyles, "Number of visual styles:"},
    {HxSkDatabaseStatistic::kBackgrounds, "Number of backgrounds:"},
};

} // namespace

// Fills the tree in a fixed order: load times by kind of source, vectorization and total, type,
// file name, statistics button. The signal goes out before the database test, so it is sent even
// when there is nothing to list.
void HxSkUILumisteObjectProperties::fillFileInfo(QTreeWidget* tree)
{
  emit chngeCurHandleSg(0);
  if (m_databaseId.isNull())
    return;
  QTreeWidgetItem* source = createGeneralNode(tree, tr("Source"));
  // Without an active view the rows are still built, from a default-constructed info.
  const HxSkUIDatabaseInfo info = m_activeView ? m_activeView->getDatabaseInfo() : HxSkUIDatabaseInfo();
  // Returns the new item so that a row can be the parent of another, as the import row is for its
  // SDK share below.
  const auto timeRow = [&](QTreeWidgetItem* parent, const QString& label, std::int64_t ms, bool expanded) {
    QTreeWidgetItem* item = createChild(tree, parent, label, false, expanded);
    tree->setItemWidget(item, 1, createLineEdit(PropertyText::seconds(ms), true));
    return item;
  };
  if (info.m_fileKind == HxSkDatabase::kSceneStream) {
    timeRow(source, tr("Load:"), info.getLoadingTime(), true);
  } else if (info.m_fileKind == HxSkDatabase::kImportedFile) {
    timeRow(source, tr("Loading:"), info.getLoadingTime(), true);
    timeRow(source, tr("Import:"), info.getImportTime(), false);
    if (m_activeView && m_activeView->sourceFileType() == kIfcSourceFormat)
      timeRow(source, tr("Composing entities:"), info.getComposingEntitiesTime(), true);
  } else {
    // The SDK's own share of an import is part of the import time.
    QTreeWidgetItem* import = timeRow(source, tr("Import:"), info.getImportTime(), false);
    timeRow(import, tr("SK API:"), info.getTessellationTime(), true);
  }
  timeRow(source, tr("Vectorization:"), info.m_vectorization, true);
  timeRow(source, tr("Total:"), info.total(), true);

  const bool fromFile = info.m_fileKind == HxSkDatabase::kSceneStream || info.m_fileKind == HxSkDatabase::kImportedFile;
  // The built-in kind is tested first, then the two file kinds; whatever is left is a custom
  // model. Only the file kinds get a filename row.
  const QString type = info.m_fileKind == kBuiltInModel ? tr("Built-in model")
                       : fromFile                       ? tr("Model file")
                                                        : tr("Custom model");
  textRow(tree, source, tr("Type:"), type);
  if (fromFile)
    textRow(tree, source, tr("Filename:"), toQString(info.m_fileName));
  QPushButton* statistic = addBtnToTree(tree, source, tr("Show statistic"), QStringLiteral("..."));
  connect(statistic, &QPushButton::clicked, this, &HxSkUILumisteObjectProperties::databaseShowStatistic);
  source->setExpanded(true);
}

// Returns null when every listed type has a count of zero, which the caller reports as an empty
// database. Otherwise the result is a QVBoxLayout without a parent, and showStatisticDialog
// installs it in a widget, which then takes over the group boxes.
QLayout* HxSkUILumisteObjectProperties::buildDatabaseStatistic()
{
  const HxSkDatabaseStatistic statistic = m_databaseId.openObject()->getStatistic();
  std::uint64_t total = 0;
  for (const CountRow& row : kDatabaseCounts)
    total += statistic.getCount(row.type);
  if (total == 0)
    return nullptr;

  auto* column = new QVBoxLayout();
  QGroupBox* objects = createGroupBox(tr("Database objects"));
  column->addWidget(objects);
  auto* grid = new QGridLayout(objects);
  grid->setColumnStretch(0, 1);
  // Counts the rows shown, not the table entries, so skipped types leave no gap: 2 models, no
  // blocks or linetypes and 3 layers fill grid rows 0 and 1.
  int gridRow = 0;
  for (const CountRow& row : kDatabaseCounts) {
    const std::uint64_t count = statistic.getCount(row.type);
    if (count == 0)
      continue;
    grid->addWidget(createLabel(tr(row.label)), gridRow, 0);
    grid->addWidget(createLineEdit(QStringLiteral("%1").arg(count), true), gridRow, 1);
    ++gridRow;
  }
  // The attributes size alone does not bring up this group; once it is shown, all three sizes are
  // listed, zeros included.
  if (statistic.getObjectsSize() != 0 || statistic.getInitialSize() != 0) {
    QGroupBox* sizes = createGroupBox(tr("Database size"));
    column->addWidget(sizes);
    auto* sizeGrid = new QGridLayout(sizes);
    sizeGrid->setColumnStretch(0, 1);
    sizeGrid->setHorizontalSpacing(0);
    fillStatisticLineEdit(sizeGrid, statistic.getObjectsSize(), tr("Geometries size:"), 0);
    fillStatisticLineEdit(sizeGrid, statistic.getInitialSize(), tr("Database initial size:"), 1);
    fillStatisticLineEdit(sizeGrid, statistic.getAttributesSize(), tr("Attributes size:"), 2);
  }
  return column;
}

void HxSkUILumisteObjectProperties::databaseShowStatistic()
{
  if (m_databaseId.isNull())
    return;
  // The modal dialog or message runs inside the edit callback, so runEdit does not return until
  // the user closes it.
  runEdit([this] {
    QLayout* groups = buildDatabaseStatistic();
    if (!groups) {
      QMessageBox::information(nullptr, tr("Database statistic"), tr("Database is empty!"), QMessageBox::Ok);
      return;
    }
    showStatisticDialog(groups, tr("Database statistic"));
  });
}

// Takes over groups, which must really be a QVBoxLayout: the static_cast below does not check it,
// and any other layout type would be undefined behaviour.
void HxSkUILumisteObjectProperties::showStatisticDialog(QLayout* groups, const QString& title)
{
  auto* column = static_cast<QVBoxLayout*>(groups);
  // The expanding spacer takes the spare height and keeps the group boxes together at the top.
  column->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
  auto* dialog = new QDialog(this);
  // With this attribute the dialog is deleted once it closes, so the pointer must not be used
  // after exec() returns.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
  dialog->setMinimumSize(300, 300);
  auto* scroll = new QScrollArea(dialog);
  scroll->setWidgetResizable(true);
  scroll->setGeometry(10, 10, 200, 200);
  auto* content = new QWidget();
  // QScrollArea needs the layout in place before setWidget(); a layout added afterwards would
  // leave the content invisible. setWidget() also makes the scroll area the owner of content.
  content->setLayout(column);
  scroll->setWidget(content);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  buttons->setContentsMargins(5, 0, 5, 5);
  // A Close button has the reject role, so a click arrives as rejected() and not as accepted().
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  layout->addWidget(buttons);
  dialog->setWindowTitle(title);
  dialog->exec();
}

// Adds one read-only size row, label in column 0 and formatted byte count in column 1. The caller
// picks the row and must not use the same one twice in a grid.
void HxSkUILumisteObjectProperties::fillStatisticLineEdit(QGridLayout* grid, std::uint64_t bytes, const QString& label,
                                                          int row)
{
  grid->addWidget(createLabel(label), row, 0);
  grid->addWidget(createLineEdit(PropertyText::byteSize(bytes), true), row, 1);
}
