// The groups the log's filter shows or hides messages by.
#pragma once

#include <windows.h>

enum class MessageGroup : unsigned char {
    Mouse,
    Keyboard,
    Paint,
    NonClient,
    WindowManagement,
    FocusActivation,
    Notifications,
    Other,
};
constexpr int messageGroupCount = 8;

MessageGroup GroupOf(UINT message);
