/*
 * Drives VemlaProcessor through ProcessorHarness, which renders blocks against a scripted play
 * head and captures note events. ProcessorProbe reaches internal state such as the conductor's bar
 * cache, the sample rate and the learned styles. Most tests check that output follows the song
 * position and not how a host slices it into blocks: events and audio must match across block
 * sizes, scrubbing and twin instances. Others cover stopping, empty and odd buffers, tempo
 * clamping, keys set by incoming notes, which changes make the conductor plan bars anew, and what
 * prepareToPlay keeps or resets.
 */
#include "support/ProcessorHarness.h"
#include "ProcessorProbe.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vemla;

using testing_support::CapturedEvent;
using testing_support::ProcessorHarness;

namespace
{
constexpr double bpm = 126.0;
// Twelve quarter notes, three bars of four, converted to samples at the harness rate.
const long long threeBars = ProcessorHarness::samplesForQuarterNotes (12.0, bpm);

// Full energy: every track plays from the first bar, with the stutter lane on PERC.
void playEverything (ProcessorHarness& h)
{
    h.set ("energiAuto", 0.0f);
    h.set ("energi", 1.0f);
}

// Each call builds a fresh harness, so every size table starts from the same state.
std::vector<CapturedEvent> eventsForBlockSizes (const std::vector<int>& sizes, long long span)
{
    ProcessorHarness h;
    playEverything (h);
    h.playHead.bpm = bpm;
    h.renderSpan (span, sizes);
    return h.captured;
}

std::vector<int> randomSizes (int seed)
{
    juce::Random random (seed);
    std::vector<int> sizes;
    // A fixed seed gives the same 300 sizes from 0 to 1399 on every run, zero-length blocks
    // included.
    for (int i = 0; i < 300; ++i)
        sizes.push_back (random.nextInt (1400));
    return sizes;
}

// Half-open range, so an event exactly on the jump sample counts and one on the end sample does
// not.
std::vector<CapturedEvent> inSpan (const std::vector<CapturedEvent>& events, long long from, long long to)
{
    std::vector<CapturedEvent> out;
    for (const auto& e : events)
        if (e.sample >= from && e.sample < to)
            out.push_back (e);
    return out;
}
} // namespace

TEST (ProcessorBlocks, NoteEventsAreTheSameWhateverTheBlockSizes)
{
    const auto reference = eventsForBlockSizes ({ 512 }, threeBars);
    ASSERT_GT (reference.size(), 40u) << "three bars of the default song hold plenty of notes";

    const std::vector<std::vector<int>> tables = {
        { 1 }, { 76 }, { 511 }, { 513 }, { 1100 }, { 0, 512, 0, 76, 1 }, randomSizes (7), randomSizes (99),
    };
    for (const auto& sizes : tables)
    {
        const auto events = eventsForBlockSizes (sizes, threeBars);
        // sizes[0] only identifies the table in the failure message.
        ASSERT_EQ (events.size(), reference.size()) << "first block size " << sizes[0];
        for (size_t i = 0; i < events.size(); ++i)
            ASSERT_TRUE (events[i] == reference[i]) << "event " << i << " at sample " << events[i].sample
                                                    << " vs " << reference[i].sample << ", first block size " << sizes[0];
    }
}

TEST (ProcessorBlocks, ScrubbingBackGivesTheSameEventsAgain)
{
    ProcessorHarness h;
    playEverything (h);
    h.playHead.bpm = bpm;
    h.set ("b3mal", 0.0f); // no stutter: its repeats carry the note heard before the jump
    const long long fourBars = ProcessorHarness::samplesForQuarterNotes (16.0, bpm);
    h.renderSpan (fourBars, { 512 });
    const auto firstPass = h.captured;

    for (double bar : { 1.0, 0.0, 2.0 })
    {
        h.captured.clear();
        // Jump to the sample nearest the bar line, so both passes count the same samples.
        const long long start = ProcessorHarness::samplesForQuarterNotes (bar * 4.0, bpm);
        // The position in quarters is derived from the same sample count, start / rate * bpm / 60,
        // so ppq and sample position name the same instant; bar 1 gives 4.0 quarters.
        h.jumpTo ((double) start / ProcessorHarness::rate * bpm / 60.0, start);
        // Renders only up to the end of the first pass, with mixed block sizes, and compares
        // against the first pass's events from the jump point on.
        h.renderSpan (fourBars - start, { 333, 1024 });
        const auto again = h.captured;
        const auto expected = inSpan (firstPass, start, fourBars);
        ASSERT_EQ (again.size(), expected.size()) << "after scrubbing back to bar " << bar;
        for (size_t i = 0; i < again.size(); ++i)
            ASSERT_TRUE (again[i] == expected[i]) << "event " << i << " after scrubbing back to bar " << bar;
    }
}

