// The same settings and song position give the same audio and MIDI through the real
// VEMLA-DEMO.vst3, whatever the host did before: stopped blocks, block sizes, earlier
// plays, jumps, a second prepare, a restored state. The message thread is never pumped
// between blocks, as in an offline bounce.

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <array>
#include <map>

namespace
{
/** A play head that the render loop moves like a host: from the sample count since the start. */
class HostHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }

    bool playing = false;
    double bpm = 126.0;
    double ppq = 0.0;
};

struct Setting
{
    const char* name;     // the host's name of the parameter (UTF-8)
    float normalised;
};

struct MidiEvent
{
    long long sample;
    std::array<juce::uint8, 3> bytes;
    bool operator== (const MidiEvent& o) const { return sample == o.sample && bytes == o.bytes; }
};

struct Render
{
    std::vector<float> left, right;
    std::vector<MidiEvent> midi;
};

struct Scenario
{
    double rate = 48000.0;
    double bpm = 126.0;
    int block = 512;
    int stoppedBlocks = 0;
    double startBar = 0.0;
    double bars = 12.0;
    std::vector<Setting> settings;       // before the first block
    std::vector<Setting> change;         // set during bar changeBar - 1 ...
    int changeBar = -1;                  // ... and heard from this bar on
    bool secondPrepare = false;
    bool prepare = true;                 // false: go on from what the plug-in played before
};

// Busy: echo loud with long feedback (and its wow), skew and crush on, every lane on.
const std::vector<Setting> busy = {
    { "EKO NIV\xc3\x85", 1.0f }, { "EKO \xc3\x85TERKOPPLING", 0.85f }, { "SKEV", 0.6f }, { "KROSS", 0.3f },
    { "KICK EKO", 0.3f }, { "HAT EKO", 0.4f }, { "PERC EKO", 0.5f }, { "STAB EKO", 0.8f },
    // Targets: Stutter, M1, Ton, Filter, Eko-kast, Hacka, Kross, Rotera nästa (of 0..11).
    { "BANA 1 M\xc3\x85L", 6.0f / 11.0f }, { "BANA 2 M\xc3\x85L", 7.0f / 11.0f },
    { "BANA 3 M\xc3\x85L", 2.0f / 11.0f }, { "BANA 4 M\xc3\x85L", 1.0f / 11.0f },
    { "BANA 5 M\xc3\x85L", 3.0f / 11.0f }, { "BANA 6 M\xc3\x85L", 5.0f / 11.0f },
    { "BANA 7 M\xc3\x85L", 4.0f / 11.0f }, { "BANA 8 M\xc3\x85L", 11.0f / 11.0f },
    { "BANA 1 SP\xc3\x85R", 1.0f }, { "BANA 2 SP\xc3\x85R", 1.0f }, { "BANA 3 SP\xc3\x85R", 1.0f },
    { "BANA 4 SP\xc3\x85R", 1.0f }, { "BANA 5 SP\xc3\x85R", 1.0f }, { "BANA 6 SP\xc3\x85R", 1.0f },
    { "BANA 7 SP\xc3\x85R", 1.0f },
    { "BANA 1 SLAG", 5.0f / 32.0f }, { "BANA 3 SLAG", 3.0f / 32.0f }, { "BANA 6 SLAG", 2.0f / 32.0f },
    { "BANA 1 DJUP", 0.9f }, { "BANA 3 DJUP", 0.8f }, { "BANA 4 DJUP", 0.2f },
};

// A kick alone: every other track silent.
const std::vector<Setting> kickSolo = {
    { "HAT NIV", 0.0f }, { "CLICK NIV", 0.0f }, { "PERC NIV", 0.0f }, { "BAS NIV", 0.0f }, { "STAB NIV", 0.0f },
};

