// The words of copying in both languages. The English labels are the ones scripts read.
#include "ReportTexts.h"

namespace {

struct Pair {
    ReportWord word;
    const wchar_t* english;
    const wchar_t* russian;
};

const Pair words[] = {
    {ReportWord::Text, L"Text", L"Текст"},
    {ReportWord::WindowRectangle, L"Window rectangle", L"Прямоугольник окна"},
    {ReportWord::ClientSize, L"Client size", L"Размер клиентской области"},
    {ReportWord::Style, L"Style", L"Стиль"},
    {ReportWord::ExtendedStyle, L"Extended style", L"Расширенный стиль"},
    {ReportWord::Handle, L"Handle", L"Дескриптор"},
    {ReportWord::WindowProcedure, L"Window procedure", L"Оконная функция"},
    {ReportWord::ThreadId, L"Thread ID", L"ID потока"},
    {ReportWord::ProcessId, L"Process ID", L"ID процесса"},
    {ReportWord::UserData, L"User data", L"Данные пользователя"},
    {ReportWord::ExtraWindowMemory, L"Extra window memory", L"Екстра данные окна"},
    {ReportWord::WindowExtraSize, L"Extra memory size", L"Размер данных окна"},
    {ReportWord::ColorUnderCursor, L"Color under cursor", L"Цвет под курсором"},
    {ReportWord::Subclassed, L"Subclassed", L"Сабклассировано"},
    {ReportWord::Class, L"Class", L"Класс"},
    {ReportWord::ExtraClassMemory, L"Extra class memory", L"Екстра данные класса"},
    {ReportWord::ClassExtraSize, L"Extra memory size", L"Размер данных класса"},
    {ReportWord::ClassStyle, L"Class style", L"Стиль класса"},
    {ReportWord::Identify, L"Identify", L"Идентификация"},
    {ReportWord::TopLevelTitle, L"Top-level title", L"Заголовок окна верхнего уровня"},
    {ReportWord::TopLevelClass, L"Top-level class", L"Класс окна верхнего уровня"},
    {ReportWord::ClassAndInstance, L"Class and instance", L"Класс и экземпляр"},
    {ReportWord::ControlId, L"Control ID", L"ID элемента"},
    {ReportWord::ClassPath, L"Class path", L"Путь классов"},
    {ReportWord::Program, L"Program", L"Программа"},
    {ReportWord::Yes, L"Yes", L"Да"},
    {ReportWord::No, L"No", L"Нет"},
    {ReportWord::Undetermined, L"Undetermined", L"Не определено"},
    {ReportWord::NoWindow, L"no window", L"нет окна"},
    {ReportWord::NoControlId, L"none, a top-level window", L"нет, окно верхнего уровня"},
    {ReportWord::Copy, L"&Copy\tCtrl+C", L"&Копировать\tCtrl+C"},
    {ReportWord::Paste, L"&Paste", L"&Вставить"},
    {ReportWord::SelectAll, L"Select &all", L"Выделить &всё"},
    {ReportWord::CopyAll, L"Copy a&ll\tCtrl+Shift+C", L"Копировать в&сё\tCtrl+Shift+C"},
    {ReportWord::BoxCaption, L"Tarvix", L"Tarvix"},
    {ReportWord::ClipboardBusy,
     L"Another program is holding the clipboard open, so nothing was copied.",
     L"Буфер обмена занят другой программой, поэтому ничего не скопировано."},
    {ReportWord::ClipboardFailed, L"The clipboard did not take the text, so nothing was copied.",
     L"Буфер обмена не принял текст, поэтому ничего не скопировано."},
};

} // namespace

const wchar_t* Word(ReportWord word, DWORD language) {
    for (const Pair& pair : words)
        if (pair.word == word) return language == 1 ? pair.russian : pair.english;
    return L"";
}
