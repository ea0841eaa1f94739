// The remote buffer helpers on windows of a fixture process: placing, reading and releasing a
// buffer, the access each helper asks for, windows that are gone and the handle that outlives them.
#include "win32/RemoteMemory.h"
#include "tests/fixture/ProbeProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/RemoteMemory.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>

using namespace tvixtest;

namespace {

class RemoteBufferTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(target.Start("probe_locked")); }

    HANDLE Process() { return target.Process().Handle(); }
    HWND Window() { return target.Window(ProbeSubclassed); }

    // A buffer placed with the driver's own handle, which the fixture's lock does not affect.
    DWORD_PTR PlaceByHand(LONG value) {
        void* buffer = VirtualAllocEx(Process(), 0, sizeof value, MEM_COMMIT, PAGE_READWRITE);
        SIZE_T written = 0;
        WriteProcessMemory(Process(), buffer, &value, sizeof value, &written);
        return (DWORD_PTR)buffer;
    }

    bool Allocated(DWORD_PTR address) {
        return QueryRemote(Process(), address).State == MEM_COMMIT;
    }

    Fixture target;
};

TEST_F(RemoteBufferTest, PlacesReadsAndReleasesABufferInTheWindowsProcess) {
    const LONG value = 0x12345678;
    DWORD_PTR buffer = RemoteAllocWrite(Window(), &value, sizeof value);
    ASSERT_NE(0u, buffer);

    MEMORY_BASIC_INFORMATION info = QueryRemote(Process(), buffer);
    EXPECT_EQ((PVOID)buffer, info.AllocationBase);
    EXPECT_EQ((DWORD)MEM_COMMIT, info.State);
    EXPECT_EQ((DWORD)MEM_PRIVATE, info.Type);
    EXPECT_EQ((DWORD)PAGE_READWRITE, info.Protect);
    LONG there = 0;
    ASSERT_TRUE(ReadRemote(Process(), buffer, &there, sizeof there));
    EXPECT_EQ(value, there);

    // Any window of the process names the same process.
    LONG back = 0;
    EXPECT_EQ(1, RemoteRead(target.Window(ProbePlain), buffer, &back, sizeof back));
    EXPECT_EQ(value, back);

    EXPECT_EQ(1, RemoteFree(Window(), buffer));
    EXPECT_EQ((DWORD)MEM_FREE, QueryRemote(Process(), buffer).State);
}

TEST_F(RemoteBufferTest, EachHelperAsksForNoMoreAccessThanItsOperationNeeds) {
    const struct {
        DWORD granted;
        bool allocWrite, read, free;
    } cases[] = {
        {PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, true, true, true},
        {PROCESS_VM_OPERATION | PROCESS_VM_WRITE, true, false, true},
        {PROCESS_VM_OPERATION | PROCESS_VM_READ, false, true, true},
        {PROCESS_VM_OPERATION, false, false, true},
        {PROCESS_VM_READ | PROCESS_VM_WRITE, false, false, false},
        {0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.granted);
        ASSERT_TRUE(target.Command(ProbeLock, c.granted));
        std::set<DWORD_PTR> before = SlotShapedAllocations(Process());

        const LONG value = 1;
        DWORD_PTR placed = RemoteAllocWrite(Window(), &value, sizeof value);
        EXPECT_EQ(c.allocWrite, placed != 0);
        if (placed) VirtualFreeEx(Process(), (LPVOID)placed, 0, MEM_RELEASE);
        // A failed placement leaves nothing behind.
        EXPECT_EQ(before, SlotShapedAllocations(Process()));

        DWORD_PTR byHand = PlaceByHand(-1);
        LONG back = 5;
        EXPECT_EQ(c.read ? 1 : 0, RemoteRead(Window(), byHand, &back, sizeof back));
        EXPECT_EQ(c.read ? -1 : 5, back);

        EXPECT_EQ(c.free ? 1 : 0, RemoteFree(Window(), byHand));
        EXPECT_EQ(!c.free, Allocated(byHand));
        if (!c.free) VirtualFreeEx(Process(), (LPVOID)byHand, 0, MEM_RELEASE);
    }
}

