// The Messages window's texts in English and Russian.
#include "MessagesTexts.h"
#include "res/resource.h"
#include <string>

const MessagesLabel messagesLabels[] = {
    {0, L"Messages", L"Сообщения"},
    {IDC_MSG_CLEAR, L"&Clear", L"&Очистить"},
    {IDC_MSG_FOLLOW, L"&Follow newest", L"&Следить за новыми"},
    {IDC_MSG_SCOPE_LABEL, L"Scope:", L"Охват:"},
    {IDC_MSG_HIDE, L"&Hide message", L"&Скрыть сообщение"},
    {IDC_MSG_SHOW_ALL, L"Show &all", L"Показать &все"},
    {IDC_MSG_SAVE, L"Sa&ve...", L"Сохр&анить..."},
    {IDC_MSG_MOUSE, L"Mouse", L"Мышь"},
    {IDC_MSG_KEYBOARD, L"Keyboard", L"Клавиатура"},
    {IDC_MSG_PAINT, L"Paint", L"Рисование"},
    {IDC_MSG_NONCLIENT, L"Non-client", L"Неклиентские"},
    {IDC_MSG_WINDOW, L"Window", L"Окно"},
    {IDC_MSG_FOCUS, L"Focus", L"Фокус"},
    {IDC_MSG_NOTIFY, L"Notifications", L"Уведомления"},
    {IDC_MSG_OTHER, L"Other", L"Прочие"},
};
const int messagesLabelCount = (int)(sizeof messagesLabels / sizeof messagesLabels[0]);

const wchar_t* MessagesText(DWORD language, const wchar_t* english, const wchar_t* russian) {
    return language == 1 ? russian : english;
}

const wchar_t* ColumnTitle(DWORD language, int column) {
    static const wchar_t* const english[] = {L"Time (µs)", L"Window", L"Type",   L"Message",
                                             L"wParam",    L"lParam", L"Result", L"Parameters"};
    static const wchar_t* const russian[] = {L"Время (мкс)", L"Окно",   L"Вид",       L"Сообщение",
                                             L"wParam",      L"lParam", L"Результат", L"Параметры"};
    if (column < 0 || column >= 8) return L"";
    return language == 1 ? russian[column] : english[column];
}

const wchar_t* ScopeName(DWORD language, int scope) {
    switch (scope) {
    case LogScopeWindow: return MessagesText(language, L"Window", L"Окно");
    case LogScopeChildren:
        return MessagesText(language, L"Window and children", L"Окно и дочерние");
    case LogScopeThread: return MessagesText(language, L"Whole thread", L"Весь поток");
    }
    return L"";
}

const wchar_t* PauseText(DWORD language, bool paused) {
    return paused ? MessagesText(language, L"&Resume", L"&Продолжить")
                  : MessagesText(language, L"&Pause", L"&Пауза");
}

const wchar_t* KindText(DWORD language, int lineKind) {
    switch (lineKind) {
    case 0: return MessagesText(language, L"Sent", L"Послано");
    case 1: return MessagesText(language, L"Posted", L"В очереди");
    }
    return MessagesText(language, L"Lost", L"Потеряно");
}

std::wstring LostText(DWORD language, unsigned long long count) {
    std::wstring number = std::to_wstring(count);
    if (language == 1) return std::wstring(L"Потеряно сообщений: ") + number;
    return std::wstring(number) + L" messages lost";
}

std::wstring PausedText(DWORD language, unsigned long long count) {
    std::wstring number = std::to_wstring(count);
    if (language == 1) return L"Не показано на паузе: " + number;
    return number + L" not shown while paused";
}

const wchar_t* OpeningText(DWORD language, LogOpening opening) {
    switch (opening) {
    case LogOpening::Opened: return L"";
    case LogOpening::NoWindow:
        return MessagesText(language, L"The window is gone.", L"Окна больше нет.");
    case LogOpening::OwnProcess:
        return MessagesText(language, L"Tvix does not log its own windows.",
                            L"Собственные окна Tvix не записываются.");
    case LogOpening::NoCompanion:
        return MessagesText(language, L"A 64-bit window needs the 64-bit companion.",
                            L"Для 64-разрядного окна нужен 64-разрядный помощник.");
    case LogOpening::NoAccess:
        return MessagesText(language, L"The window's process cannot be opened.",
                            L"Процесс окна не открывается.");
    case LogOpening::NoHook:
        return MessagesText(language, L"The recorder cannot be set on the window's thread.",
                            L"Не удаётся поставить запись на поток окна.");
    case LogOpening::NoAnswer:
        return MessagesText(language, L"The window's thread does not answer.",
                            L"Поток окна не отвечает.");
    }
    return L"";
}

const wchar_t* EndText(DWORD language, unsigned int endReason) {
    switch (endReason) {
    case LogEndWindowGone:
        return MessagesText(language, L"The window was destroyed.", L"Окно уничтожено.");
    case LogEndThreadEnded:
        return MessagesText(language, L"The window's thread has ended.", L"Поток окна завершился.");
    case LogEndCarrierEnded:
        return MessagesText(language, L"The log stopped: the 64-bit companion has ended.",
                            L"Запись остановлена: 64-разрядный помощник завершился.");
    }
    return MessagesText(language, L"The log has ended.", L"Запись окончена.");
}
