#include "params/import/HxSkUIMCADImportParameters.h"

#include "params/import/DcRectFields.h"
#include "params/import/FlagOptions.h"
#include "params/import/ImportSettings.h"
#include "params/import/PxmSwitches.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
const ImportSettings kDtk("dtk");
const ImportSettings kPrc("prc");
constexpr int kDontShowBit = 2;
constexpr int kBrepBit = 5;
constexpr int kPxmCacheBit = 6;
} // namespace

HxSkUIMCADImportParameters::HxSkUIMCADImportParameters(HxSkMCADImportParams& params, bool pxm, bool append,
                                                       QWidget* parent)
    : HxSkUIImportParameters(parent), m_params(&params), m_facet(std::make_unique<FacetResRow>(this))
{
  DcRect::registerType();
  m_pxm = pxm;
  m_rect = new DcRectFields(this);
  if (pxm) {
    m_pxmCache = new QCheckBox(tr("PXM: cache properties"), this);
    m_pxmCache->setToolTip(tr("Reads each object's own properties from the file into the model tree while "
                              "importing, so that the palette shows them; this takes markedly more memory and time"));
    connect(m_pxmCache, &QCheckBox::stateChanged, this, &HxSkUIImportParameters::enablePxmCacheProperties);
  }
  connect(m_facet->brepAsBrep, &QCheckBox::stateChanged, this, &HxSkUIMCADImportParameters::brepAsBrepChanged);
  setValueFromRegister();
  QHBoxLayout* row = m_facet->row();
  if (m_pxmCache)
    row->addWidget(m_pxmCache);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(m_rect);
  addCommonControls(layout, true, append, false);
  setWindowTitle(tr("Import parameters"));
  finishConstruction();
}

void HxSkUIMCADImportParameters::setValueFromRegister()
{
  const HxSkMCADImportParams defaults;
  m_flag = kDtk.value("flag", defaults.getImportBrepAsBrep() ? 1u << kBrepBit : 0u).toUInt() & 0xFF;
  const bool brep = (m_flag >> kBrepBit) & 1u;
  if (m_params->getImportBrepAsBrep() != brep)
    m_params->setImportBrepAsBrep(brep);
  m_facet->brepAsBrep->setChecked(brep);
  m_facet->enableFacet(brep ? Qt::Checked : Qt::Unchecked);
  loadPxmSwitches(*m_params, m_pxm, (m_flag >> kPxmCacheBit) & 1u, m_pxmCache);
  m_dontShow->setChecked((m_flag >> kDontShowBit) & 1u);
  const double facet = kDtk.value("brepfacetres", defaults.getBrepFacetRes()).toDouble();
  if (FacetResRow::differs(m_params->getBrepFacetRes(), facet))
    m_params->setBrepFacetRes(facet);
  m_facet->show(facet);
  m_rect->load(*m_params, kPrc, "dcrect");
}

void HxSkUIMCADImportParameters::applyParams()
{
  HxSkMCADImportParams& p = *m_params;
  if (FacetResRow::differs(p.getBrepFacetRes(), m_facet->value())) {
    p.setBrepFacetRes(m_facet->value());
    kDtk.setValue("brepfacetres", p.getBrepFacetRes());
  }
  bool changed = false;
  if (p.getImportBrepAsBrep() != m_facet->brepAsBrep->isChecked()) {
    p.setImportBrepAsBrep(m_facet->brepAsBrep->isChecked());
    changed |= followBit(m_flag, kBrepBit, p.getImportBrepAsBrep());
  }
  changed |= followBit(m_flag, kDontShowBit, getDontShowCheckState());
  m_rect->apply(p, kPrc, "dcrect");
  p.setNeedPXMTree(m_pxm);
  if (m_pxm && applyPxmCollect(p, m_pxmCache))
    changed |= followBit(m_flag, kPxmCacheBit, m_pxmCache->isChecked());
  if (!m_pxm)
    p.setNeedCollectPropertiesInPXM(false);
  if (changed)
    kDtk.setValue("flag", m_flag);
  setTransform(m_params);
}
