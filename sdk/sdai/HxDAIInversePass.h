#pragma once
#include "sdai/HxDAIExport.h"

namespace HxDAI {
class Model;

// Marks, for its lifetime, the model whose inverse attributes this thread is
// setting. Such a pass resets every instance of the model first and then
// enters the ids in ascending number order: an instance of the model that the
// pass has visited already holds, in its inverse SETs, only ids below the one
// being entered, and a new id then goes last without being compared.
class HX_SDAI_EXPORT InversePass
{
public:
  explicit InversePass(const Model& model) noexcept;
  ~InversePass();
  InversePass(const InversePass&) = delete;
  InversePass& operator=(const InversePass&) = delete;

  // The model of this thread's pass, or null outside one.
  static const Model* running() noexcept;

private:
  const Model* m_outer;
};

} // namespace HxDAI
