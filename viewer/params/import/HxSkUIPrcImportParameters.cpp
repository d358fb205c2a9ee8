/*
 * Builds the PRC import dialog and moves its options between the stored settings, the widgets and
 * the parameter object. The check boxes are tied to bits of one stored flag word, while the facet
 * resolution and the rectangle fields go under keys of their own. The constructor registers the
 * boxes, loads the settings and only then lays the widgets out; applyParams takes the reverse
 * path. The append dialog lets all of this run first and then adjusts the finished widgets.
 */
#include "params/import/HxSkUIPrcImportParameters.h"

#include "params/import/DcRectFields.h"
#include "params/import/ImportSettings.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const ImportSettings kPrc("prc");
// The don't-show box owns bit 2, which the bits registered in the constructor leave free. The word
// 37 (binary 100101) thus means object naming, don't show and B-rep as B-rep.
constexpr int kDontShowBit = 2;
} // namespace

HxSkUIPrcImportParameters::HxSkUIPrcImportParameters(HxSkPrcImportParams& params, bool append,
                                                     QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(&params), m_facet(std::make_unique<FacetResRow>(this))
{
  using P = HxSkPrcImportParams;
  // Comes before setValueFromRegister, whose last step loads the rectangle from the settings.
  DcRect::registerType();
  auto* objectNaming = new QCheckBox(tr("Object naming"), this);
  auto* storeSource = new QCheckBox(tr("Store source"), this);
  m_clearEmpty = new QCheckBox(tr("Clear empty objects"), this);
  auto* rearrange = new QCheckBox(tr("Rearrange objects"), this);
  // The bit numbers are the layout of the stored word. Renumbering them would make words already
  // stored switch on other options.
  m_flags.add(0, objectNaming, &P::getObjectNaming, &P::setObjectNaming);
  m_flags.add(1, storeSource, &P::getStoreSourceObjects, &P::setStoreSourceObjects);
  m_flags.add(3, m_clearEmpty, &P::getClearEmptyObjects, &P::setClearEmptyObjects);
  m_flags.add(4, rearrange, &P::getRearrangeObjects, &P::setRearrangeObjects);
  m_flags.add(5, m_facet->brepAsBrep, &P::getImportBrepAsBrep, &P::setImportBrepAsBrep);
  connect(m_facet->brepAsBrep, &QCheckBox::stateChanged, this, &HxSkUIPrcImportParameters::brepAsBrepChanged);
  m_rect = new DcRectFields(this);
  // Uses the registered flags, the facet row and m_rect, so it has to follow all three.
  setValueFromRegister();

  m_mainColumn = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(objectNaming), static_cast<QWidget*>(storeSource),
                     static_cast<QWidget*>(m_clearEmpty), static_cast<QWidget*>(rearrange)})
    m_mainColumn->addWidget(w);
  m_mainColumn->addLayout(m_facet->row());
  m_mainColumn->addWidget(m_rect);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_mainColumn);
  addCommonControls(layout, true, append, false);
  setWindowTitle(tr("Prc import parameters"));
  finishConstruction();
}

void HxSkUIPrcImportParameters::setValueFromRegister()
{
  const HxSkPrcImportParams defaults;
  // Only the low eight bits are kept: a stored 293 (0x125) is read as 37 (0x25).
  m_flag = kPrc.value("flag", m_flags.defaultWord()).toUInt() & 0xFF;
  m_flags.load(*m_params, m_flag);
  // stateChanged fires only when a box really changes, so a loaded state equal to the present one
  // would not reach brepAsBrepChanged. This call sets the enabling in that case too.
  m_facet->enableFacet(m_facet->brepAsBrep->checkState());
  m_dontShow->setChecked((m_flag >> kDontShowBit) & 1u);
  // The fallback comes from freshly made parameters, not from m_params, so a missing key brings
  // back the default whatever was applied before.
  const double facet = kPrc.value("brepfacetres", defaults.getBrepFacetRes()).toDouble();
  if (FacetResRow::differs(m_params->getBrepFacetRes(), facet))
    m_params->setBrepFacetRes(facet);
  m_facet->show(facet);
  m_rect->load(*m_params, kPrc, "dcrect");
}

void HxSkUIPrcImportParameters::applyParams()
{
  // An edit that differs() does not count as a change leaves both the parameter and the stored key
  // as they were.
  if (FacetResRow::differs(m_params->getBrepFacetRes(), m_facet->value())) {
    m_params->setBrepFacetRes(m_facet->value());
    kPrc.setValue("brepfacetres", m_params->getBrepFacetRes());
  }
  // Both calls work on the same m_flag. The |= form matters: with a short-circuiting || the
  // don't-show bit would be skipped whenever a box had changed.
  bool changed = m_flags.apply(*m_params, m_flag);
  changed |= followBit(m_flag, kDontShowBit, getDontShowCheckState());
  if (changed)
    kPrc.setValue("flag", m_flag);
  m_rect->apply(*m_params, kPrc, "dcrect");
  setTransform(m_params);
}

// The base constructor has finished by the time this body runs, so the title is replaced and the
// transform rows are added to a column already in place.
HxSkUIPrcAppendParameters::HxSkUIPrcAppendParameters(HxSkPrcImportParams& params, bool fullLayout,
                                                     QWidget* parent)
  : HxSkUIPrcImportParameters(params, true, parent)
{
  setWindowTitle(tr("Prc appending parameters"));
  addTransform(m_mainColumn, m_params);
  // Hidden but still registered, so its loaded state goes on being applied through bit 3.
  m_clearEmpty->hide();
  // The short form only hides the rectangle fields; they are still loaded and applied with the
  // rest.
  if (!fullLayout) {
    m_rect->hide();
    m_line->hide();
  }
}
