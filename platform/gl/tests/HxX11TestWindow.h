#pragma once

#include <X11/Xlib.h>

// A mapped X11 window for onscreen tests (Xvfb in CI runs started with xvfb-run); without
// an X display `display()` is null and the test skips.
class HxX11TestWindow
{
public:
  HxX11TestWindow(unsigned width, unsigned height) : m_display(XOpenDisplay(nullptr))
  {
    if (!m_display)
      return;
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, width, height, 0, 0, 0);
    XMapWindow(m_display, m_window);
    XSync(m_display, False);
  }
  ~HxX11TestWindow()
  {
    if (!m_display)
      return;
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
  }
  HxX11TestWindow(const HxX11TestWindow&) = delete;
  HxX11TestWindow& operator=(const HxX11TestWindow&) = delete;

  Display* display() const { return m_display; }
  Window window() const { return m_window; }

private:
  Display* m_display;
  Window m_window = 0;
};
