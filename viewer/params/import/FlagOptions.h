#pragma once

#include <QCheckBox>
#include <vector>

// The check boxes of an import dialog that live as bits of the format's flag word and
// as switches of its parameter object. Reading pushes each bit into the object (only
// where it differs) and shows it; applying copies each box that differs from the
// object into it and into its bit.
template <class Params>
class FlagOptions
{
public:
  using Getter = bool (Params::*)() const;
  using Setter = void (Params::*)(const bool&);

  // box may be null: the bit is then read into the object but never changed by Ok.
  void add(int bit, QCheckBox* box, Getter get, Setter set) { m_options.push_back({bit, box, get, set}); }

  // The word made of a newly constructed object's switches.
  unsigned defaultWord() const
  {
    const Params defaults;
    unsigned word = 0;
    for (const Option& o : m_options)
      if ((defaults.*o.get)())
        word |= 1u << o.bit;
    return word;
  }

  void load(Params& params, unsigned word) const
  {
    for (const Option& o : m_options) {
      const bool on = (word >> o.bit) & 1u;
      if ((params.*o.get)() != on)
        (params.*o.set)(on);
      if (o.box)
        o.box->setChecked(on);
    }
  }

  // Answers whether a bit changed.
  bool apply(Params& params, unsigned& word) const
  {
    bool changed = false;
    for (const Option& o : m_options) {
      if (!o.box || o.box->isChecked() == (params.*o.get)())
        continue;
      (params.*o.set)(o.box->isChecked());
      word = o.box->isChecked() ? (word | (1u << o.bit)) : (word & ~(1u << o.bit));
      changed = true;
    }
    return changed;
  }

private:
  struct Option
  {
    int bit;
    QCheckBox* box;
    Getter get;
    Setter set;
  };
  std::vector<Option> m_options;
};

// Sets or clears one bit of a flag word; answers whether it changed.
inline bool followBit(unsigned& word, int bit, bool on)
{
  const unsigned before = word;
  word = on ? (word | (1u << bit)) : (word & ~(1u << bit));
  return word != before;
}
