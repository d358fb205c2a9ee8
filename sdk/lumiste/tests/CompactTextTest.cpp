#include "lumiste/store/CompactText.h"
#include "lumiste/store/LsfReader.h"
#include "lumiste/store/LsfWriter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumiste;

namespace {
// Texts a byte a character and texts that must stay wide, with the edges between them.
const std::wstring kTexts[] = {
    L"",
    L"PLAAT",
    L"Caf\u00e9 \u00ff\u00a0end",                         // the top of the byte range
    L"\u0001starts with the mark",                        // would read back as wide
    L"\u0416\u0438\u043b\u043e\u0439 \u0434\u043e\u043c", // beyond a byte
    L"Tree \U0001F332 house",                             // beyond 16 bits
    L"A\u0100",                                           // one character just past a byte
    std::wstring(L"before\0after", 12),                   // a zero inside the text
    L"fifteen bytes!!",                                   // the most kept in place
    L"sixteen bytes!!!",                                  // the fewest kept apart
    L"\u0100\u0101\u0102\u0103",                          // wide, apart: the mark and 16 bytes
};
} // namespace

// Every text reads back exactly as given, compares equal to itself only, and an entity named
// with it is found by that name.
TEST(CompactText, TextsReadBackAsGiven)
{
  SceneStore store = SceneStore::withDefaults();
  const Handle model = store.addModel(L"Model");
  for (const std::wstring& text : kTexts) {
    const CompactText kept(text);
    EXPECT_EQ(kept.wide(), text);
    EXPECT_EQ(std::wstring(kept), text);
    EXPECT_EQ(kept.empty(), text.empty());
    for (const std::wstring& other : kTexts)
      EXPECT_EQ(kept == other, other == text) << std::string(text.begin(), text.end());
    if (!text.empty()) {
      const Handle entity = store.addEntity(model, text);
      EXPECT_EQ(store.entities.findByName(text), entity);
    }
  }
}

// Entity names of every kind survive a save and a load, and save again to the same bytes.
TEST(CompactText, EntityNamesSurviveASaveAndALoad)
{
  SceneStore store = SceneStore::withDefaults();
  const Handle model = store.addModel(L"Model");
  std::vector<Handle> entities;
  for (const std::wstring& text : kTexts)
    entities.push_back(store.addEntity(model, text));
  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(store);
  const SceneStore copy = LsfReader::fromBytes(bytes.data(), bytes.size());
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const EntityRecord* entity = copy.entities.find(entities[i]);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->name.wide(), kTexts[i]);
  }
  EXPECT_EQ(LsfWriter::toBytes(copy), bytes);
}

// Copies and moves of every text, each onto a text kept in place and onto one kept apart, read
// back as the source did; a moved-from text is empty, a text assigned to itself unchanged.
TEST(CompactText, CopiesAndMovesReadBackAsTheSource)
{
  for (const std::wstring& text : kTexts)
    for (const wchar_t* before : {L"short", L"a text longer than the place it has"}) {
      const CompactText source(text);
      CompactText copy(before);
      copy = source;
      EXPECT_EQ(copy.wide(), text);
      EXPECT_TRUE(copy == source);
      CompactText moved(before);
      CompactText from(source);
      moved = std::move(from);
      EXPECT_EQ(moved.wide(), text);
      EXPECT_TRUE(from.empty());
      CompactText constructed(std::move(moved));
      EXPECT_EQ(constructed.wide(), text);
      const CompactText& same = constructed;
      constructed = same;
      EXPECT_EQ(constructed.wide(), text);
    }
}
