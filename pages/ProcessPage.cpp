// The Process page: display only; its fields are filled by the refresh.
#include "ProcessPage.h"
#include "FieldTexts.h"
#include "PageContext.h"
#include "PageProcedures.h"
#include "ShownFields.h"
#include "res/resource.h"
#include "win32/AppFrameHost.h"
#include "win32/ProcessFacts.h"
#include "win32/WindowDpi.h"

namespace {

// The value's text through show, or why there is none.
template <typename Value, typename Show>
void ShowFact(HWND page, int field, const Fact<Value>& fact, Show show) {
    if (fact.Known())
        show(fact.value);
    else
        ShowReason(page, field, fact.reason);
}

void ShowTextFact(HWND page, int field, const Fact<std::wstring>& fact) {
    ShowFact(page, field, fact,
             [&](const std::wstring& text) { ShowText(page, field, text.c_str()); });
}

void ShowIdFact(HWND page, int field, const Fact<DWORD>& fact) {
    ShowFact(page, field, fact, [&](DWORD id) { ShowNumber(page, field, id); });
}

void ShowDpiFact(HWND page, int field, const Fact<UINT>& fact) {
    ShowFact(page, field, fact, [&](UINT dpi) { ShowDecimal(page, field, dpi, false); });
}

void ShowContent(HWND page, HWND target) {
    const int fields[] = {IDC_CONTENT_PROGRAM, IDC_CONTENT_PATH, IDC_CONTENT_PROCESS_ID};
    if (!IsWindow(target)) {
        for (int field : fields)
            ShowReason(page, field, Reason::WindowGone);
        return;
    }
    HWND content = HostedContentWindow(target);
    if (!content) {
        for (int field : fields)
            ShowText(page, field, NotHostedText(FieldLanguage()));
        return;
    }
    ProcessFacts facts = ReadWindowProcessFacts(content);
    ShowTextFact(page, IDC_CONTENT_PROGRAM, facts.imageName);
    ShowTextFact(page, IDC_CONTENT_PATH, facts.path);
    ShowIdFact(page, IDC_CONTENT_PROCESS_ID, facts.processId);
}

} // namespace

void RefreshProcessPage(HWND page, HWND target) {
    DWORD language = FieldLanguage();
    ProcessFacts facts = ReadWindowProcessFacts(target);
    ShowTextFact(page, IDC_PROGRAM, facts.imageName);
    ShowTextFact(page, IDC_PROGRAM_PATH, facts.path);
    ShowIdFact(page, IDC_PR_PROCESS_ID, facts.processId);
    ShowIdFact(page, IDC_PARENT_ID, facts.parentId);
    ShowFact(page, IDC_BITNESS, facts.bitness,
             [&](Bitness bitness) { ShowText(page, IDC_BITNESS, BitnessName(bitness, language)); });
    ShowFact(page, IDC_INTEGRITY, facts.integrity, [&](IntegrityLevel level) {
        ShowText(page, IDC_INTEGRITY, IntegrityLevelName(level, language));
    });
    ShowFact(page, IDC_ELEVATED, facts.elevated, [&](bool elevated) {
        ShowText(page, IDC_ELEVATED, ElevationName(elevated, language));
    });
    WindowDpi dpi = ReadWindowDpi(target);
    ShowDpiFact(page, IDC_WINDOW_DPI, dpi.window);
    ShowFact(page, IDC_DPI_AWARENESS, dpi.awareness, [&](DpiAwareness awareness) {
        ShowText(page, IDC_DPI_AWARENESS, DpiAwarenessName(awareness, language));
    });
    ShowDpiFact(page, IDC_MONITOR_DPI, dpi.monitor);
    ShowContent(page, target);
}

INT_PTR CALLBACK ProcessPageProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
