#pragma once

#include "lumiste/HxSkObject.h"

namespace lumiste {
struct TextStyleRecord;
}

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
  HxString getBigFontFileName() const;
  void setBigFontFileName(const HxString& font);
  // HxSkTextData::AlignmentMode; a mode past 14 raises HxSkError(eHxSkInvalidInput).
  int getAlignmentMode() const;
  void setAlignmentMode(int mode);
  // How text of the style is drawn.
  enum Flag
  {
    kBackwards,
    kShapeStatus,
    kUpsideDown,
    kVertical,
    kUnderlined,
    kOverlined,
    kStriked
  };
  bool getFlag(Flag flag) const;
  void setFlag(Flag flag, bool on);
  // The font description: typeface, bold, italic, charset and pitch-and-family.
  void getFont(HxString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
  void setFont(const HxString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  // Radians; a value that is not finite raises HxSkError(eHxSkInvalidInput).
  double getObliquingAngle() const;
  void setObliquingAngle(double angle);
  // A factor that is not finite or not positive raises HxSkError(eHxSkInvalidInput).
  double getWidthFactor() const;
  void setWidthFactor(double factor);

private:
  lumiste::TextStyleRecord& record() const;
  lumiste::UserDataList* userDataList() const override;
};
