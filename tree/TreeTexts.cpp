// The Windows window's texts. This file is UTF-8 and is compiled to code page 1251 byte strings.
#include "TreeTexts.h"

namespace {

struct Texts {
    TreeText id;
    const char* english;
    const char* russian;
};

const Texts texts[] = {
    {TreeText::Caption, "Windows", "Окна"},
    {TreeText::FindLabel, "&Find:", "&Найти:"},
    {TreeText::HideHidden, "&Hide hidden windows", "&Скрыть невидимые окна"},
    {TreeText::MessageOnly, "Message-only windows", "Окна только для сообщений"},
    {TreeText::NotResponding, "(not responding)", "(не отвечает)"},
    {TreeText::NoMatch, "No window matches: ", "Нет такого окна: "},
    {TreeText::NoSuchWindow, "There is no such window.", "Такого окна нет."},
    {TreeText::NoOwner, "The window has no owner.", "У окна нет владельца."},
    {TreeText::MenuParent, "&Parent\tLeft", "&Родитель\tВлево"},
    {TreeText::MenuFirstChild, "First &child\tRight", "Первое &дочернее\tВправо"},
    {TreeText::MenuOwner, "&Owner\tO", "&Владелец\tO"},
};

} // namespace

const char* TreeTextFor(DWORD language, TreeText text) {
    for (const Texts& entry : texts)
        if (entry.id == text) return language == 1 ? entry.russian : entry.english;
    return "";
}
