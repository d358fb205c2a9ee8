#pragma once
#include <string>
#include <vector>

#include "sdai/HxSpfFilerBase.h"
#include "sdai/HxSpfHeader.h"

namespace HxDAI {

class Model;

// Writes a model as an ISO 10303-21 file: the header, then one record
// "#N=NAME(...);" per instance in number order.
class HxSpfWriter : public HxSpfFilerBase {
public:
  // The whole exchange structure as text. A record whose instance cannot be
  // written is left out and reported. Needs read access (DaiException 190).
  std::string write(const Model& model, const HxSpfHeader& header);
  bool writeFile(const Model& model, const HxSpfHeader& header, const std::string& path);

  const std::vector<HxSpfDiagnostic>& errors() const noexcept { return m_errors; }

private:
  std::vector<HxSpfDiagnostic> m_errors;
};

}  // namespace HxDAI
