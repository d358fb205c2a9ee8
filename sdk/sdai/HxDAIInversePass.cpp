#include "sdai/HxDAIInversePass.h"

namespace HxDAI {
namespace {
// Initial-exec: the library is loaded with the program, and the pass reads it
// once per reference.
thread_local const Model* t_passModel __attribute__((tls_model("initial-exec"))) = nullptr;
} // namespace

InversePass::InversePass(const Model& model) noexcept : m_outer(t_passModel)
{
  t_passModel = &model;
}

InversePass::~InversePass()
{
  t_passModel = m_outer;
}

const Model* InversePass::running() noexcept
{
  return t_passModel;
}

} // namespace HxDAI
