#pragma once

#include "lumiste/HxSkObject.h"

namespace lumiste { struct TextStyleRecord; }

// A text style: name, font and fixed text height (0 when the text gives its own height).
class HxSkTextStyle : public HxSkObject
{
public:
  HxSkTextStyle(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxString getName() const;
  void setName(const HxString& name);
  HxString getFontName() const;
  void setFontName(const HxString& font);
  double getTextSize() const;
  void setTextSize(double size);

private:
  lumiste::TextStyleRecord& record() const;
};
