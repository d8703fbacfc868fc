/*
 * Tests saving and restoring the processor's whole state: parameters, track sounds, learned
 * styles, pins and the plug-in rack. Loading puts parts in force at different times: pins wait for
 * an audio block and the rack waits for the message loop. Tests therefore pump messages until
 * isRestorePending is false, and often run a block before checking. The main check is equality of
 * saved bytes: saving a restored processor, even before the restore is in force, must give back
 * the state it loaded. Further tests cover a load from another thread, a processor destroyed
 * before its deferred rack restore, learned styles swapped while audio plays, malformed states,
 * and a load after playing.
 */
#include "StateTestSupport.h"
#include "ProcessorProbe.h"
#include "support/ProcessorHarness.h"

#include "LearnTestSupport.h"
#include "support/ProcessorHarness.h"

#include "processor/Ideas.h"
#include "processor/VemlaProcessor.h"
#include "rack/RackTestSupport.h"
#include "voices/SampleBank.h"

#include <atomic>
#include <thread>

using namespace vemla;

using namespace stateTest;
using namespace vemla::rackTest;

namespace
{
// An empty plug-in state, passed when loading fixture plug-ins into the rack.
juce::MemoryBlock noPluginState;

juce::MemoryBlock saved (VemlaProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void load (VemlaProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

void runBlock (VemlaProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

float parameter (VemlaProcessor& processor, const char* id)
{
    // Reads the value in the parameter's plain range, so tests compare against values such as 777
    // directly.
    return plainParameterValue (processor.parameterState(), id);
}

std::unique_ptr<VemlaProcessor> preparedProcessor()
{
    auto processor = std::make_unique<VemlaProcessor>();
    processor->prepareToPlay (48000.0, 512);
    return processor;
}

/** A processor with every part of its state set: parameters, track sounds, a learned style,
    pinned bars and a rack of fixture plug-ins with a knob map. */
std::unique_ptr<VemlaProcessor> fullyDressedProcessor()
{
    auto processor = preparedProcessor();
    setParameterById (processor->parameterState(), "seed", 777.0f);
    setParameterById (processor->parameterState(), "kaos", 0.6f);
    setParameterById (processor->parameterState(), "tempo", 133.0f);
    setParameterById (processor->parameterState(), "stil", 17.0f);

    // Covers three kinds of source: the synth, a vemla patch, and a sample name taken from the
    // track's sample list.
    processor->setTrackSound (0, "synt");
    processor->setTrackSound (1, "vemla:4:1234");
    processor->setTrackSound (3, vemla::listTrackSamples (3)[1]);

    ProcessorProbe::learnedStyles (*processor)[1] = learnedFixture();
    ProcessorProbe::activeLearnedStyle (*processor).store (1);
    ProcessorProbe::learnedStyleSerial (*processor).fetch_add (1);

    const vemla::PinnedBar pins[] { pinOf (4, "x...x...x...x..."), pinOf (9, "X.x.") };
    // Pins given by replacement are taken only by an audio block, hence the block right after.
    processor->requestPinReplacement (pins, 2);
    runBlock (*processor);

    // An empty string means the load succeeded. The last argument picks the effect side, which
    // getSlot (2, true) reads later.
    EXPECT_EQ (processor->rack().loadPluginIntoSlot (0, describe (synthBundle()), noPluginState, false), "");
    EXPECT_EQ (processor->rack().loadPluginIntoSlot (2, describe (effectBundle()), noPluginState, true), "");
    // The first value, 2, is the parameterIndex that the restore test checks through getMacro (0,
    // 1).
    processor->rack().setMacro (0, 1, { 2, 0.15f, 0.85f, -1.0f });
    return processor;
}

/** Runs the message loop until the condition holds or a few seconds have passed. */
template <typename Condition>
bool pumpMessagesUntil (Condition condition)
{
    // Runs at most 300 rounds of 10 ms, about three seconds. The final call reports whether the
    // condition has come true, including on the last round.
    for (int i = 0; i < 300 && ! condition(); ++i)
        runMessageLoopFor (10);

    return condition();
}
} // namespace

//==============================================================================
TEST (ProcessorState, SavingLoadingIntoANewProcessorAndSavingAgainGivesTheSameBytes)
{
    TemporaryHome home;
    // The fully dressed processor is destroyed at the end of this statement; only its saved bytes
    // are kept.
    const auto first = saved (*fullyDressedProcessor());

    auto restored = preparedProcessor();
    load (*restored, first);
    // Straight after the load, the rack restore is still waiting for the message loop.
    EXPECT_TRUE (restored->isRestorePending());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! restored->isRestorePending(); }));