std::vector<Setting> joined (std::vector<Setting> a, const std::vector<Setting>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

constexpr float kitChoice (int row) { return (float) (row + 1) / 44.0f; }   // "KIT": AUTO + 44 kits

class Vst3Determinism : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double rate, int block)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, VEMLA_VST3_BUNDLE);
        if (found.size() != 1)
            return {};
        juce::String error;
        return format.createInstanceFromDescription (*found[0], rate, block, error);
    }

    static void apply (juce::AudioPluginInstance& plugin, const std::vector<Setting>& settings)
    {
        for (const auto& s : settings)
        {
            bool found = false;
            for (auto* p : plugin.getParameters())
            {
                if (p->getName (100) == juce::String::fromUTF8 (s.name))
                {
                    p->setValueNotifyingHost (s.normalised);
                    found = true;
                }
            }
            EXPECT_TRUE (found) << s.name;
        }
    }

    /** The state a plug-in saves with the scenario's settings. */
    juce::MemoryBlock stateOf (const Scenario& scenario)
    {
        auto source = load (scenario.rate, scenario.block);
        apply (*source, scenario.settings);
        juce::MemoryBlock state;
        source->getStateInformation (state);
        return state;
    }

    static long long samplesPerBar (const Scenario& scenario) { return (long long) std::llround (4.0 * 60.0 / scenario.bpm * scenario.rate); }

    /** Plays the scenario on a plug-in (a fresh one unless given) and records everything it outputs. */
    Render render (const Scenario& scenario, juce::AudioPluginInstance* existing = nullptr)
    {
        std::unique_ptr<juce::AudioPluginInstance> owned;
        if (existing == nullptr)
        {
            owned = load (scenario.rate, scenario.block);
            existing = owned.get();
        }
        auto& plugin = *existing;
        if (existing == owned.get())
            apply (plugin, scenario.settings);

        HostHead head;
        head.bpm = scenario.bpm;
        head.ppq = scenario.startBar * 4.0;
        plugin.setPlayHead (&head);
        if (scenario.prepare)
            plugin.prepareToPlay (scenario.rate, scenario.block);

        juce::AudioBuffer<float> buffer (2, scenario.block);
        juce::MidiBuffer midi;
        Render out;

        for (int i = 0; i < scenario.stoppedBlocks; ++i)
        {
            buffer.clear();
            midi.clear();
            plugin.processBlock (buffer, midi);
        }
        if (scenario.secondPrepare)
            plugin.prepareToPlay (scenario.rate, scenario.block);

        const auto total = (long long) std::llround (scenario.bars * 4.0 * 60.0 / scenario.bpm * scenario.rate);
        const auto changeAt = scenario.changeBar > 0 ? (long long) ((scenario.changeBar - scenario.startBar - 0.5) * 4.0 * 60.0 / scenario.bpm * scenario.rate) : -1;
        head.playing = true;
        bool changed = false;

        for (long long done = 0; done < total; done += scenario.block)
        {
            if (! changed && changeAt >= 0 && done >= changeAt)
            {
                apply (plugin, scenario.change);
                changed = true;
            }

            head.ppq = scenario.startBar * 4.0 + (double) done / scenario.rate * scenario.bpm / 60.0;
            buffer.clear();
            midi.clear();
            plugin.processBlock (buffer, midi);

            for (int i = 0; i < scenario.block; ++i)
            {
                out.left.push_back (buffer.getSample (0, i));
                out.right.push_back (buffer.getSample (1, i));
            }
            for (const auto m : midi)
                if (m.numBytes == 3)
                    out.midi.push_back ({ done + m.samplePosition, { m.data[0], m.data[1], m.data[2] } });
        }

        out.left.resize ((size_t) total);
        out.right.resize ((size_t) total);
        out.midi.erase (std::remove_if (out.midi.begin(), out.midi.end(), [total] (const MidiEvent& e) { return e.sample >= total; }),
                        out.midi.end());
        plugin.setPlayHead (nullptr);
        return out;
    }

    juce::VST3PluginFormat format;
};

/** The last sample at which two renders of the same length differ, or -1. */
long long lastDifference (const Render& a, const Render& b)
{
    for (auto i = (long long) std::min (a.left.size(), b.left.size()) - 1; i >= 0; --i)
        if (a.left[(size_t) i] != b.left[(size_t) i] || a.right[(size_t) i] != b.right[(size_t) i])
            return i;
    return -1;
}

/** The first sample at which two renders differ, or -1. */
long long firstDifference (const Render& a, const Render& b)
{
    const auto n = std::min (a.left.size(), b.left.size());
    for (size_t i = 0; i < n; ++i)
        if (a.left[i] != b.left[i] || a.right[i] != b.right[i])
            return (long long) i;
    return a.left.size() == b.left.size() ? -1 : (long long) n;
}

void expectSame (const Render& a, const Render& b, const std::string& what)
{
    EXPECT_EQ (firstDifference (a, b), -1) << what;
    EXPECT_TRUE (a.midi == b.midi) << what << ": " << a.midi.size() << " and " << b.midi.size() << " MIDI events";
}

double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) std::max<size_t> (1, to - from));
}
} // namespace

TEST_F (Vst3Determinism, StoppedBlocksBeforePlayChangeNothing)
{
    for (const auto& settings : { std::vector<Setting> {}, busy })
    {
        Scenario scenario;
        scenario.settings = settings;
        const auto reference = render (scenario);
        EXPECT_GT (rms (reference.left, 0, reference.left.size()), 0.01);

        for (int stopped : { 1, 37, 200 })
        {
            scenario.stoppedBlocks = stopped;
            expectSame (render (scenario), reference, std::to_string (stopped) + " stopped blocks");
        }

        scenario.stoppedBlocks = 3;
        scenario.secondPrepare = true;
        expectSame (render (scenario), reference, "a second prepare before playing");
    }
}

