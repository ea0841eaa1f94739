// The probe of a window whose procedure, while handling it, waits on another thread of its
// process past Tvix's timeout; its thread meanwhile answers what Tvix sends it next. Shared by the
// suites of both bitnesses, which run it against the bitness fixture of each.
#pragma once

#include "tests/fixture/BitnessProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/ProbeDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>

namespace tvixtest {

// Tvix retargets to another window of the thread while the first probe is still running and shows
// that window's answer; the first probe's late answer is never taken; nothing of Tvix's is left in
// the target's memory and the target lives on.
inline void ExpectNestedProbeLeavesNothingAndItsLateAnswerIsNotTaken(Fixture& fixture,
                                                                     ProbeSpy& spy) {
    using namespace bitness;
    HWND nested = fixture.Window(NestedSub), plain = fixture.Window(EditW);
    ASSERT_TRUE(spy.Report(nested));
    ASSERT_TRUE(spy.WaitForBox(BST_CHECKED));
    const LRESULT pages = fixture.Command(SlotShapedPages);
    const LONG begun = fixture.Count(nestedSleepsBegun), ended = fixture.Count(nestedSleepsEnded);

    // Long beside Tvix's timeout, so that the retarget below falls inside the probe.
    const DWORD sleepMs = 4000;
    ASSERT_TRUE(fixture.Command(ArmNestedSend, sleepMs));
    ASSERT_TRUE(spy.Report(nested));
    ASSERT_TRUE(WaitFor([&] { return fixture.Count(nestedSleepsBegun) == begun + 1; }));
    // The thread answers inside the probe: reported again until Tvix, which has given up on that
    // probe, shows the other window with its own answer.
    EXPECT_TRUE(WaitFor(
        [&] { return spy.Report(plain) && WaitFor([&] { return spy.Box() == BST_UNCHECKED; }, 200); },
        sleepMs / 2))
        << "box " << spy.Box();
    EXPECT_EQ(ended, fixture.Count(nestedSleepsEnded)) << "the probe ended before the retarget";

    // Once it ends, the probe's answer (1) comes late, and no later refresh takes it.
    ASSERT_TRUE(WaitFor([&] { return fixture.Count(nestedSleepsEnded) == ended + 1; },
                        sleepMs + 3000));
    ASSERT_TRUE(Answers(nested, 2000));
    ASSERT_TRUE(spy.Report(VanishedWindow()));
    EXPECT_EQ(BST_INDETERMINATE, spy.Box());
    ASSERT_TRUE(spy.Report(plain));
    EXPECT_TRUE(spy.WaitForBox(BST_UNCHECKED));
    ASSERT_TRUE(spy.Report(nested));
    EXPECT_TRUE(spy.WaitForBox(BST_CHECKED));

    EXPECT_EQ(pages, fixture.Command(SlotShapedPages)) << "memory placed in the target";
    EXPECT_TRUE(fixture.Process().Running());
}

} // namespace tvixtest
