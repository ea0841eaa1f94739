// Lets Tvix spy on the demo window for a few seconds, for a screenshot on a machine with no
// display.
#include "tests/fixture/DemoProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/Mouse.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <cstdio>

using namespace tvixtest;

int main() {
    Fixture demo;
    Tvix tvix;
    if (!demo.Start("demo") || !tvix.StartEnglish()) return 1;
    const int roles[] = {DemoMain, DemoGroup, DemoEdit, DemoList, DemoButton};
    for (int role : roles) {
        HWND window = demo.Window(role);
        POINT c = CenterOf(window);
        for (int step = 0; step < 10; ++step) {
            MoveCursor(c.x - 20 + 4 * step, c.y);
            PumpMessages(60);
        }
    }
    // The last stop is the button: its frame and its properties are on screen now.
    std::printf("READY\n");
    std::fflush(stdout);
    PumpMessages(3000);
    return tvix.ExitWithButton() ? 0 : 1;
}
