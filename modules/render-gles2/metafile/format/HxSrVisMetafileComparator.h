#pragma once
// Decides whether two containers hold the same metafile: the same arrays and the same
// records field by field, with tolerances for floating-point values.

#include "format/HxSrVisMetafileParser.h"

class HxSrVisFlatMetafileContainer;

class HxSrVisMetafileComparator {
 public:
  using CompArrayFunc = bool (*)(const void* a, const void* b, uint32_t count, uint32_t dataSize);
  static const CompArrayFunc s_pCompArrayFunc[7];

  bool compare(const HxSrVisFlatMetafileContainer& a, const HxSrVisFlatMetafileContainer& b,
               HxSrVisMetafileParser::Scheme scheme);

 private:
  bool compareArrays(const HxSrVisFlatMetafileContainer& a,
                     const HxSrVisFlatMetafileContainer& b) const;
  bool compareRecords();

  HxSrVisMetafileParser m_parserA;
  HxSrVisMetafileParser m_parserB;
};