TEST (ProcessorBlocks, TwoInstancesWithTheSameScriptGiveBitIdenticalAudio)
{
    ProcessorHarness a (false), b (false);
    juce::Random random (4242);

    struct Step { int size; double jumpTo; double tempo; bool playing; };
    std::vector<Step> script;
    // One script is built from seed 4242 and replayed to both instances: a jump to ppq 64 at step
    // 200, tempo 140 at step 300, a jump back to ppq 2 at step 400, and a stop from step 450 to
    // 469.
    for (int i = 0; i < 600; ++i)
    {
        Step s { random.nextInt (1100), -1.0, -1.0, true };
        if (i == 200) s.jumpTo = 64.0;
        if (i == 300) s.tempo = 140.0;
        if (i == 400) s.jumpTo = 2.0;
        if (i >= 450 && i < 470) s.playing = false;
        script.push_back (s);
    }

    bool anySound = false;
    for (const auto& s : script)
    {
        for (auto* h : { &a, &b })
        {
            if (s.jumpTo >= 0.0) h->playHead.ppq = s.jumpTo;
            if (s.tempo > 0.0) h->playHead.bpm = s.tempo;
            h->playHead.playing = s.playing;
            h->render (s.size);
        }
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < s.size; ++i)
            {
                const float x = a.buffer.getSample (channel, i);
                // Exact float equality, not a tolerance, because the claim is bit-identical
                // output.
                ASSERT_EQ (x, b.buffer.getSample (channel, i));
                ASSERT_TRUE (std::isfinite (x));
                anySound = anySound || x != 0.0f;
            }
    }
    // Guards against the test passing on silence alone.
    EXPECT_TRUE (anySound);
}

TEST (ProcessorBlocks, StoppedGivesExactSilenceAndNoEvents)
{
    // Stopped both with a reported position and with none.
    for (bool hasPosition : { true, false })
    {
        ProcessorHarness h;
        h.playHead.playing = false;
        h.playHead.hasPosition = hasPosition;
        for (int block = 0; block < 200; ++block)
        {
            // Block sizes alternate between 1100 and 256.
            h.render (block % 3 == 0 ? 1100 : 256);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < h.buffer.getNumSamples(); ++i)
                    ASSERT_EQ (h.buffer.getSample (channel, i), 0.0f);
            ASSERT_TRUE (h.midi.isEmpty());
        }
        EXPECT_TRUE (h.captured.empty());
        EXPECT_FALSE (h.processor->display().playing.load());
    }
}

TEST (ProcessorBlocks, AnEmptyBlockLeavesEverythingAsItWas)
{
    ProcessorHarness h;
    h.render (512);
    const float loadBefore = h.processor->display().load.load();
    const int stepBefore = h.processor->display().currentStep.load();

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), 0);
    // A zero-sample block with a note-on in it: the MIDI buffer, the step and the load figure must
    // all be as they were.
    h.processor->processBlock (empty, midi);

    EXPECT_EQ (midi.getNumEvents(), 1) << "incoming MIDI stays in place";
    EXPECT_EQ (h.processor->display().currentStep.load(), stepBefore);
    EXPECT_FALSE (std::isnan (h.processor->display().load.load()));
    EXPECT_EQ (h.processor->display().load.load(), loadBefore);
}

