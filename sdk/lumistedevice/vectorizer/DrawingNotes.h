#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace lumistedevice {

// What a device left out of its picture and why, a line each, for the user to read: each line
// is kept once, in the order it was first met. The vectorizer's threads may add at once.
class DrawingNotes
{
public:
  void add(const std::wstring& line)
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find(m_lines.begin(), m_lines.end(), line) == m_lines.end())
      m_lines.push_back(line);
  }
  std::vector<std::wstring> lines() const
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  void clear()
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
  }

private:
  mutable std::mutex m_mutex;
  std::vector<std::wstring> m_lines;
};

} // namespace lumistedevice
