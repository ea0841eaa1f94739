// Why a value cannot be had, so that a field shows the cause instead of a number that looks real.
#pragma once

enum class Reason {
    None,             // the value was read
    WindowGone,       // the window (or its process) no longer exists
    NoAnswer,         // the window's thread does not answer
    AccessDenied,     // the process runs at a higher integrity level than the spy
    CompanionMissing, // a 64-bit window's value needs the 64-bit companion, which is not running
    NotProvided,      // this version of Windows does not provide it
};

// A value with the reason it could not be read; the value means something only without one.
template <typename Value> struct Fact {
    Value value{};
    Reason reason = Reason::None;

    bool Known() const { return reason == Reason::None; }
    static Fact Missing(Reason why) {
        Fact fact;
        fact.reason = why;
        return fact;
    }
    static Fact Of(Value value) {
        Fact fact;
        fact.value = value;
        return fact;
    }
};
