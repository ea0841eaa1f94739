// Implementation of the Tvix driver.
#include "TvixDriver.h"
#include "BoundedSend.h"
#include "ControlInput.h"
#include "MessageBoxes.h"
#include "Mouse.h"
#include "Paths.h"
#include "RemoteControls.h"
#include "Waiting.h"
#include "WindowQueries.h"
#include "res/resource.h"

namespace tvixtest {

// Drives one Tvix process at a time, from settings key to shut-down. The start methods form a
// chain: StartEnglish builds the values, Start writes or deletes the key, and StartWithKeyAsIs
// launches the program and keeps the dialog handle that the lookups, clicks and Close work from.
// Those methods therefore need a successful start first.
Tvix::Tvix() : exe_(TvixExePath()) {}

bool Tvix::Start(const std::vector<SettingValue>* settings) {
    // The old process has to end before the key is changed under it; the second Close, in
    // StartWithKeyAsIs, then normally finds nothing running.
    Close();
    if (settings)
        WriteSettings(*settings);
    else
        DeleteSettings();
    return StartWithKeyAsIs();
}

bool Tvix::StartWithKeyAsIs() {
    Close();
    dialog_ = 0;
    ParkCursor();
    if (!process_.Start(exe_)) return false;
    bool shown = WaitFor(
        [&] {
            dialog_ = FindProcessWindow(process_.Id(), "#32770", "Tarvix");
            return dialog_ && IsWindowVisible(dialog_);
        },
        10000);
    // The start-up sequence is over once the dialog's loop answers.
    return shown && Answers(dialog_, 5000);
}

bool Tvix::StartEnglish(const std::vector<SettingValue>& overrides) {
    std::vector<SettingValue> values = overrides;
    // Put in front, so that a Language among the caller's overrides comes later in the list.
    values.insert(values.begin(), Dword("Language", 0));
    std::vector<SettingValue> settings = FullSettings(values);
    return Start(&settings);
}

Tvix::~Tvix() {
    Close();
}

HWND Tvix::Control(int id) const {
    return FindDescendant(dialog_, id);
}

std::string Tvix::Text(int id) const {
    return WindowText(Control(id));
}

void Tvix::Click(int id) const {
    ClickWindow(Control(id));
}

bool Tvix::ExitWithButton(DWORD* exitCode) {
    Click(IDC_EXIT);
    return process_.WaitExit(5000, exitCode);
}

void Tvix::PressExit() const {
    PressButton(Control(IDC_EXIT));
}

bool Tvix::Close() {
    if (!process_.Running()) return true;
    // Message boxes first: the dialog ends only once its nested loops are over.
    for (HWND box; (box = FindMessageBox(process_.Id())) != 0 && process_.Running();) {
        DismissMessageBox(box);
        // Gives the box time to vanish, so that the next search does not find the same one again.
        WaitFor([&] { return !IsWindow(box); }, 1000);
    }
    // With any caption allowed, the search may return the main dialog itself, hence the
    // comparison.
    if (HWND options = FindProcessWindow(process_.Id(), "#32770", nullptr);
        options && options != dialog_)
        PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
    PostMessageA(dialog_, WM_COMMAND, IDCANCEL, 0);
    if (process_.WaitExit(5000)) return true;
    process_.Terminate();
    return false;
}

} // namespace tvixtest