    const auto second = saved (*restored);
    EXPECT_EQ (xmlTextOf (first), xmlTextOf (second));
    EXPECT_TRUE (first == second);

    // Every part is in force, not merely written back. (A block plays the mapped knobs, so
    // it comes after the save.)
    runBlock (*restored);
    EXPECT_EQ (parameter (*restored, "seed"), 777.0f);
    EXPECT_EQ (parameter (*restored, "tempo"), 133.0f);
    EXPECT_EQ (restored->getTrackSoundSource (1), "vemla:4:1234");
    EXPECT_EQ (restored->getTrackSoundLabel (0), "SYNT");
    EXPECT_EQ (restored->getLearnedStyleName(), utf8 ("M\xc3\x85NSKEN"));
    // The conductor must point at the style in the active slot of the processor's own
    // learned-style array.
    EXPECT_EQ (restored->readConductorSettings().learnedStyle, &ProcessorProbe::learnedStyles (*restored)[ProcessorProbe::activeLearnedStyle (*restored).load()].style);
    EXPECT_EQ (restored->pinCount(), 2);
    EXPECT_EQ (ProcessorProbe::pinnedBars (*restored)[1].bar, 9);
    ASSERT_NE (restored->rack().getSlot (0, false).instance, nullptr);
    ASSERT_NE (restored->rack().getSlot (2, true).instance, nullptr);
    EXPECT_EQ (restored->rack().getMacro (0, 1).parameterIndex, 2);
    // Whatever kit the restored settings resolve to, its index lies between 0 and 43.
    EXPECT_TRUE (juce::isPositiveAndBelow (restored->loadedKitIndex(), 44));
}

TEST (ProcessorState, ASaveRightAfterALoadWritesWhatTheLoadHasNotYetPutInForce)
{
    TemporaryHome home;
    const auto first = saved (*fullyDressedProcessor());

    // No block has taken the pins yet and the rack waits for the message loop.
    auto restored = preparedProcessor();
    load (*restored, first);
    ASSERT_TRUE (restored->isRestorePending());
    // The save must write the loaded pins and rack, not the empty ones still in force.
    EXPECT_TRUE (saved (*restored) == first);

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! restored->isRestorePending(); }));
    // After the restore is in force, the save still matches.
    EXPECT_TRUE (saved (*restored) == first);
}

TEST (ProcessorState, AStateLoadedAndSavedOnAnotherThreadLosesNothing)
{
    TemporaryHome home;
    const auto first = saved (*fullyDressedProcessor());

    auto restored = preparedProcessor();
    juce::MemoryBlock second;
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        // The host thread loads and saves back to back, without waiting for the restore in
        // between.
        load (*restored, first);
        second = saved (*restored);
        done = true;
    });

    // The message thread serves the copies the host thread asks for.
    const bool finished = pumpMessagesUntil ([&] { return done.load(); });
    // Joined before the ASSERT, because returning early with a joinable std::thread would call
    // std::terminate.
    host.join();
    ASSERT_TRUE (finished);
    EXPECT_TRUE (second == first);

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! restored->isRestorePending(); }));
    EXPECT_EQ (restored->getTrackSoundSource (1), "vemla:4:1234");
    EXPECT_EQ (restored->getLearnedStyleName(), utf8 ("M\xc3\x85NSKEN"));
    ASSERT_NE (restored->rack().getSlot (0, false).instance, nullptr);
    EXPECT_TRUE (saved (*restored) == first);
}

TEST (ProcessorState, TheDeferredRackRestoreDoesNothingOnceTheProcessorIsGone)
{
    TemporaryHome home;
    const auto first = saved (*fullyDressedProcessor());

    auto restored = preparedProcessor();
    load (*restored, first);
    // The processor is destroyed while its rack restore is still queued on the message loop.
    restored.reset();
    runMessageLoopFor (100);

    // The task found the token expired and touched nothing; a new instance is unaffected.
    auto next = preparedProcessor();
    runMessageLoopFor (50);
    EXPECT_EQ (next->rack().getSlot (0, false).instance, nullptr);
    EXPECT_FALSE (next->isRestorePending());
}

