#pragma once

#include <QDataStream>
#include <QMetaType>

// The selection dragger's stored options: level, mode, pick-box size and hover highlight.
class HxSkUISelectionOptions
{
public:
  virtual ~HxSkUISelectionOptions() = default;

  qint8 m_level = 0;
  qint8 m_mode = 5;
  qint16 m_pickBox = 3;
  bool m_hover = false;

  // Registers the meta-type "HxSkUISelectionOptions" and its stream operators once.
  static void registerType();
};

QDataStream& operator<<(QDataStream& out, const HxSkUISelectionOptions& options);
QDataStream& operator>>(QDataStream& in, HxSkUISelectionOptions& options);

Q_DECLARE_METATYPE(HxSkUISelectionOptions)
