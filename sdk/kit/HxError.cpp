/*
 * Holds an error's data in one immutable block that all copies of the exception share, so copying
 * while throwing only counts a reference. The constructors lead to the one that takes a code and a
 * text, which also stores the text in UTF-8. That lets what() return a pointer without converting
 * or allocating; it stays valid while some copy of the error lives.
 */
#include "kit/HxError.h"
#include "kit/HxErrorFileException.h"

#include "kit/HxErrorContext.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

struct HxError::Context
{
  HxResult code;
  HxString description;
  std::string utf8;
  HxSmartPtr<HxErrorContext> origin;
};

namespace {

HxString className(const HxRxClass* pClass)
{
  return pClass ? pClass->name() : HxString(L"(none)");
}

HxString castText(const HxRxClass* objectClass, const HxRxClass* askedClass)
{
  return HxString(L"Object of class ") + className(objectClass) + L" cannot be cast to " + className(askedClass);
}

} // namespace

HxError::HxError(HxResult code) : HxError(code, HxString(hxResultMessage(code)))
{}

HxError::HxError(const HxString& description) : HxError(kExtendedError, description)
{}

HxError::HxError(HxResult code, const HxString& description)
    : m_context(std::make_shared<Context>(Context{code, description, description.toStdString(), nullptr}))
{}

// The delegated constructor first builds a plain error, which is all a null context gets;
// otherwise that block is replaced below by one holding the context's own text.
HxError::HxError(const HxErrorContext* context) : HxError(context ? context->code() : kExtendedError)
{
  if (!context)
    return;
  // The description is read once; the context itself stays reachable for the catcher.
  const HxString description = context->description();
  m_context = std::make_shared<Context>(
      Context{context->code(), description, description.toStdString(), const_cast<HxErrorContext*>(context)});
}

HxError::~HxError() = default;

// The block can be read without a null check: every constructor fills it, and the declared
// destructor leaves the class copied, never moved from.
const HxErrorContext* HxError::context() const noexcept
{
  return m_context->origin.get();
}

HxErrorContext::~HxErrorContext() = default;

HxResult HxError::code() const noexcept
{
  return m_context->code;
}

HxString HxError::description() const
{
  return m_context->description;
}

const char* HxError::what() const noexcept
{
  return m_context->utf8.c_str();
}

HxError_NotThatKindOfClass::HxError_NotThatKindOfClass(const HxRxClass* objectClass, const HxRxClass* askedClass)
    : HxError(kNotThatKindOfClass, castText(objectClass, askedClass)),
      m_objectClass(objectClass),
      m_askedClass(askedClass)
{}

HxError_NotThatKindOfClass::~HxError_NotThatKindOfClass() = default;

HxError_InvalidIndex::HxError_InvalidIndex() : HxError(kInvalidIndex)
{}

HxError_InvalidIndex::~HxError_InvalidIndex() = default;

// The file name is kept beside the description and not added to it, so what() shows the name only
// if the caller's text does.
HxError_FileException::HxError_FileException(HxResult code, const HxString& fileName, const HxString& description)
    : HxError(code, description), m_fileName(fileName)
{}

HxError_FileException::~HxError_FileException() = default;
