// The find box's query and the walk of the desktop that answers it.
#include "WindowSearch.h"
#include "DesktopWindows.h"

namespace {

std::wstring Lowered(std::wstring text) {
    if (!text.empty()) CharLowerBuffW(&text[0], (DWORD)text.size());
    return text;
}

std::wstring Trimmed(const std::wstring& text) {
    size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return std::wstring();
    size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

// Digits of the base only, at most 32 bits.
bool ParseNumber(const std::wstring& digits, int base, DWORD* value) {
    if (digits.empty() || digits.size() > (base == 16 ? 8u : 10u)) return false;
    unsigned long long number = 0;
    for (wchar_t c : digits) {
        int digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (base == 16 && c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else
            return false;
        if (digit >= base) return false;
        number = number * base + digit;
    }
    if (number > 0xffffffffull) return false;
    *value = (DWORD)number;
    return true;
}

bool Contains(const std::wstring& text, const std::wstring& part) {
    return !part.empty() && Lowered(text).find(part) != std::wstring::npos;
}

void AddSubtree(HWND window, std::vector<HWND>* order, int depth) {
    order->push_back(window);
    if (depth > 256) return;
    for (HWND child : WindowsOfLevel(window))
        AddSubtree(child, order, depth + 1);
}

} // namespace

WindowQuery ParseWindowQuery(const std::wstring& typed) {
    WindowQuery query;
    query.part = Lowered(Trimmed(typed));
    std::wstring digits = query.part;
    bool prefixed = digits.size() > 2 && digits[0] == L'0' && digits[1] == L'x';
    if (prefixed) digits = digits.substr(2);
    query.hexValid = ParseNumber(digits, 16, &query.hexValue);
    if (!prefixed) query.decimalValid = ParseNumber(digits, 10, &query.decimalValue);
    return query;
}

bool HandleMatches(const WindowQuery& query, HWND window) {
    DWORD handle = (DWORD)(ULONG_PTR)window;
    return (query.hexValid && handle == query.hexValue) ||
           (query.decimalValid && handle == query.decimalValue);
}

bool FactsMatch(const WindowQuery& query, const WindowFacts& facts) {
    return Contains(facts.text, query.part) || Contains(facts.className, query.part) ||
           Contains(facts.program, query.part);
}

std::vector<HWND> WindowsInTreeOrder() {
    std::vector<HWND> order;
    for (LevelKey level : {desktopLevel, MessageOnlyLevel()})
        for (HWND window : WindowsOfLevel(level))
            AddSubtree(window, &order, 0);
    return order;
}

HWND FindNextWindow(const WindowQuery& query, HWND after, bool hiddenToo, DWORD passedOver,
                    const std::function<WindowFacts(HWND)>& factsOf) {
    if (query.part.empty()) return 0;
    std::vector<HWND> order = WindowsInTreeOrder();
    if (query.hexValid || query.decimalValid)
        for (HWND window : order)
            if (HandleMatches(query, window)) return window;
    size_t start = 0;
    for (size_t i = 0; after && i < order.size(); ++i)
        if (order[i] == after) {
            start = i + 1;
            break;
        }
    for (size_t step = 0; step < order.size(); ++step) {
        HWND window = order[(start + step) % order.size()];
        if (!hiddenToo && !IsWindowVisible(window)) continue;
        if (passedOver && ProcessOfWindow(window) == passedOver) continue;
        if (FactsMatch(query, factsOf(window))) return window;
    }
    return 0;
}
