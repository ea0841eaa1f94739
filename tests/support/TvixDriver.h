// Tvix.exe as a user runs it: started with a given settings key, its controls found and read, and
// ended the way a user ends it.
#pragma once

#include "ChildProcess.h"
#include "SettingsKey.h"
#include <windows.h>
#include <string>
#include <vector>

namespace tvixtest {

class Tvix {
  public:
    Tvix();
    // Tvix run from another copy of the program.
    explicit Tvix(const std::string& exe) : exe_(exe) {}
    // Ends a Tvix that still runs the way a user would; see Close.
    ~Tvix();
    Tvix(const Tvix&) = delete;
    Tvix& operator=(const Tvix&) = delete;
    // Starts Tvix with the given settings key contents (none: the key is deleted, a first start)
    // and waits for its main dialog.
    bool Start(const std::vector<SettingValue>* settings = nullptr);
    // Starts with English, everything else built in.
    bool StartEnglish(const std::vector<SettingValue>& overrides = {});
    // Starts with the settings key as it is now, touching nothing in it.
    bool StartWithKeyAsIs();
    HWND Dialog() const { return dialog_; }
    DWORD Id() const { return process_.Id(); }
    ChildProcess& Process() { return process_; }
    // A control of the main dialog or of one of its pages, by identifier.
    HWND Control(int id) const;
    std::string Text(int id) const;
    // Clicks the control with the real mouse.
    void Click(int id) const;
    // Exits through the Exit button and waits for the process to end.
    bool ExitWithButton(DWORD* exitCode = nullptr);
    // Presses the Exit button until the press is seen; waiting for the end, and the boxes at exit,
    // are the caller's.
    void PressExit() const;
    // Ends Tvix through its own shut-down, as its Esc key does, once its message boxes and its
    // Options dialog are closed; kills it when it does not end. Under Wine the hooks of a killed
    // Tvix stay and report every later mouse message to the next one. True when Tvix ended by
    // itself (or was not running).
    bool Close();

  private:
    std::string exe_;
    ChildProcess process_;
    HWND dialog_ = 0;
};

} // namespace tvixtest