TEST_F(RemoteBufferTest, WindowThatNoLongerExistsFailsCleanly) {
    const struct {
        const char* what;
        HWND (*vanish)(Fixture&);
    } ways[] = {
        {"window of this process destroyed", [](Fixture&) { return VanishedWindow(); }},
        {"fixture window destroyed, its process running",
         [](Fixture& f) {
             HWND window = f.Window(ProbePlain);
             f.Command(ProbeDestroy, ProbePlain);
             return window;
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        std::set<DWORD_PTR> before = SlotShapedAllocations(Process());
        DWORD_PTR byHand = PlaceByHand(1);
        HWND gone = way.vanish(target);
        ASSERT_FALSE(IsWindow(gone));

        const LONG value = 0;
        EXPECT_EQ(0u, RemoteAllocWrite(gone, &value, sizeof value));
        LONG back = 5;
        EXPECT_EQ(0, RemoteRead(gone, byHand, &back, sizeof back));
        EXPECT_EQ(5, back);
        EXPECT_EQ(0, RemoteFree(gone, byHand));
        EXPECT_TRUE(Allocated(byHand));
        VirtualFreeEx(Process(), (LPVOID)byHand, 0, MEM_RELEASE);
        EXPECT_EQ(before, SlotShapedAllocations(Process()));
    }
}

// The probe holds its slots by a handle of their process, since a window may go while its slot is
// still there.
TEST_F(RemoteBufferTest, ReleaseHandleNamesTheProcessOnceTheWindowIsGoneAndSeesItEnd) {
    HWND window = Window();
    KernelHandle owner = OpenForRelease(window);
    ASSERT_TRUE(owner);
    EXPECT_FALSE(ProcessEnded(owner.get()));
    const LONG value = 1;
    DWORD_PTR buffer = RemoteAllocWrite(window, &value, sizeof value);
    ASSERT_NE(0u, buffer);
    ASSERT_TRUE(target.Command(ProbeDestroy, ProbeSubclassed));
    ASSERT_FALSE(IsWindow(window));
    EXPECT_FALSE(OpenForRelease(window));
    EXPECT_EQ(0, RemoteFree(window, buffer));
    EXPECT_EQ(1, RemoteFreeIn(owner.get(), buffer));
    EXPECT_FALSE(Allocated(buffer));

    // Opened with no more than releasing needs; none when even that is denied.
    ASSERT_TRUE(target.Command(ProbeLock, PROCESS_VM_OPERATION));
    EXPECT_TRUE(OpenForRelease(target.Window(ProbePlain)));
    ASSERT_TRUE(target.Command(ProbeLock, 0));
    EXPECT_FALSE(OpenForRelease(target.Window(ProbePlain)));

    DWORD_PTR left = PlaceByHand(0);
    target.Process().Terminate();
    EXPECT_TRUE(ProcessEnded(owner.get()));
    EXPECT_EQ(0, RemoteFreeIn(owner.get(), left));
}

TEST_F(RemoteBufferTest, FailedTransfersReturnZeroAndLeaveNoBuffer) {
    // A read from the never-mapped first 64 KB of the target's address space.
    BYTE back[8] = {};
    EXPECT_EQ(0, RemoteRead(Window(), 0x8000, back, sizeof back));

    // A write whose local bytes run into a page that cannot be read: the new buffer is released.
    BYTE* local = (BYTE*)VirtualAlloc(0, 2 * 4096, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_TRUE(VirtualAlloc(local, 4096, MEM_COMMIT, PAGE_READWRITE));
    std::set<DWORD_PTR> before = SlotShapedAllocations(Process());
    EXPECT_EQ(0u, RemoteAllocWrite(Window(), local + 4096 - 2, 4));
    EXPECT_EQ(before, SlotShapedAllocations(Process()));
    VirtualFree(local, 0, MEM_RELEASE);
}

} // namespace