TEST_F (Vst3Determinism, BlockSizesChangeNothing)
{
    for (const auto& settings : { std::vector<Setting> {}, busy })
    {
        Scenario scenario;
        scenario.settings = settings;
        scenario.block = 512;
        const auto reference = render (scenario);

        for (int block : { 32, 64, 480, 1000, 4096 })
        {
            scenario.block = block;
            expectSame (render (scenario), reference, "block size " + std::to_string (block));
        }
    }
}

TEST_F (Vst3Determinism, EveryTempoAndRateRendersTheSameWithAnyBlockSize)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (double bpm : { 120.0, 126.0, 131.0, 137.3 })
        {
            Scenario scenario;
            scenario.settings = busy;
            scenario.rate = rate;
            scenario.bpm = bpm;
            scenario.bars = 6.0;
            scenario.block = 512;
            const auto reference = render (scenario);

            scenario.block = 1000;
            scenario.stoppedBlocks = 7;
            expectSame (render (scenario), reference, std::to_string (bpm) + " BPM at " + std::to_string (rate) + " Hz");
        }
    }
}

TEST_F (Vst3Determinism, MidiOutNeverRepeatsASoundingNote)
{
    Scenario scenario;
    scenario.settings = busy;
    scenario.bars = 48.0;
    scenario.block = 480;
    const auto r = render (scenario);

    std::map<int, bool> sounding;   // channel × 128 + note
    int noteOns = 0;
    for (const auto& e : r.midi)
    {
        const int key = (e.bytes[0] & 0x0F) * 128 + e.bytes[1];
        const bool on = (e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0;
        if (on)
        {
            ++noteOns;
            EXPECT_FALSE (sounding[key]) << "a second note-on of note " << (int) e.bytes[1] << " at sample " << e.sample;
            sounding[key] = true;
        }
        else if ((e.bytes[0] & 0xF0) == 0x80 || (e.bytes[0] & 0xF0) == 0x90)
        {
            sounding[key] = false;
        }
    }
    EXPECT_GT (noteOns, 1000);
}

TEST_F (Vst3Determinism, AKitSetBeforeTheFirstBlockOrAtABarIsHeardFromThere)
{
    Scenario before;
    before.settings = joined (kickSolo, { { "KIT", kitChoice (1) } });
    before.bars = 10.0;
    const auto first = render (before);
    for (int run = 0; run < 3; ++run)
        expectSame (render (before), first, "KIT set before the first block");

    Scenario other = before;
    other.settings = joined (kickSolo, { { "KIT", kitChoice (5) } });
    const auto otherKit = render (other);
    ASSERT_NE (firstDifference (first, otherKit), -1) << "the two kits' kicks differ";

    Scenario switched = before;
    switched.change = { { "KIT", kitChoice (5) } };
    switched.changeBar = 8;
    const auto a = render (switched);
    switched.block = 1000;
    expectSame (render (switched), a, "the same change with other block sizes");

    // Up to the bar the first kit plays; the new kick starts on the bar's first sample.
    const auto bar8 = (long long) (8.0 * 4.0 * 60.0 / switched.bpm * switched.rate);
    const auto differs = firstDifference (a, first);
    EXPECT_GE (differs, bar8 - 2);
    EXPECT_LE (differs, bar8 + 2);

    // A moment into the bar the kick sounds like the other kit's.
    std::vector<float> difference (a.left.size());
    for (size_t i = 0; i < difference.size(); ++i)
        difference[i] = a.left[i] - otherKit.left[i];
    const auto from = (size_t) bar8 + 480, to = (size_t) (bar8 + samplesPerBar (switched) / 4);
    EXPECT_LT (rms (difference, from, to), 0.01 * rms (otherKit.left, from, to));
}

TEST_F (Vst3Determinism, AStyleSetBeforeTheFirstBlockOrAtABarRendersTheSameEveryTime)
{
    Scenario scenario;
    scenario.settings = { { "STIL", 9.0f / 17.0f } };
    scenario.bars = 10.0;
    const auto first = render (scenario);
    expectSame (render (scenario), first, "STIL set before the first block");

    scenario.settings = {};
    scenario.change = { { "STIL", 4.0f / 17.0f } };
    scenario.changeBar = 8;
    const auto changed = render (scenario);
    scenario.block = 64;
    expectSame (render (scenario), changed, "STIL changed in bar 7");
}

TEST_F (Vst3Determinism, RestartsAndJumpsSoundTheSameOnceTheTailsHaveDecayed)
{
    // With the default echo feedback the echo's tail of before has died away (-180 dB)
    // after five bars; with a long feedback after fifteen.
    const struct { const char* what; std::vector<Setting> settings; long long identicalWithin; long long closeWithin; } table[] = {
        { "default settings", {}, 6, 6 },
        { "busy settings, echo feedback 0.85", busy, 16, 16 },
    };
    for (const auto& row : table)
    {
        Scenario fresh;
        fresh.settings = row.settings;
        fresh.startBar = 32.0;
        fresh.bars = 24.0;
        const auto reference = render (fresh);
        const long long bar = samplesPerBar (fresh);

        auto check = [&] (const Render& r, const char* how)
        {
            const auto differs = lastDifference (r, reference);
            const auto bars = differs < 0 ? 0 : differs / bar + 1;
            std::cout << row.what << ": after " << how << " identical from bar 32 + " << bars << std::endl;
            if (row.identicalWithin >= 0)
                EXPECT_LE (bars, row.identicalWithin) << row.what << ", " << how;

            const auto from = (size_t) (row.closeWithin * bar);
            for (size_t i = from; i < r.left.size(); ++i)
                ASSERT_LT (std::abs (r.left[i] - reference.left[i]), 1.0e-6f) << row.what << ", " << how << " at " << i;
        };

        // Played from bar 100, then the host jumps to bar 32 while playing.
        auto plugin = load (fresh.rate, fresh.block);
        apply (*plugin, row.settings);
        Scenario before = fresh;
        before.startBar = 100.0;
        before.bars = 2.0;
        render (before, plugin.get());

        Scenario onwards = fresh;
        onwards.prepare = false;
        auto jumped = render (onwards, plugin.get());
        check (jumped, "a jump");

        // The notes held at the jump are released on its first sample; the rest is the same.
        const auto released = std::find_if (jumped.midi.begin(), jumped.midi.end(),
                                            [] (const MidiEvent& e) { return e.sample > 0 || (e.bytes[0] & 0xF0) != 0x80; });
        jumped.midi.erase (jumped.midi.begin(), released);
        EXPECT_TRUE (jumped.midi == reference.midi) << row.what;

        // Stopped for a while, then started again at the same place.
        onwards.stoppedBlocks = 37;
        check (render (onwards, plugin.get()), "a stop and a restart");
    }
}

TEST_F (Vst3Determinism, ARestoredStatePlaysAtOnceAsIfSetByHand)
{
    Scenario scenario;
    scenario.settings = joined (busy, { { "KIT", kitChoice (9) }, { "SEED", 0.31f } });
    scenario.bars = 6.0;
    const auto byHand = render (scenario);

    const auto state = stateOf (scenario);

    // Restored and played at once, without the message loop running in between.
    auto plugin = load (scenario.rate, scenario.block);
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    expectSame (render (scenario, plugin.get()), byHand, "restored");
}

TEST_F (Vst3Determinism, AStateRestoredAfterPlayingSoundsAsInAFreshInstance)
{
    Scenario scenario;
    scenario.settings = joined (busy, { { "KIT", kitChoice (9) }, { "SEED", 0.31f } });
    scenario.bars = 6.0;

    const auto state = stateOf (scenario);

    auto fresh = load (scenario.rate, scenario.block);
    fresh->setStateInformation (state.getData(), (int) state.getSize());
    const auto reference = render (scenario, fresh.get());

    // The host skips a second prepareToPlay with the same rate and block size, so the
    // restore alone must leave nothing of before: no echo tail, no pump, no lane envelope.
    const struct { const char* what; std::vector<Setting> settings; bool prepare; } table[] = {
        { "default settings, then prepared", {}, true },
        { "busy settings, then prepared", busy, true },
        { "busy settings, restored while playing", busy, false },
    };
    for (const auto& row : table)
    {
        auto plugin = load (scenario.rate, scenario.block);
        apply (*plugin, row.settings);
        Scenario before;
        before.startBar = 20.0;
        before.bars = 4.0;
        render (before, plugin.get());

        plugin->setStateInformation (state.getData(), (int) state.getSize());
        Scenario restored = scenario;
        restored.prepare = row.prepare;
        auto r = render (restored, plugin.get());

        // The notes held from before are released on the first sample; the rest is the same.
        r.midi.erase (r.midi.begin(), std::find_if (r.midi.begin(), r.midi.end(), [] (const MidiEvent& e)
                                                    { return e.sample > 0 || (e.bytes[0] & 0xF0) != 0x80; }));
        expectSame (r, reference, row.what);
    }
}
