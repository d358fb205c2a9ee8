#pragma once

#include <QString>

// The BCF settings: the author of topics and the snapshots made with them.
class HxSkUIBcfParametersData
{
public:
  HxSkUIBcfParametersData();

  static const HxSkUIBcfParametersData kDefault;

  // Reads the four keys, each absent one giving the default.
  void loadFromRegister();
  void writeInRegister() const;

  QString m_author;
  bool m_bCreateSnapshot;
  int m_snapshotWidth;
  int m_snapshotHeight;
};
