// The cutting-plane fill dialog.
#include "tools/HxSkUICuttingPlaneParamsDlg.h"

#include "common/DialogSizing.h"
#include "common/HxSkUIColorComboBox.h"
#include "properties/HxSkUIBaseObjectProperties.h"
#include "view/HxSkUIBaseView.h"

#include "lumiste/HxSkGsDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lets the user edit how cut sections are filled, working on a private copy, m_options. The
// constructor seeds that copy and the controls from the active view or the stored options, and the
// slots of the controls then change only the copy. Apply pushes the copy to the view, Ok also
// writes it into the view's own sectioning options, and reject pushes those kept options back over
// anything applied. A fill is one 32-bit value with the alpha in the top byte and the three color
// components below it, so color and alpha are edited by masking.
HxSkColorDef colorOf(unsigned packed)
{
  return HxSkColorDef(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

// cuttingPlaneColor ORs this value into the packed fill, so any bit set in its top byte would end
// up in the alpha.
unsigned rgbOf(const HxSkColorDef& color)
{
  return color.getColor().packed();
}

} // namespace

const QStringList& fillingPatternList()
{
  // The order matters: the style is used directly as the combo box index, and a chosen name is
  // turned back into a style by its position, so "Crosshatch" stands for style 2. Inserting or
  // sorting names shifts the styles behind them.
  static const QStringList names{"Solid",      "Checkerboard", "Crosshatch",  "Diamonds",     "Horizontal bars",
                                 "Slant left", "Slant right",  "Square dots", "Vertical bars"};
  return names;
}

HxSkUICuttingPlaneParamsDlg::HxSkUICuttingPlaneParamsDlg(HxSkUIBaseView* view, QWidget* parent)
    : QDialog(parent), m_pView(view)
{
  // Set before prepareSectioningOptions, which already calls the setters of the working copy.
  m_options.setNeedSaveSettings(false);
  setObjectName(QStringLiteral("CuttingPlanesParamDlg"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Cutting plane options"));
  setMinimumWidth(300);
  HxSkColorDef fillingColor, patternColor;
  bool filled = false, patternEnabled = false;
  quint8 alpha = 0;
  HxSkGsView::CuttingPlaneFillStyle style = HxSkGsView::kCheckerboard;
  // Must run before the groups are built: buildPatternGroup reads the fill flag from m_options,
  // not from its arguments.
  prepareSectioningOptions(fillingColor, filled, alpha, patternColor, patternEnabled, style);

  auto* layout = new QVBoxLayout(this);
  buildFillingGroup(fillingColor, filled, alpha);
  buildPatternGroup(patternColor, patternEnabled, style);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(tr("Ok"));
  auto* close = new QPushButton(tr("Close"));
  auto* apply = new QPushButton(tr("Apply"));
  ok->setObjectName(QStringLiteral("CommonParamsOkBtn"));
  close->setObjectName(QStringLiteral("CommonParamsOkBtn"));
  apply->setObjectName(QStringLiteral("CommonParamsApplyBtn"));
  for (QPushButton* b : {ok, close, apply})
    buttons->addWidget(b);
  connect(ok, &QPushButton::clicked, this, &HxSkUICuttingPlaneParamsDlg::onOkBtn);
  connect(close, &QPushButton::clicked, this, &HxSkUICuttingPlaneParamsDlg::onCancelBtn);
  connect(apply, &QPushButton::clicked, this, &HxSkUICuttingPlaneParamsDlg::onApplyBtn);
  // buildFillingGroup keeps its group only in a local variable, so it is found again by object
  // name. The name here and the one set there must stay the same.
  layout->addWidget(findChild<QGroupBox*>(QStringLiteral("FillingGroup")));
  layout->addWidget(m_pPatternGroup);
  layout->addLayout(buttons);
  holdContentSize(*this);
}

HxSkUICuttingPlaneParamsDlg::~HxSkUICuttingPlaneParamsDlg() = default;

void HxSkUICuttingPlaneParamsDlg::prepareSectioningOptions(HxSkColorDef& fillingColor, bool& filled, quint8& alpha,
                                                           HxSkColorDef& patternColor, bool& patternEnabled,
                                                           HxSkGsView::CuttingPlaneFillStyle& style)
{
  // A view with at least one cutting plane supplies its live state. Without planes the view's
  // stored options are used, and without a view the defaults of m_options itself.
  std::uint32_t fill = 0, pattern = 0;
  auto view = m_pView ? m_pView->getActiveSkViewPtr() : HxSkSmartPtr<HxSkGsView>();
  if (view && view->numCuttingPlanes() > 0) {
    filled = view->getSectionFilling(fill);
    patternEnabled = view->getSectionFillPattern(style, pattern);
  } else {
    const HxSkUISectioningOptions& stored = m_pView ? m_pView->getSectioningOptions() : m_options;
    filled = stored.getFilled();
    fill = stored.getFillingColor();
    patternEnabled = stored.getFillingPatternEnabled();
    style = stored.getFillingPatternStyle();
    pattern = stored.getFillingPatternColor();
  }
  // For example, a fill of 0x80FF0000 splits into alpha 128 and the components 0, 0 and 255,
  // lowest byte first.
  alpha = quint8(fill >> 24);
  fillingColor = colorOf(fill);
  patternColor = colorOf(pattern);
  // The working copy now equals what the controls will show, so an Apply without edits writes back
  // the values just read.
  m_options.setFilled(filled);
  m_options.setFillingColor(fill);
  m_options.setFillingPatternEnabled(patternEnabled);
  m_options.setFillingPatternStyle(style);
  m_options.setFillingPatternColor(pattern);
}

void HxSkUICuttingPlaneParamsDlg::buildFillingGroup(const HxSkColorDef& color, bool filled, quint8 alpha)
{
  auto* group = new QGroupBox(tr("Cutting plane filling"), this);
  group->setObjectName(QStringLiteral("FillingGroup"));
  auto* form = new QFormLayout(group);
  m_pFilling = new QCheckBox;
  // Checked before the signal is connected. Otherwise opening the dialog on a filled view would
  // run fillingEnable, which shows its information message and uses m_pPatternGroup, still null at
  // this point.
  m_pFilling->setChecked(filled);
  connect(m_pFilling, &QCheckBox::stateChanged, this, &HxSkUICuttingPlaneParamsDlg::fillingEnable);
  const HxSkGsDeviceId device = m_pView ? m_pView->deviceId() : HxSkGsDeviceId();
  m_pFillingColor = new HxSkUIColorComboBox(device, color, false, this);
  m_pFillingColor->setObjectName(QStringLiteral("TreeQComboBox"));
  connect(m_pFillingColor, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUICuttingPlaneParamsDlg::cuttingPlaneColor);
  auto* alphaEdit = new QLineEdit(QString::number(alpha));
  alphaEdit->setObjectName(QStringLiteral("TreeQLineEdit"));
  // Keeps typed numbers within one byte: a third digit that would make 300 is not accepted. An
  // empty field is still possible while editing.
  alphaEdit->setValidator(new QIntValidator(0, 255, alphaEdit));
  alphaEdit->setCursorPosition(0);
  alphaEdit->setStyleSheet(QStringLiteral("background-color: white;"));
  // textEdited reports only changes made by the user, not text set from code.
  connect(alphaEdit, &QLineEdit::textEdited, this, &HxSkUICuttingPlaneParamsDlg::alphaEdited);
  form->addRow(tr("Filling enabled"), m_pFilling);
  form->addRow(tr("Filling color"), m_pFillingColor);
  form->addRow(tr("Alpha"), alphaEdit);
}

void HxSkUICuttingPlaneParamsDlg::buildPatternGroup(const HxSkColorDef& color, bool enabled,
                                                    HxSkGsView::CuttingPlaneFillStyle style)
{
  m_pPatternGroup = new QGroupBox(tr("Cutting plane filling pattern"), this);
  // The pattern controls can be used only while the filling is on; fillingEnable keeps this up to
  // date later.
  m_pPatternGroup->setEnabled(m_options.getFilled());
  auto* form = new QFormLayout(m_pPatternGroup);
  m_pPattern = new QCheckBox;
  connect(m_pPattern, &QCheckBox::stateChanged, this, &HxSkUICuttingPlaneParamsDlg::fillingPatternEnable);
  // The slot is already connected here, but it only stores the value that m_options holds already.
  m_pPattern->setChecked(enabled);
  m_pPatternStyle = new QComboBox;
  m_pPatternStyle->setObjectName(QStringLiteral("TreeQComboBox"));
  m_pPatternStyle->addItems(fillingPatternList());
  m_pPatternStyle->setStyleSheet(QStringLiteral("QComboBox{background: white;}"));
  m_pPatternStyle->setCurrentIndex(style);
  // The box may stay narrow; its list opens wide enough for the longest name.
  m_pPatternStyle->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  HxSkUIBaseObjectProperties::setComboBoxDropDownListWidth(m_pPatternStyle, 0);
  // textActivated comes only from a choice by the user, so the setCurrentIndex above does not
  // reach the slot.
  connect(m_pPatternStyle, &QComboBox::textActivated, this, &HxSkUICuttingPlaneParamsDlg::fillingPatternStyleSl);
  const HxSkGsDeviceId device = m_pView ? m_pView->deviceId() : HxSkGsDeviceId();
  m_pPatternColor = new HxSkUIColorComboBox(device, color, false, this);
  m_pPatternColor->setObjectName(QStringLiteral("TreeQComboBox"));
  connect(m_pPatternColor, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUICuttingPlaneParamsDlg::cuttingPlanePatternColor);
  form->addRow(tr("Filling pattern enabled"), m_pPattern);
  form->addRow(tr("Filling pattern style"), m_pPatternStyle);
  form->addRow(tr("Filling pattern color"), m_pPatternColor);
}

void HxSkUICuttingPlaneParamsDlg::fillingEnable(int state)
{
  m_options.setFilled(state == Qt::Checked);
  m_pPatternGroup->setEnabled(m_options.getFilled());
  // The hint appears only when the filling is switched on, not when it is switched off.
  if (state == Qt::Checked)
    showSuppressibleInformation(tr("Cutting plane: Filling"),
                                tr("For working of this feature an option 'Back-face culling' at the 'Options/General' "
                                   "\npage should be switched on. Also, in the presence of incorrect geometry \n(non "
                                   "waterproof objects or incorrectly oriented faces), artifacts may occur."),
                                0, m_pView);
}

void HxSkUICuttingPlaneParamsDlg::cuttingPlaneColor(const HxSkColorDef& color)
{
  // Replaces the three color bytes and keeps the alpha: a fill of 0x800000FF with a new color of
  // 0x00FF00 becomes 0x8000FF00.
  m_options.setFillingColor((m_options.getFillingColor() & 0xFF000000u) | rgbOf(color));
}

void HxSkUICuttingPlaneParamsDlg::alphaEdited()
{
  // The alpha edit is not kept in a member, so the slot takes it from sender(). Called directly
  // rather than through the signal, it finds no edit and changes nothing.
  auto* edit = qobject_cast<QLineEdit*>(sender());
  if (!edit)
    return;
  // An empty field reads as 0, which is alpha 0. The value is unsigned so that shifting it into
  // the top byte stays well defined; "128" becomes 0x80000000.
  const unsigned alpha = edit->text().toUInt() & 0xFF;
  m_options.setFillingColor((m_options.getFillingColor() & 0x00FFFFFFu) | alpha << 24);
}

void HxSkUICuttingPlaneParamsDlg::fillingPatternEnable(int state)
{
  m_options.setFillingPatternEnabled(state == Qt::Checked);
}

void HxSkUICuttingPlaneParamsDlg::fillingPatternStyleSl(const QString& name)
{
  // The lookup finds each name because the combo box was filled from this same list. A text
  // outside the list would give -1, which is not a style.
  m_options.setFillingPatternStyle(HxSkGsView::CuttingPlaneFillStyle(fillingPatternList().indexOf(name)));
}

void HxSkUICuttingPlaneParamsDlg::cuttingPlanePatternColor(const HxSkColorDef& color)
{
  // Unlike the fill color, the whole value is replaced, so a top byte read earlier from the view
  // is not carried over.
  m_options.setFillingPatternColor(rgbOf(color));
}

// Sets what differs from the view's state: the fill on the active view, the pattern on all.
void HxSkUICuttingPlaneParamsDlg::applyToView(bool filled, unsigned fillColor, bool patternEnabled,
                                              HxSkGsView::CuttingPlaneFillStyle style, unsigned patternColor)
{
  // The view pointers are used unchecked here; both callers first make sure that there is a view
  // with an active SDK view.
  auto view = m_pView->getActiveSkViewPtr();
  std::uint32_t color = 0, pattern = 0;
  // The getter fills color as it answers, and || evaluates left to right, so the comparison after
  // it sees the current value. The pattern test below relies on the same order.
  if (view->getSectionFilling(color) != filled || color != fillColor)
    view->setSectionFilling(filled, fillColor);
  HxSkGsView::CuttingPlaneFillStyle current = HxSkGsView::kCheckerboard;
  if (view->getSectionFillPattern(current, pattern) != patternEnabled || current != style || pattern != patternColor)
    m_pView->setCuttingPlaneFillPatternEnabled(patternEnabled, style, patternColor);
}

void HxSkUICuttingPlaneParamsDlg::invalidateDevice()
{
  // Expects m_pView to be set; only the device may be absent.
  if (!m_pView->deviceId().isNull())
    m_pView->deviceId().openObject()->invalidate();
}

void HxSkUICuttingPlaneParamsDlg::onApplyBtn()
{
  // Without an active view there is nothing to try the choice on, and the working copy stays as
  // edited.
  if (!m_pView || m_pView->getActiveSkViewId().isNull())
    return;
  applyToView(m_options.getFilled(), m_options.getFillingColor(), m_options.getFillingPatternEnabled(),
              m_options.getFillingPatternStyle(), m_options.getFillingPatternColor());
  // The shells are looked at only when their sections are to be filled, and before the device is
  // invalidated and the view repainted.
  if (m_options.getFilled())
    m_pView->checkAndFixShellsTopologyForSectionFilling();
  // The kept options are left alone, which is what lets reject undo an Apply.
  invalidateDevice();
  m_pView->update();
}

void HxSkUICuttingPlaneParamsDlg::onOkBtn()
{
  // The choice reaches the view before it is stored. Without an active view both steps are skipped
  // and the dialog just closes.
  onApplyBtn();
  if (m_pView && !m_pView->getActiveSkViewId().isNull()) {
    // Must be a reference: the setters below write into the view's own options, which reject and
    // the next opening of the dialog read.
    HxSkUISectioningOptions& kept = m_pView->getSectioningOptions();
    kept.setFilled(m_options.getFilled());
    kept.setFillingColor(m_options.getFillingColor());
    kept.setFillingPatternEnabled(m_options.getFillingPatternEnabled());
    kept.setFillingPatternStyle(m_options.getFillingPatternStyle());
    kept.setFillingPatternColor(m_options.getFillingPatternColor());
  }
  // accept does not pass through reject, so the values just applied are not rolled back.
  accept();
}

void HxSkUICuttingPlaneParamsDlg::onCancelBtn()
{
  reject();
}

// Close, Escape and the window's close control all end here.
void HxSkUICuttingPlaneParamsDlg::reject()
{
  // Puts back the options last stored by Ok, not the state seen when the dialog opened.
  // applyToView leaves out what already matches, so closing without an Apply may set nothing.
  if (m_pView && !m_pView->getActiveSkViewId().isNull()) {
    const HxSkUISectioningOptions& kept = m_pView->getSectioningOptions();
    applyToView(kept.getFilled(), kept.getFillingColor(), kept.getFillingPatternEnabled(),
                kept.getFillingPatternStyle(), kept.getFillingPatternColor());
    invalidateDevice();
  }
  QDialog::reject();
}
