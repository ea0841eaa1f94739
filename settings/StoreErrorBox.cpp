// The error box of the settings store, in the language last picked.
#include "StoreErrorBox.h"
#include "LanguageTables.h"

namespace {

// Copies one language's caption and messages into shared buffers, from which ShowStoreFailures
// builds a box for each reported failure. SetErrorTexts must run first, or the boxes are blank.
char errorCaption[128];
char writeErrorText[128];
char readErrorText[128];

} // namespace

void SetErrorTexts(DWORD language) {
    // Each copy is cut to 127 bytes plus the terminator, so a longer text would lose its end.
    lstrcpynA(errorCaption, ErrorCaptionText(language), sizeof errorCaption);
    lstrcpynA(writeErrorText, WriteErrorText(language), sizeof writeErrorText);
    lstrcpynA(readErrorText, ReadErrorText(language), sizeof readErrorText);
}

StoreErrorTexts CurrentErrorTexts() {
    return {errorCaption, writeErrorText, readErrorText};
}

void ShowStoreFailures(const StoreReport& report) {
    for (int i = 0; i < report.count; ++i) {
        const char* text =
            report.failures[i] == StoreFailure::Read ? readErrorText : writeErrorText;
        MessageBoxW(0, WideText(text).c_str(), WideText(errorCaption).c_str(),
                    MB_ICONERROR | MB_OK);
    }
}