TEST (ProcessorBlocks, HostTempoIsClampedAndBrokenTransportsAreStopped)
{
    // Host tempo is held to 20..400 BPM, so 10 shows 20 and 1000 shows 400. A NaN or infinite
    // tempo stops playback and shows the default 126. A NaN position or one of 1e15 quarters also
    // stops playback but keeps the host's 120.
    const struct { double hostBpm; double ppq; bool playing; double shown; } cases[] = {
        { 10.0, 0.0, true, 20.0 },
        { 1000.0, 0.0, true, 400.0 },
        { 133.0, 0.0, true, 133.0 },
        { std::numeric_limits<double>::quiet_NaN(), 0.0, false, 126.0 },
        { std::numeric_limits<double>::infinity(), 0.0, false, 126.0 },
        { 120.0, std::numeric_limits<double>::quiet_NaN(), false, 120.0 },
        { 120.0, 1.0e15, false, 120.0 },
    };
    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.playHead.bpm = c.hostBpm;
        h.playHead.ppq = c.ppq;
        h.render (512);
        EXPECT_EQ (h.processor->display().bpm.load(), c.shown) << c.hostBpm;
        EXPECT_EQ (h.processor->display().playing.load(), c.playing) << c.hostBpm;
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (h.buffer.getSample (0, i)));
    }
}

TEST (ProcessorBlocks, ANotePlayedInSetsTheKeyUntilTheRootChoiceChanges)
{
    ProcessorHarness h;
    h.playHead.playing = false;
    auto key = [&] { return h.processor->display().key.load(); };

    h.render (64); // the first block drops any note played before it
    // The key is a MIDI note number. Every case here fits 36 plus the pitch class: G, index 7,
    // gives 43; note 61 gives 37; note 127 gives 43. The channel plays no part.
    EXPECT_EQ (key(), 43) << "G";

    const struct { juce::MidiMessage message; int expectedKey; } table[] = {
        { juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), 37 },
        { juce::MidiMessage::noteOn (5, 36, (juce::uint8) 1), 36 },
        { juce::MidiMessage::noteOn (1, 70, (juce::uint8) 0), 36 },  // velocity 0 is a note-off
        { juce::MidiMessage::noteOff (1, 50), 36 },
        { juce::MidiMessage::controllerEvent (1, 7, 100), 36 },
        { juce::MidiMessage::noteOn (16, 127, (juce::uint8) 127), 43 },
    };
    for (const auto& row : table)
    {
        h.pendingMidi.push_back (row.message);
        h.render (64);
        EXPECT_EQ (key(), row.expectedKey) << row.message.getDescription();
        // Incoming MIDI is consumed from the buffer, unlike the empty-block case, which leaves it
        // in place.
        EXPECT_TRUE (h.midi.isEmpty()) << "incoming MIDI is not passed on";
    }

    h.set ("rot", 9.0f); // A
    h.render (64);
    EXPECT_EQ (key(), 45);
    h.set ("rot", 7.0f); // back to G: the played root stays forgotten
    h.render (64);
    EXPECT_EQ (key(), 43);
}

TEST (ProcessorBlocks, ChaosKeepsTheCachedBarsWhileSeedPhraseAndPinsPlanAnew)
{
    // kaos, energi and las1 leave the cached bars in place, while seed, fras, langd, stil and a
    // pin request clear them.
    const struct { const char* what; std::function<void (ProcessorHarness&)> change; bool replans; } table[] = {
        { "kaos", [] (ProcessorHarness& h) { h.set ("kaos", 0.9f); }, false },
        { "energy", [] (ProcessorHarness& h) { h.set ("energi", 0.1f); }, false },
        { "lock", [] (ProcessorHarness& h) { h.set ("las1", 1.0f); }, false },
        { "seed", [] (ProcessorHarness& h) { h.set ("seed", 5.0f); }, true },
        { "phrase", [] (ProcessorHarness& h) { h.set ("fras", 3.0f); }, true },
        { "song length", [] (ProcessorHarness& h) { h.set ("langd", 4.0f); }, true },
        { "style", [] (ProcessorHarness& h) { h.set ("stil", 3.0f); }, true },
        { "pin", [] (ProcessorHarness& h) { h.processor->requestPin(); }, true },
    };
    for (const auto& row : table)
    {
        ProcessorHarness h;
        // Quarter 8 is the start of bar 2, so slot 0 of the cache holds bar 2 after one block.
        h.playHead.ppq = 8.0;
        h.render (512);
        auto& conductor = ProcessorProbe::conductor (*h.processor);
        ASSERT_EQ (conductor.cachedBar (0), 2) << row.what;

        h.playHead.playing = false; // stopped: no bar is asked for, so the cache shows what the change did
        row.change (h);
        h.render (512);
        // emptySlotMarker in slot 0 shows that the cache was cleared.
        EXPECT_EQ (conductor.cachedBar (0) == vemla::Conductor::emptySlotMarker, row.replans) << row.what;
    }
}

