// Tvix's subclass probe watched from outside: the target Tvix shows, its "Window is subclassed"
// box, the mouse moved onto a window until the box shows an answer, and reports posted as the
// mouse hook posts them.
#pragma once

#include <windows.h>
#include <string>

namespace tvixtest {

class ProbeSpy {
  public:
    explicit ProbeSpy(HWND dialog) : dialog_(dialog) {}

    std::string Handle() const;
    int Box() const;
    // Whether Tvix shows the window's handle, in either notation.
    bool Shows(HWND window) const;

    // Moves the mouse onto the window until Tvix shows it as the target with the box in this
    // state. Under Wine a thread the mouse has left can still report its window a moment later;
    // the mouse moves back onto the window whenever Tvix shows another one.
    bool HoverUntil(HWND window, int box);
    // A refresh for this target as the hook reports it; true once Tvix shows it. The target may
    // be 0 or a window that is gone: then nothing can be probed.
    bool Report(HWND window);
    bool WaitForBox(int state);

  private:
    HWND dialog_;
    int nudge_ = 0;
};

} // namespace tvixtest
