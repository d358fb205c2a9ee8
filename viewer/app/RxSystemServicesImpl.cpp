/*
 * Forwards each service call, arguments unchanged, to the object that hxrxSystemServices()
 * returns, and hands its result straight back.
 */
#include "app/RxSystemServicesImpl.h"

// The target is fetched anew on each call, here and in the methods below, so this class holds no
// state and no pointer that could become stale.
HxStreamBufPtr RxSystemServicesImpl::createFile(const HxString& path, unsigned int accessMode,
                                                int shareMode, int creationDisposition)
{
  return hxrxSystemServices()->createFile(path, accessMode, shareMode, creationDisposition);
}

bool RxSystemServicesImpl::accessFile(const HxString& path, unsigned int accessMode)
{
  return hxrxSystemServices()->accessFile(path, accessMode);
}

int64_t RxSystemServicesImpl::fileSize(const HxString& path)
{
  return hxrxSystemServices()->fileSize(path);
}

int64_t RxSystemServicesImpl::fileModificationTime(const HxString& path)
{
  return hxrxSystemServices()->fileModificationTime(path);
}

HxString RxSystemServicesImpl::environmentVariable(const HxString& name)
{
  return hxrxSystemServices()->environmentVariable(name);
}

HxCodePageId RxSystemServicesImpl::systemCodePage() const
{
  return hxrxSystemServices()->systemCodePage();
}