TEST (ProcessorBlocks, PiecesFollowTheSongNotTheHostsBlocks)
{
    ProcessorHarness h (false);
    std::vector<std::pair<int, int>> pieces;
    // The observer receives each piece's start within the block and its length; the vector reaches
    // it through the context pointer.
    h.processor->setEventObserver ([] (void* context, const NoteEvent*, int, int position, int length)
                                   { static_cast<std::vector<std::pair<int, int>>*> (context)->push_back ({ position, length }); },
                                   &pieces);

    // Playing: whole pieces at every 512th song sample; the last one reaches into the next block.
    h.render (1100);
    // Worked: a 1100-sample block gets pieces at 0, 512 and 1024. The last runs to song sample
    // 1536, which is 436 past the block's end, so the next block's only piece starts at 436. The
    // piece after it, at 2048, would start at 948, past 600.
    EXPECT_EQ (pieces, (std::vector<std::pair<int, int>> { { 0, 512 }, { 512, 512 }, { 1024, 512 } }));
    pieces.clear();
    h.render (600);
    EXPECT_EQ (pieces, (std::vector<std::pair<int, int>> { { 436, 512 } }));

    // Stopped: the block's own pieces, as nothing is scheduled.
    pieces.clear();
    h.playHead.playing = false;
    h.render (1100);
    // Stopped, pieces are cut to the block: 1024 + 76 = 1100.
    EXPECT_EQ (pieces, (std::vector<std::pair<int, int>> { { 0, 512 }, { 512, 512 }, { 1024, 76 } }));
}

TEST (ProcessorBlocks, AParameterChangedAfterManyQuietBlocksIsHeardFromTheNextPiece)
{
    // However the change reaches the parameter: the standalone's and tests' notifying set, or a
    // host's plain set followed by the listeners (as the VST3 wrapper does).
    const struct { const char* route; bool notifying; } table[] = { { "notifying", true }, { "plain", false } };
    for (const auto& row : table)
    {
        constexpr int changeBlock = 190;   // inside a piece, after 190 blocks without a change
        // Worked: 190 * 32 = 6080, and 6080 / 512 = 11 in integer division, so the next piece
        // starts at 12 * 512 = 6144. From there the changed instance is silent; before it, it
        // matches the reference sample for sample.
        constexpr long long nextPiece = (changeBlock * 32 / 512 + 1) * 512;
        ProcessorHarness reference (false), changed (false);
        for (int block = 0; block < 200; ++block)
        {
            if (block == changeBlock)
            {
                // volym 0 makes the change audible as exact silence.
                auto* volume = changed.processor->parameterState().getParameter ("volym");
                if (row.notifying)
                    volume->setValueNotifyingHost (0.0f);
                else
                {
                    volume->setValue (0.0f);
                    volume->sendValueChangedMessageToListeners (0.0f);
                }
            }
            reference.render (32);
            changed.render (32);
            for (int i = 0; i < 32; ++i)
            {
                const long long sample = (long long) block * 32 + i;
                const float heard = changed.buffer.getSample (0, i);
                if (sample < nextPiece)
                    ASSERT_EQ (heard, reference.buffer.getSample (0, i)) << row.route << " at sample " << sample;
                else
                    ASSERT_EQ (heard, 0.0f) << row.route << " at sample " << sample;
            }
        }
        // The reference's last block still sounds, so the silence check compares against real
        // output.
        EXPECT_NE (reference.buffer.getSample (0, 31), 0.0f) << "the reference plays on";
    }
}

