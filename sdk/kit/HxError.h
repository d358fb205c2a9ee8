#pragma once

#include <exception>
#include <memory>
#include <string>

#include "kit/HxKitExport.h"
#include "kit/HxResult.h"
#include "kit/HxString.h"

class HxErrorContext;
class HxRxClass;

// The kit's exception: a result code and a description text. Copies share the
// description. Thrown by value everywhere in the kit and in modules.
class HXKIT_EXPORT HxError : public std::exception {
public:
  // The code's own message is the description.
  explicit HxError(HxResult code);
  // An error with its own text; its code is kExtendedError.
  explicit HxError(const HxString& description);
  HxError(HxResult code, const HxString& description);
  // An error that takes its code and description from the context and keeps a reference
  // to it; a null context gives the plain error of kExtendedError.
  explicit HxError(const HxErrorContext* context);
  ~HxError() override;

  HxResult code() const noexcept;
  HxString description() const;
  // The context the error was made from, or null.
  const HxErrorContext* context() const noexcept;
  // The description in UTF-8.
  const char* what() const noexcept override;

private:
  struct Context;
  std::shared_ptr<const Context> m_context;
};

// An object was asked for as a class it does not belong to.
class HXKIT_EXPORT HxError_NotThatKindOfClass : public HxError {
public:
  HxError_NotThatKindOfClass(const HxRxClass* objectClass, const HxRxClass* askedClass);
  ~HxError_NotThatKindOfClass() override;

  const HxRxClass* objectClass() const noexcept { return m_objectClass; }
  const HxRxClass* askedClass() const noexcept { return m_askedClass; }

private:
  const HxRxClass* m_objectClass;
  const HxRxClass* m_askedClass;
};

// A position outside a container or a string.
class HXKIT_EXPORT HxError_InvalidIndex : public HxError {
public:
  HxError_InvalidIndex();
  ~HxError_InvalidIndex() override;
};
