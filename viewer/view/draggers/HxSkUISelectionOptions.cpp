/*
 * Makes the options storable in a QVariant by registering the type and its stream operators with
 * Qt; both operators must keep the same field order.
 */
#include "view/draggers/HxSkUISelectionOptions.h"

void HxSkUISelectionOptions::registerType()
{
  // The static initialiser runs on the first call only.
  static const bool registered = [] {
    qRegisterMetaType<HxSkUISelectionOptions>("HxSkUISelectionOptions");
    qRegisterMetaTypeStreamOperators<HxSkUISelectionOptions>("HxSkUISelectionOptions");
    return true;
  }();
  (void)registered;
}

QDataStream& operator<<(QDataStream& out, const HxSkUISelectionOptions& options)
{
  return out << options.m_level << options.m_mode << options.m_pickBox << options.m_hover;
}

QDataStream& operator>>(QDataStream& in, HxSkUISelectionOptions& options)
{
  return in >> options.m_level >> options.m_mode >> options.m_pickBox >> options.m_hover;
}