TEST (ProcessorBlocks, TheDisplayFollowsTheSongInSmallBlocks)
{
    ProcessorHarness h (false);
    const long long twoBars = ProcessorHarness::samplesForQuarterNotes (8.0, h.playHead.bpm);
    int lastStep = -1;
    for (long long done = 0; done < twoBars + 64; done += 32)
    {
        h.render (32);
        const auto& display = h.processor->display();
        // After each 32-sample block, the shown bar matches the bar the probe reports.
        EXPECT_EQ (display.bar.load(), ProcessorProbe::shownBar (*h.processor).bar) << done;
        EXPECT_GE (display.currentStep.load(), lastStep) << done;
        lastStep = display.currentStep.load();
    }
    EXPECT_EQ (h.processor->display().bar.load(), 2);
    // currentStep never goes backwards and ends at 32 after two bars.
    EXPECT_EQ (lastStep, 32);
}

TEST (ProcessorBlocks, EventsComeSortedWithVelocitiesInRange)
{
    ProcessorHarness h;
    h.renderSpan (threeBars, { 777 });
    for (size_t i = 1; i < h.captured.size(); ++i)
        ASSERT_LE (h.captured[i - 1].sample, h.captured[i].sample);
    for (const auto& e : h.captured)
    {
        // Captured velocities stay within 0.05 to 1.0.
        EXPECT_GE (e.velocity, 0.05f);
        EXPECT_LE (e.velocity, 1.0f);
    }
}

TEST (ProcessorBlocks, OwnTransportStartsAtTheSongStartAndFollowsSpela)
{
    ProcessorHarness h;
    h.processor->setUsesOwnTransport (true);
    // With its own transport and no host position, spela and the tempo parameter drive playback.
    h.playHead.hasPosition = false;
    h.set ("tempo", 120.0f);

    h.render (4800);
    EXPECT_TRUE (h.captured.empty()) << "spela is off";
    EXPECT_FALSE (h.processor->display().playing.load());

    h.set ("spela", 1.0f);
    h.render (24000); // a quarter note at 120 BPM
    EXPECT_TRUE (h.processor->display().playing.load());
    EXPECT_EQ (h.processor->display().bpm.load(), 120.0);
    // 24000 samples is one quarter note, which is four steps, and the standalone position reads
    // 1.0 quarter.
    EXPECT_EQ (h.processor->display().currentStep.load(), 4);
    EXPECT_EQ (ProcessorProbe::standalonePosition (*h.processor), 1.0);
    EXPECT_FALSE (h.captured.empty()) << "the song starts with a kick";

    h.set ("spela", 0.0f);
    h.render (512);
    h.set ("spela", 1.0f);
    h.render (512);
    // Stopping and starting again resets the step to 0 instead of resuming.
    EXPECT_EQ (h.processor->display().currentStep.load(), 0) << "starting again starts at the song start";
}

TEST (ProcessorLifecycle, PrepareFallsBackToSafeValues)
{
    VemlaProcessor processor;
    // A zero or negative rate falls back to 44100, while a valid rate such as 96000 is kept.
    processor.prepareToPlay (0.0, 0);
    EXPECT_EQ (ProcessorProbe::sampleRate (processor), 44100.0);
    processor.prepareToPlay (-48000.0, 512);
    EXPECT_EQ (ProcessorProbe::sampleRate (processor), 44100.0);
    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (ProcessorProbe::sampleRate (processor), 96000.0);
}

