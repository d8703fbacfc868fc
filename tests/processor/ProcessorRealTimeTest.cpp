/*
 * Checks the processor's real-time rules. processBlock must never allocate, across odd block sizes
 * and a series of state changes. The allocation counter must provably see allocations. Blocks must
 * return while other threads hold the pin and rack locks. A processor must be buildable and
 * destroyable without prepare. AllocationCounter is armed only around the rendered blocks, so
 * setup and the change made before each measurement are not counted.
 */
#include "support/AllocationCounter.h"
#include "support/BusyScenario.h"
#include "ProcessorProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vemla;

using testing_support::ProcessorHarness;
using testing_support::makeBusy;

namespace
{
/** Renders blocks with allocation counting armed and returns how many allocations happened. */
long allocationsWhile (ProcessorHarness& h, const std::vector<int>& sizes)
{
    test::AllocationCounter::start();
    for (int size : sizes)
        h.render (size);
    return test::AllocationCounter::stop();
}

} // namespace

TEST (ProcessorRealTime, ProcessBlockNeverAllocates)
{
    // The sizes include 0, 1, odd sizes and sizes on both sides of 512.
    const std::vector<int> sizes = { 512, 1, 76, 511, 513, 1100, 0, 2048, 333 };

    const struct { const char* what; std::function<void (ProcessorHarness&)> change; } table[] = {
        { "steady playing", [] (ProcessorHarness&) {} },
        { "busy lanes", [] (ProcessorHarness& h) { makeBusy (h); } },
        { "stop", [] (ProcessorHarness& h) { h.playHead.playing = false; } },
        { "tempo change", [] (ProcessorHarness& h) { h.playHead.bpm = 171.0; } },
        { "seed change", [] (ProcessorHarness& h) { h.set ("seed", 4711.0f); } },
        { "jump back", [] (ProcessorHarness& h) { h.playHead.ppq = 4.0; } },
        { "jump far", [] (ProcessorHarness& h) { h.playHead.ppq = 4096.0 * 4.0; } },
        { "pins", [] (ProcessorHarness& h) { h.processor->requestPin(); h.processor->requestUnpin(); } },
        { "clear pins", [] (ProcessorHarness& h) { ProcessorProbe::clearPinsRequest (*h.processor) = true; } },
        { "MIDI out off", [] (ProcessorHarness& h) { h.set ("midiUt", 0.0f); } },
        { "notes in", [] (ProcessorHarness& h) { h.pendingMidi.push_back (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 90)); } },
    };

    ProcessorHarness h (false);
    makeBusy (h);
    h.renderSpan (ProcessorHarness::samplesForQuarterNotes (8.0, 126.0), { 512 }); // warm up
    for (const auto& row : table)
    {
        // The change is applied outside the measured span. Only the blocks that follow it must not
        // allocate.
        row.change (h);
        EXPECT_EQ (allocationsWhile (h, sizes), 0) << row.what;
        // Restores playing after the stop row, so later rows measure a playing processor. The
        // other changes stay in force and build up from row to row.
        h.playHead.playing = true;
    }
}

TEST (ProcessorRealTime, TheCounterSeesAnAllocation)
{
    // Kept through a volatile pointer: an allocation nothing can see may be left out by the
    // optimiser.
    static std::vector<int>* volatile block = nullptr;
    test::AllocationCounter::start();
    block = new std::vector<int> (100);
    const long seen = test::AllocationCounter::stop();
    delete block;
    // A vector of 100 ints needs at least two allocations, one for the vector object and one for
    // its element buffer, hence the lower bound of 2.
    EXPECT_GE (seen, 2);
}

TEST (ProcessorRealTime, ProcessBlockReturnsWhileOtherThreadsHoldItsLocks)
{
    ProcessorHarness h (false);
    h.render (512);

    std::atomic<bool> holding { false }, release { false };
    // The holder thread takes the pin lock and the spin locks of slot 0 and effect slot 5, and
    // keeps them until it is told to let go.
    std::thread holder ([&]
    {
        h.processor->lockPins();
        const juce::SpinLock::ScopedLockType slotLock (h.processor->rack().getSlot (0, false).lock);
        const juce::SpinLock::ScopedLockType effectLock (h.processor->rack().getSlot (5, true).lock);
        holding = true;
        while (! release)
            std::this_thread::yield();
        h.processor->unlockPins();
    });
    // Waits until all the locks are held; otherwise the blocks could run before the locks were
    // taken.
    while (! holding)
        std::this_thread::yield();

    h.processor->requestPin();
    for (int block = 0; block < 50; ++block)
        h.render (512); // would never return if it waited for a lock
    // The blocks returned without the pin lock, so the request is still unserved.
    EXPECT_EQ (h.processor->pinCount(), 0);

    release = true;
    holder.join();
    // Once the locks are released, a single block serves the waiting request.
    h.render (512);
    EXPECT_EQ (h.processor->pinCount(), 1);
}

TEST (ProcessorRealTime, ConstructingAndDestroyingIsComplete)
{
    // A host's compatibility query: build, ask, destroy, without prepare or a block.
    for (int i = 0; i < 3; ++i)
    {
        auto processor = std::make_unique<VemlaProcessor>();
        // The full set of 107 parameters exists straight after construction.
        EXPECT_EQ (processor->getParameters().size(), 107);
        EXPECT_TRUE (processor->producesMidi());
    }
}
