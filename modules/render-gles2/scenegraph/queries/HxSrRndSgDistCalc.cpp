// Distance calculators.
#include "queries/HxSrRndSgDistCalc.h"

namespace {
class HxSrRndSgDistCalcStub final : public HxSrRndSgDistCalc {
 public:
  HxSrRndSgDistCalcStub() { addRef(); }
  HxSrRndSgDistCalc* clone() const override {
    addRef();
    return const_cast<HxSrRndSgDistCalcStub*>(this);
  }
  void transform(const HxGeMatrix3d&) override {}
  double distance(const HxGePoint3d&) const override { return 0.0; }
};

template <class T>
T* withRef(T* p) {
  p->addRef();
  return p;
}
}  // namespace

HxSrRndSgDistCalc* HxSrRndSgDistCalc::distCalcStub() {
  static HxSrRndSgDistCalcStub* stub = new HxSrRndSgDistCalcStub();
  return stub;
}

HxSrRndSgDistCalc* HxSrRndSgDistCalc::transformedClone(const HxGeMatrix3d& m) const {
  HxSrRndSgDistCalc* copy = clone();
  try {
    copy->transform(m);
  } catch (...) {
    copy->release();
    throw;
  }
  return copy;
}

void HxSrRndSgPlanarDistCalc::setup(const HxGePoint3d& point, const HxGeVector3d& normal) {
  m_plane.origin = point;
  m_plane.normal = normal;
  m_plane.d = -normal.dotProduct(point.asVector());
  m_scale = 1.0;
}

HxSrRndSgDistCalc* HxSrRndSgPlanarDistCalc::clone() const {
  auto* copy = new HxSrRndSgPlanarDistCalc();
  copy->m_plane = m_plane;
  copy->m_scale = m_scale;
  return withRef(copy);
}

void HxSrRndSgPlanarDistCalc::transform(const HxGeMatrix3d& m) {
  // The mapped plane has a unit normal; the weight of the given normal's length moves
  // into the scale, so distances stay in the units of the space the plane now lives in.
  m_scale *= m_plane.normal.length();
  m_plane.transformBy(m);
}

HxSrRndSgDistCalc* HxSrRndSgSphericalDistCalc::clone() const {
  return withRef(new HxSrRndSgSphericalDistCalc(m_centre));
}