TEST (ProcessorLifecycle, OnlyAStereoOutputIsSupported)
{
    VemlaProcessor processor;
    auto layoutWith = [] (const juce::AudioChannelSet& set)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        return layout;
    };
    EXPECT_TRUE (processor.isBusesLayoutSupported (layoutWith (juce::AudioChannelSet::stereo())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layoutWith (juce::AudioChannelSet::mono())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layoutWith (juce::AudioChannelSet::create5point1())));
    EXPECT_EQ (processor.getName(), "VEMLA DEMO");
    EXPECT_TRUE (std::isinf (processor.getTailLengthSeconds()));
}

TEST (ProcessorLifecycle, ASecondPrepareKeepsPinsAndPositionButRegeneratesBars)
{
    ProcessorHarness h;
    h.playHead.ppq = 20.0;
    h.render (512);
    h.processor->requestPin();
    h.render (512);
    // A pin request is taken during the next block, not at once.
    ASSERT_EQ (h.processor->pinCount(), 1);

    // A second prepare keeps the pin, clears the bar cache and resets the last tempo to -1.
    h.processor->prepareToPlay (44100.0, 256);
    EXPECT_EQ (h.processor->pinCount(), 1);
    EXPECT_EQ (ProcessorProbe::conductor (*h.processor).cachedBar (0), vemla::Conductor::emptySlotMarker);
    EXPECT_EQ (ProcessorProbe::lastTempo (*h.processor), -1.0);
}

TEST (ProcessorBlocks, AnActiveLearnedStyleIsWhatTheConductorPlays)
{
    ProcessorHarness h;
    playEverything (h);
    auto& p = *h.processor;
    EXPECT_EQ (p.readConductorSettings().learnedStyle, nullptr);

    // Slot 1 is filled from style table row 2 and its derived fields completed before it is made
    // active.
    ProcessorProbe::learnedStyles (p)[1].copyFrom (vemla::styleTable[2]);
    ProcessorProbe::learnedStyles (p)[1].completeUnsavedFields();
    ProcessorProbe::activeLearnedStyle (p) = 1;
    // stil 17, the last of the 18 entries, reaches the conductor as style 16 with learnedStyle
    // aimed at slot 1's style.
    h.set ("stil", 17.0f);

    const auto settings = p.readConductorSettings();
    EXPECT_EQ (settings.style, 16);
    EXPECT_EQ (settings.learnedStyle, &ProcessorProbe::learnedStyles (p)[1].style);

    h.renderSpan (ProcessorHarness::samplesForQuarterNotes (8.0, bpm), { 512 });
    EXPECT_FALSE (h.captured.empty());
    EXPECT_EQ (p.display().style.load(), 16);

    // A changed learned style plans the song anew.
    h.playHead.playing = false;
    h.render (512);
    ASSERT_NE (ProcessorProbe::conductor (p).cachedBar (0), vemla::Conductor::emptySlotMarker);
    // Bumping the serial counts as a changed learned style, which clears the cache.
    ProcessorProbe::learnedStyleSerial (p) += 1;
    h.render (512);
    EXPECT_EQ (ProcessorProbe::conductor (p).cachedBar (0), vemla::Conductor::emptySlotMarker);
}

TEST (ProcessorLifecycle, OddBuffersAndAMissingPrepareAreSafe)
{
    testing_support::ScriptedPlayHead head;
    VemlaProcessor unprepared;
    unprepared.setPlayHead (&head);
    juce::MidiBuffer midi;

    juce::AudioBuffer<float> stereo (2, 700);
    // Without prepareToPlay, a block renders silence instead of sound.
    unprepared.processBlock (stereo, midi);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ (stereo.getSample (0, i), 0.0f) << "nothing sounds before prepare";

    unprepared.prepareToPlay (48000.0, 512);
    // Buffers with 0, 1 or 3 channels after prepare must keep every sample finite.
    for (int channels : { 0, 1, 3 })
    {
        juce::AudioBuffer<float> buffer (channels, 600);
        for (int block = 0; block < 20; ++block)
        {
            midi.clear();
            unprepared.processBlock (buffer, midi);
            // Advances the head by the block's length in quarters: 600 / 48000 seconds times bpm /
            // 60.
            head.ppq = *head.ppq + 600 / 48000.0 * head.bpm / 60.0;
        }
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < 600; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }
}