TEST (ProcessorState, LearnedStylesChangeHandsSafelyWhileTheAudioThreadPlays)
{
    TemporaryHome home;
    const auto withLearned = saved (*fullyDressedProcessor());

    juce::TemporaryFile loopFile (".mid");
    learntest::writeLoop (loopFile.getFile(), { { "KICK", learntest::repeatBar ({ { 0, 36 }, { 6, 36 }, { 10, 36 } }, 2) },
                                                { "BAS", learntest::repeatBar ({ { 2, 40, 100, 1 }, { 11, 43, 100, 1 } }, 2) } }, 2);

    testing_support::ScriptedPlayHead playHead;
    auto processor = preparedProcessor();
    processor->setPlayHead (&playHead);
    processor->setParameterById ("stil", (float) vemla::learnedStyleIndex);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        while (running)
        {
            midi.clear();
            processor->processBlock (buffer, midi);
            // Advances the play head by one block in quarter notes. For example, at 120 bpm: 512 /
            // 48000 s, about 0.01067 s, times 2 quarter notes per second gives about 0.0213.
            playHead.ppq = *playHead.ppq + 512.0 / 48000.0 * playHead.bpm / 60.0;
            ++blocks;
        }
    });

    // Each hand-off lets the audio thread play on with the new style before the next.
    auto playOn = [&blocks]
    {
        // Waits for three more blocks than now, so the audio thread has rendered with the newly
        // swapped style before the check.
        const int until = blocks.load() + 3;
        while (blocks.load() < until)
            std::this_thread::yield();
    };

    for (int round = 0; round < 20; ++round)
    {
        // Each round swaps the learned style twice while the audio thread keeps playing: once by
        // loading a state and once by learning from the MIDI loop.
        load (*processor, withLearned);
        playOn();
        EXPECT_EQ (processor->getLearnedStyleName(), learnedFixture().getName());

        processor->learnStyleFromMidi ({ loopFile.getFile() });
        playOn();
        EXPECT_NE (processor->getLearnedStyleName(), learnedFixture().getName());

        // A save made between swaps must still produce data.
        EXPECT_GT (saved (*processor).getSize(), 0u);
    }

    running = false;
    audio.join();
    // Lets the last rack restore run before the processor is destroyed.
    pumpMessagesUntil ([&] { return ! processor->isRestorePending(); });
}

TEST (ProcessorState, AStateWithoutALearnedStyleEndsTheActiveOne)
{
    TemporaryHome home;
    auto plain = preparedProcessor();
    // A state from a processor that never had a learned style or anything in its rack.
    const auto withoutLearned = saved (*plain);

    auto processor = fullyDressedProcessor();
    const int serial = ProcessorProbe::learnedStyleSerial (*processor).load();
    load (*processor, withoutLearned);

    EXPECT_EQ (ProcessorProbe::activeLearnedStyle (*processor).load(), -1);
    EXPECT_EQ (processor->getLearnedStyleName(), "");
    // The serial must change even though the loaded state brings no style.
    EXPECT_NE (ProcessorProbe::learnedStyleSerial (*processor).load(), serial);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! processor->isRestorePending(); }));
    // The dressed processor's synth is gone, because the loaded state has an empty rack.
    EXPECT_EQ (processor->rack().getSlot (0, false).instance, nullptr);
}

