// Slot bodies of the explorers and their panels.
#include "explorer/PanelGuard.h"

#include "common/ErrorText.h"
#include "lumiste/HxSkError.h"

void runPanelSlot(QWidget* widget, const std::function<void()>& body)
{
  ErrorText::guard(widget, [&] {
    try
    {
      body();
    }
    catch (const HxSkError& error)
    {
      if (error.code() != eHxSkNullObjectPtr)
        throw;
    }
  });
}
