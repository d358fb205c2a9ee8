/*
 * Declares a stream that owns its FILE from createObject until its destructor closes it. The
 * position lives in the FILE, not in a member, so code that still uses the same FILE elsewhere
 * moves this stream too.
 */
#pragma once

#include <cstdio>

#include "kit/HxKitExport.h"
#include "kit/HxStreamBuf.h"

// A stream over an open file (made by the system services' createFile).
class HXKIT_EXPORT HxFileStream : public HxStreamBuf {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  ~HxFileStream() override;

  // Takes over an open file; `path` is what fileName reports.
  static HxSmartPtr<HxFileStream> createObject(std::FILE* pFile, const HxString& path, unsigned int accessMode,
                                               int shareMode);

  HxString fileName() override { return m_path; }
  bool isEof() override;
  uint64_t tell() override;
  uint64_t length() override;
  uint64_t seek(int64_t offset, HxSeekType seekType) override;
  void getBytes(void* buffer, uint32_t count) override;
  void putBytes(const void* buffer, uint32_t count) override;
  void truncate() override;

  unsigned int accessMode() const { return m_accessMode; }
  int shareMode() const { return m_shareMode; }

  static HxRxClass* g_pDesc;

protected:
  // Leaves the stream without a file; the reading and writing methods do not test for that, so
  // createObject has to fill it first.
  HxFileStream() = default;

private:
  void requireAccess(unsigned int mode) const;

  std::FILE* m_pFile = nullptr;
  HxString m_path;
  // Bits such as Hx::kFileRead and Hx::kFileWrite, tested by requireAccess; 0 permits neither.
  unsigned int m_accessMode = 0;
  int m_shareMode = 0;
};
