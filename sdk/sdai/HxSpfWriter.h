#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sdai/HxSpfFilerBase.h"
#include "sdai/HxSpfHeader.h"

namespace HxDAI {

class Model;

// Writes a model as an ISO 10303-21 file: the header, then one record
// "#N=NAME(...);" per instance in number order.
class HxSpfWriter : public HxSpfFilerBase
{
public:
  // The whole exchange structure as text. A record whose instance cannot be
  // written is left out and reported. Needs read access (DaiException 190).
  std::string write(const Model& model, const HxSpfHeader& header);
  // Streams the records to the file through a buffer of a few pages, so that
  // the text of a large model is never held whole.
  bool writeFile(const Model& model, const HxSpfHeader& header, const std::string& path);

  const std::vector<HxSpfDiagnostic>& errors() const noexcept { return m_errors; }

  // How many threads write the records: 0 (the default) lets the writer take
  // the machine's cores. The text is the same whatever the count.
  void setThreadCount(unsigned count) noexcept { m_threadCount = count; }

private:
  // Takes each full buffer of text in turn; false stops the writing.
  using Sink = std::function<bool(const std::string& text)>;
  // The exchange structure, handed to sink a buffer at a time; false when
  // the sink stopped it.
  bool writeTo(const Model& model, const HxSpfHeader& header, const Sink& sink);

  std::vector<HxSpfDiagnostic> m_errors;
  unsigned m_threadCount = 0;
};

} // namespace HxDAI
