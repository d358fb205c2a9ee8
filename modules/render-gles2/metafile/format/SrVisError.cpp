#include "format/SrVisError.h"

#include "kit/HxError.h"

void hxSrVisFail(uint32_t resultCode) { throw HxError(HxResult(resultCode)); }

void hxSrVisFailIndex() { throw HxError_InvalidIndex(); }

void throwSrVisError(const char* message) {
  // Each 8-bit character widened, as the message travels to callers outside the module.
  HxString description;
  for (const char* p = message ? message : ""; *p; ++p)
    description += HxString(wchar_t(static_cast<unsigned char>(*p)), 1);
  throw HxError(kExtendedError, description);
}
