/*
 * Copies a view's camera into plain fields with store, and setup passes them on; without a prior
 * store, setup sends the default 1.0 by 1.0 field and projection 0.
 */
#include "view/draggers/HxSkViewportParams.h"

#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsView.h"

void HxSkViewportParams::store(const HxSkSmartPtr<HxSkGsView>& view)
{
  m_position = view->position();
  m_target = view->target();
  m_upVector = view->upVector();
  m_projection = int(view->getProjection());
  m_fieldWidth = view->fieldWidth();
  m_fieldHeight = view->fieldHeight();
}

void HxSkViewportParams::setup(HxSkExtendedView* extendedView) const
{
  extendedView->setupCamera(m_position, m_target, m_upVector, m_fieldWidth, m_fieldHeight, m_projection);
}
