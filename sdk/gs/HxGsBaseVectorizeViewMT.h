#pragma once

#include "gs/HxGsBaseVectorizer.h"
#include "gs/HxGsViewImpl.h"

// A view that is also its own vectorizer. The framework may ask it for several
// vectorizers: the first is the view itself, further ones are clones made by
// `cloneVectorizer`; the view counts what it handed out until each is given back.
class HxGsBaseVectorizeViewMT : public HxGsViewImpl, public HxGsBaseVectorizer
{
public:
  // How a view regenerates its drawables; 2 vectorizes them afresh for the output.
  enum RegenType
  {
    kNoRegen = 0,
    kForDisplay = 1,
    kForOutput = 2,
    kForExtents = 3
  };

  int numVectorizers() const override { return 1; }
  HxGsBaseVectorizer* getVectorizer(int index) override;
  void releaseVectorizer(HxGsBaseVectorizer* pVectorizer) override;
  int numVectorizersInUse() const { return m_inUse; }

  void setRegenType(RegenType type) { m_regenType = type; }
  RegenType regenType() const { return m_regenType; }

protected:
  // A vectorizer of its own for index > 0; none here.
  virtual HxGsBaseVectorizer* cloneVectorizer(int) { return nullptr; }

private:
  int m_inUse = 0;
  RegenType m_regenType = kForDisplay;
};
