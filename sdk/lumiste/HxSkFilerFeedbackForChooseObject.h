#pragma once

#include "kit/HxString.h"
#include "kit/HxVector.h"

// One item that an importer offers to import: a name whose levels are separated by
// backslashes, and whether it is chosen (preset by the importer, changed by the user).
struct HxSkFilerFeedbackItemForChoose
{
  HxSkFilerFeedbackItemForChoose() = default;
  HxSkFilerFeedbackItemForChoose(const HxString& name, bool chosen) : m_name(name), m_bChosen(chosen) {}

  HxString m_name;
  bool m_bChosen = false;
};

typedef HxVector<HxSkFilerFeedbackItemForChoose> HxSkFilerFeedbackItemForChooseArray;

// An importer's request to choose among items (views, layouts, objects). The callback that
// receives it changes the item array in place; emptying the array imports none of them.
class HxSkFilerFeedbackForChooseObject
{
public:
  explicit HxSkFilerFeedbackForChooseObject(const HxString& caption = HxString()) : m_caption(caption) {}

  HxString getCaption() const { return m_caption; }
  HxSkFilerFeedbackItemForChooseArray* getFilerFeedbackItemForChooseArrayPtr() { return &m_items; }
  const HxSkFilerFeedbackItemForChooseArray& getFilerFeedbackItemForChooseArray() const { return m_items; }

private:
  HxString m_caption;
  HxSkFilerFeedbackItemForChooseArray m_items;
};

// The callback an application registers on import parameters to answer such requests. It
// may be called on the thread that runs the import and must return only when answered.
typedef void (*HxSkFeedbackForChooseCallback)(HxSkFilerFeedbackForChooseObject& request);
