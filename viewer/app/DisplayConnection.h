#pragma once

struct xcb_connection_t;

// A connection of the program's own to the X display, held from the screen probe to the end.
// The probe and the splash each make and drop an application object of their own: with no
// client left between them, an X server that resets when its last client leaves (as Xvfb
// does without -noreset) could be resetting while the next one connects, which then fails.
class DisplayConnection
{
public:
  // Connects when Qt would use the X display named by "-display" or DISPLAY; otherwise
  // (another platform, no display) holds nothing.
  DisplayConnection(int argc, char** argv);
  ~DisplayConnection();
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;

  bool isOpen() const { return m_connection != nullptr; }

private:
  xcb_connection_t* m_connection = nullptr;
};
