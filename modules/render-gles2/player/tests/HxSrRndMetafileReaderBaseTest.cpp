// The reader interface's own behaviour: what it keeps for a reader that draws nothing.

#include "HxSrRndMetafileReaderBase.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A reader that keeps its state and nothing more.
class StateOnlyReader : public HxSrRndMetafileReaderBase
{
public:
  // Both overloads hand out the one public member, so a test can look directly at what the base
  // class stored.
  HxSrRndMetafileReaderState& metafileReaderState() override { return state; }
  const HxSrRndMetafileReaderState& metafileReaderState() const override { return state; }
  HxSrRndMetafileReaderState state;
};

TEST(MetafileReaderBase, FadingAmountsAreKeptOnlyWhileFadingIsOn)
{
  StateOnlyReader reader;
  const struct
  {
    const char* what;
    bool enable;
    std::uint8_t amount;
    bool changed;
    std::uint8_t kept;
  } steps[] = {
      {"a new amount", true, 100, true, 100},
      {"the same amount again", true, 100, false, 100},
      {"fading off keeps the amount", false, 50, false, 100},
      {"back on at another amount", true, 128, true, 128},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(reader.setFadingAmount(s.enable, s.amount), s.changed) << s.what;
    EXPECT_EQ(reader.state.fadingAmount, s.kept) << s.what;
    // The flag follows `enable` in every step, also where the call reports no change.
    EXPECT_EQ(bool(reader.state.flags & HxSrRndMetafileReaderBase::kStateFading), s.enable) << s.what;
  }
}

TEST(MetafileReaderBase, SelectionStylesFillTheirSlots)
{
  using State = HxSrRndMetafileReaderBase::HxSrRndMetafileReaderState;
  StateOnlyReader reader;
  HxSrRndMetafileReaderBase::HighlightingStyle style;
  const HxSrRndMetafileReaderBase::HighlightingStyle* const fallback = &State::g_defaultHltStyle;
  // Styles are compared by address: the slots hold the caller's pointer, not a copy, so a style
  // must outlive its use by the reader.
  EXPECT_EQ(reader.state.styles[0], fallback) << "the default style at first";
  reader.setSelectionStyle(&style, false);
  EXPECT_EQ(reader.state.styles[0], &style);
  reader.setSelectionStyle(&style, true);
  EXPECT_EQ(reader.state.styles[1], &style) << "a delayed style waits in slot 1";
  reader.setSelectionStyle(nullptr, false);
  EXPECT_EQ(reader.state.styles[0], fallback) << "none in force is the default style";
  reader.setSelectionStyle(nullptr, true);
  EXPECT_EQ(reader.state.styles[1], nullptr) << "none delayed stays none";
}

TEST(MetafileReaderBase, AReaderThatDrawsNothingHasNoStackNoSettingsAndPassesStreamItemsOver)
{
  StateOnlyReader reader;
  EXPECT_EQ(reader.renderStateManager(), nullptr);
  EXPECT_EQ(reader.renderConfig(), nullptr);
  // Taken before the calls, so the test does not depend on which flags a new reader starts with.
  const std::uint16_t flags = reader.state.flags;
  reader.playMetafileExploded();
  reader.playMetafileHighlight();
  reader.playMetafileDrawOrder(2);
  EXPECT_EQ(reader.state.flags, flags);
  // The 2 passed above is not kept: the mode is still 0.
  EXPECT_EQ(reader.state.drawOrderMode, 0);
}

} // namespace
