#pragma once

#include "kit/HxError.h"

// A file that the system services could not open or create; the code tells a missing
// file (kFileNotFound) from one that may not be reached (kFileAccessError).
class HXKIT_EXPORT HxError_FileException : public HxError
{
public:
  HxError_FileException(HxResult code, const HxString& fileName, const HxString& description);
  ~HxError_FileException() override;

  const HxString& fileName() const noexcept { return m_fileName; }

private:
  HxString m_fileName;
};
