#include "view/HxSkUIMarkupDialogs.h"

#include "common/DialogSizing.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkModel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

const wchar_t* const kMarkupTempEntityName = L"$MarkupTempEntity";

HxSkUISaveMarkupDlg::HxSkUISaveMarkupDlg(HxSkModelId& markupModel, HxSkEntityId& markupEntity, QWidget* parent)
  : QDialog(parent), m_markupModelId(markupModel), m_markupEntityId(markupEntity)
{
  m_entityName = markupEntity.openObject()->getName();
  setFixedWidth(250);
  setWindowTitle(QStringLiteral("Save view"));
  m_pNameEdit = new QLineEdit(this);
  if (m_entityName != HxString(kMarkupTempEntityName))
    m_pNameEdit->setText(toQString(m_entityName));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Name:"), this));
  row->addWidget(m_pNameEdit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CommonParamsOkBtn"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CommonParamsOkBtn"));
  connect(buttons, SIGNAL(accepted()), this, SLOT(onOk()));
  connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  holdContentSize(*this);
}

void HxSkUISaveMarkupDlg::onOk()
{
  m_name = toHxString(m_pNameEdit->text());
  const bool reserved = m_name == HxString(kMarkupTempEntityName);
  if (!m_name.isEmpty() && !reserved) {
    QDialog::accept();
    return;
  }
  m_pNameEdit->clear();
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"),
                  reserved ? QStringLiteral("Please enter another name") : QStringLiteral("Please enter a non-empty name"),
                  QMessageBox::Ok, this);
  box.exec();
}

HxSkUILoadMarkupDlg::HxSkUILoadMarkupDlg(HxSkModelId& markupModel, QWidget* parent)
  : QDialog(parent), m_markupModelId(markupModel)
{
  setFixedWidth(300);
  setWindowTitle(QStringLiteral("Load view"));
  m_pList = new QListWidget(this);
  for (const HxSkEntityId& id : markupModel.openObject()->getEntities()) {
    const HxString name = id.openObject()->getName();
    if (name == HxString(kMarkupTempEntityName))
      continue;
    auto* item = new QListWidgetItem(m_pList);
    item->setData(Qt::DisplayRole, toQString(name));
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(new HxSkEntityId(id))));
  }
  connect(m_pList, SIGNAL(itemClicked(QListWidgetItem*)), this, SLOT(setCurrentMarkupEntity(QListWidgetItem*)));
  auto* column = new QWidget(this);
  auto* buttons = new QVBoxLayout(column);
  auto addButton = [&](const char* text, const char* objectName, const char* slot) {
    auto* button = new QPushButton(QString::fromLatin1(text), column);
    button->setObjectName(QString::fromLatin1(objectName));
    connect(button, SIGNAL(clicked()), this, slot);
    return button;
  };
  buttons->addWidget(addButton("Load", "CommonParamsOkBtn", SLOT(loadMarkupEntity())));
  buttons->addWidget(addButton("Delete", "CommonParamsOkBtn", SLOT(removeMarkupEntity())));
  buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
  buttons->addWidget(addButton("Exit", "CommonParamsCloseBtn", SLOT(close())));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_pList);
  layout->addWidget(column);
  holdContentSize(*this);
}

HxSkUILoadMarkupDlg::~HxSkUILoadMarkupDlg()
{
  for (QListWidgetItem* item : m_pList->findItems(QStringLiteral("*"), Qt::MatchWildcard)) {
    QVariant data = item->data(Qt::UserRole);
    if (data.convert(QMetaType::VoidStar))
      delete static_cast<HxSkEntityId*>(data.value<void*>());
  }
}

HxSkEntityId* HxSkUILoadMarkupDlg::currentId() const
{
  if (!m_pCurrentItem || m_markupModelId.isNull())
    return nullptr;
  QVariant data = m_pCurrentItem->data(Qt::UserRole);
  if (!data.convert(QMetaType::VoidStar))
    return nullptr;
  return static_cast<HxSkEntityId*>(data.value<void*>());
}

void HxSkUILoadMarkupDlg::removeMarkupEntity()
{
  HxSkEntityId* id = currentId();
  if (!id)
    return;
  m_markupModelId.openObject(HxSk::kForWrite)->removeEntity(*id);
  delete id;
  delete m_pCurrentItem;
  m_pCurrentItem = nullptr;
}

void HxSkUILoadMarkupDlg::loadMarkupEntity()
{
  if (!m_pCurrentItem || m_markupModelId.isNull())
    return;
  if (HxSkEntityId* id = currentId())
    m_loadedEntityId = *id;
  close();
}

void HxSkUILoadMarkupDlg::setCurrentMarkupEntity(QListWidgetItem* item)
{
  m_pCurrentItem = item;
}
