// A stand-in for HKEY_CURRENT_USER: while it lives, every access of this process to
// HKEY_CURRENT_USER goes to a fresh key below the real one, so that a unit test never reads or
// writes the user's own settings.
#pragma once

#include <windows.h>

namespace tvixtest {

class StandInUserKey {
  public:
    StandInUserKey() = default;
    // Puts the redirection back and deletes the stand-in with all it holds.
    ~StandInUserKey();
    StandInUserKey(const StandInUserKey&) = delete;
    StandInUserKey& operator=(const StandInUserKey&) = delete;
    // Makes the stand-in afresh at this path below the real HKEY_CURRENT_USER and redirects to
    // it; false when either fails.
    bool Redirect(const char* path);
    // The stand-in, to redirect to it again after a look at the real key.
    HKEY Root() const { return root_; }

  private:
    const char* path_ = nullptr;
    HKEY root_ = 0;
};

} // namespace tvixtest
