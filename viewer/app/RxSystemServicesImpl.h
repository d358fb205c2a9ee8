#pragma once

#include "kit/HxSystemServices.h"

// The program's system services, handed to the drawing-database kit at start-up. Files,
// environment and code page are those of the kit's POSIX services.
class RxSystemServicesImpl : public HxRxSystemServices
{
public:
  HxStreamBufPtr createFile(const HxString& path, unsigned int accessMode, int shareMode,
                            int creationDisposition) override;
  bool accessFile(const HxString& path, unsigned int accessMode) override;
  int64_t fileSize(const HxString& path) override;
  int64_t fileModificationTime(const HxString& path) override;
  HxString environmentVariable(const HxString& name) override;
  HxCodePageId systemCodePage() const override;
};