TEST (ProcessorState, HostileStatesLeaveAWorkingProcessorWithEveryGoodPartRestored)
{
    TemporaryHome home;

    for (const auto& hostile : hostileCases())
    {
        SCOPED_TRACE (hostile.name);

        // What the processor holds before the load, so a refused state can be seen to keep it.
        auto processor = preparedProcessor();
        setParameterById (processor->parameterState(), "seed", 555.0f);
        processor->setTrackSound (2, "synt");

        const auto bytes = hostile.bytes();
        load (*processor, bytes);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! processor->isRestorePending(); }));
        runBlock (*processor);
        runBlock (*processor);

        auto isSpoiled = [&] (Part part)
        {
            return std::find (hostile.spoiled.begin(), hostile.spoiled.end(), part) != hostile.spoiled.end();
        };

        // A refused state leaves the seed, slot 2's sound and the inactive learned style as they
        // were before the load.
        if (hostile.refused)
        {
            EXPECT_EQ (parameter (*processor, "seed"), 555.0f);
            EXPECT_EQ (processor->getTrackSoundSource (2), "synt");
            EXPECT_EQ (ProcessorProbe::activeLearnedStyle (*processor).load(), -1);
            continue;
        }

        // Every accepted case is expected to bring seed 42 and kaos 0.25, whatever else in it is
        // broken.
        EXPECT_EQ (parameter (*processor, "seed"), 42.0f);
        EXPECT_EQ (parameter (*processor, "kaos"), 0.25f);
        // pump only has to come out as a finite number.
        EXPECT_TRUE (std::isfinite (parameter (*processor, "pump")));

        // Parts that a case marks as spoiled are not checked; every other part must be restored in
        // full.
        if (! isSpoiled (soundsPart))
        {
            EXPECT_EQ (processor->getTrackSoundSource (0), "synt");
            EXPECT_EQ (processor->getTrackSoundSource (1), "vemla:4:1234");
            EXPECT_EQ (processor->getTrackSoundSource (2), "");
        }

        if (! isSpoiled (learnedPart))
            EXPECT_EQ (processor->getLearnedStyleName(), utf8 ("M\xc3\x85NSKEN"));

        if (! isSpoiled (pinsPart))
        {
            EXPECT_EQ (processor->pinCount(), 2);
            EXPECT_EQ (ProcessorProbe::pinnedBars (*processor)[0].bar, 4);
        }

        // The stored plug-in does not exist here: its slot stays empty, nothing else suffers.
        EXPECT_EQ (processor->rack().getSlot (2, true).instance, nullptr);

        // Whatever came in, the state writes and reads back to itself.
        const auto again = saved (*processor);
        // A second processor loads the state saved again, and its own save must match it byte for
        // byte.
        auto copy = preparedProcessor();
        load (*copy, again);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! copy->isRestorePending(); }));
        runBlock (*copy);
        EXPECT_TRUE (saved (*copy) == again);
    }
}

TEST (ProcessorState, AStateLoadedAfterPlayingSoundsAsInAProcessorThatNeverPlayed)
{
    // What played before (its echo tail, its lanes, a key set by a played note) is gone at
    // once, without a prepare in between.
    using testing_support::ProcessorHarness;
    ProcessorHarness source (false);
    // The state of a processor that has not played, loaded into both harnesses.
    const auto state = saved (*source.processor);
    const auto length = ProcessorHarness::samplesForQuarterNotes (16.0, 126.0);

    auto play = [&] (ProcessorHarness& h)
    {
        load (*h.processor, state);
        h.jumpTo (0.0, h.samplePosition);
        std::vector<float> out;
        // Renders 512-sample blocks until at least 16 quarter notes at 126 bpm are done,
        // collecting channel 0. Both runs render the same number of blocks.
        for (long long done = 0; done < length; done += 512)
        {
            h.render (512);
            out.insert (out.end(), h.buffer.getReadPointer (0), h.buffer.getReadPointer (0) + 512);
        }
        return out;
    };

    ProcessorHarness fresh (false);
    const auto reference = play (fresh);

    ProcessorHarness played (false);
    // Echo, lanes and a played note give the processor tails, lane movement and a changed key
    // before the load.
    played.set ("eko5", 1.0f);
    played.set ("b1mal", 1.0f);
    played.set ("b1spar", 6.0f);
    played.set ("b1djup", 1.0f);
    played.jumpTo (40.0, 0);
    played.renderSpan (ProcessorHarness::samplesForQuarterNotes (4.0, 126.0), { 512 });
    played.pendingMidi.push_back (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100));
    played.renderSpan (ProcessorHarness::samplesForQuarterNotes (4.0, 126.0), { 512 });

    ASSERT_EQ (ProcessorProbe::midiRootOverride (*played.processor).load(), 40) << "the played note set the key";

    // Requires sample-exact equality: nothing from the earlier playing may carry into the run
    // after the load.
    EXPECT_TRUE (play (played) == reference);
}
