#include "format/SrVisError.h"

#include "kit/HxAnsiString.h"
#include "kit/HxError.h"
#include "kit/HxErrorContext.h"
#include "kit/HxRxObjectImpl.h"

// The text of one failure, kept as it was given; catchers read it widened.
class SrVisError::SrVisErrorCtx : public HxErrorContext {
 public:
  explicit SrVisErrorCtx(const char* message) : m_message(message ? message : "") {}

  HxString description() const override {
    // Each 8-bit character widened, as the message travels to callers outside the module.
    HxString text;
    for (const char* p = m_message.c_str(); *p; ++p) text += HxString(wchar_t(static_cast<unsigned char>(*p)), 1);
    return text;
  }
  HxResult code() const override { return kExtendedError; }

 private:
  HxAnsiString m_message;
};

void hxSrVisFail(uint32_t resultCode) { throw HxError(HxResult(resultCode)); }

void hxSrVisFailIndex() { throw HxError_InvalidIndex(); }

void SrVisError::fail(const char* message) {
  HxSmartPtr<HxErrorContext> context = HxRxObjectImpl<SrVisErrorCtx, HxErrorContext>::createObject(message);
  throw HxError(context.get());  // the error keeps its own reference
}

void throwSrVisError(const char* message) { SrVisError::fail(message); }
