// The pages' value texts in English and Russian, as the Unicode fields take them.
#include "FieldTexts.h"

namespace {

DWORD fieldLanguage;

const wchar_t* Pick(DWORD language, const wchar_t* english, const wchar_t* russian) {
    return language == 1 ? russian : english;
}

} // namespace

void SetFieldLanguage(DWORD language) {
    fieldLanguage = language;
}

DWORD FieldLanguage() {
    return fieldLanguage;
}

// In parentheses, so that no reason reads like a value the window could have.
const wchar_t* ReasonText(Reason reason, DWORD language) {
    switch (reason) {
    case Reason::WindowGone: return Pick(language, L"(window is gone)", L"(окна больше нет)");
    case Reason::NoAnswer:
        return Pick(language, L"(its thread does not answer)", L"(поток окна не отвечает)");
    case Reason::AccessDenied:
        return Pick(language,
                    L"(access denied: run Tvix as administrator; the program's integrity level is "
                    L"higher)",
                    L"(нет доступа: запустите Tvix от имени администратора; у программы уровень "
                    L"целостности выше)");
    case Reason::CompanionMissing:
        return Pick(language, L"(64-bit window: the companion is missing)",
                    L"(64-разрядное окно: нет компаньона)");
    case Reason::NotProvided:
        return Pick(language, L"(this Windows does not provide it)",
                    L"(в этой версии Windows нет)");
    case Reason::None: break;
    }
    return L"";
}

const wchar_t* BitnessName(Bitness bitness, DWORD language) {
    switch (bitness) {
    case Bitness::Bits32: return Pick(language, L"32-bit", L"32-разрядный");
    case Bitness::Bits64: return Pick(language, L"64-bit", L"64-разрядный");
    case Bitness::Unknown: break;
    }
    return ReasonText(Reason::NotProvided, language);
}

const wchar_t* IntegrityLevelName(IntegrityLevel level, DWORD language) {
    switch (level) {
    case IntegrityLevel::Untrusted: return Pick(language, L"Untrusted", L"Недоверенный");
    case IntegrityLevel::Low: return Pick(language, L"Low", L"Низкий");
    case IntegrityLevel::Medium: return Pick(language, L"Medium", L"Средний");
    case IntegrityLevel::High: return Pick(language, L"High", L"Высокий");
    case IntegrityLevel::System: return Pick(language, L"System", L"Системный");
    case IntegrityLevel::AppContainer: return L"AppContainer";
    }
    return L"";
}

const wchar_t* ElevationName(bool elevated, DWORD language) {
    return elevated ? Pick(language, L"Yes", L"Да") : Pick(language, L"No", L"Нет");
}

const wchar_t* DpiAwarenessName(DpiAwareness awareness, DWORD language) {
    switch (awareness) {
    case DpiAwareness::Unaware: return Pick(language, L"unaware", L"не учитывает");
    case DpiAwareness::System: return Pick(language, L"system", L"системный");
    case DpiAwareness::PerMonitor: return Pick(language, L"per monitor", L"по мониторам");
    case DpiAwareness::PerMonitorV2: return Pick(language, L"per monitor v2", L"по мониторам v2");
    }
    return L"";
}

const wchar_t* NotHostedText(DWORD language) {
    return Pick(language, L"(not an app frame host's window)", L"(не окно в рамке приложения)");
}
