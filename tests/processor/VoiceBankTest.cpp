/*
 * Drives VoiceBank through renderBlock and checks the results against voices run by hand, against
 * values worked out in closed form, and against a second render of its own. TrackCapture hooks the
 * bank's per-track effect callback to copy each track's buffers at that point. Hosted supplies
 * per-track hosted-instrument buffers through pointer arrays passed to renderBlock. The tests
 * cover rendering before prepare, bad sample rates and piece length, sample-exact note starts,
 * voice choice by mode, ducking, levels and the output stage, non-finite samples, the echo tail,
 * an eight-bar render, and rendering without allocation.
 */
#include "processor/VoiceBank.h"
#include "support/AllocationCounter.h"
#include "support/NoteEvents.h"

#include "voices/BassEngine.h"
#include "voices/HatEngine.h"
#include "voices/KickEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace vemla;
using testing_support::note;

namespace
{
constexpr double rate = 48000.0;
constexpr int piece = 512;

enum Track { kick, hat, click, perc, bass, stab };

// Prepared at 48 kHz and set to 120 BPM, the tempo that the echo and lane timings below assume.
std::unique_ptr<VoiceBank> preparedBank()
{
    auto bank = std::make_unique<VoiceBank>();
    bank->prepare (rate);
    bank->setTempo (120.0);
    return bank;
}

/** Copies every track's buffers when the bank hands them to the hosted-effect seam. */
struct TrackCapture
{
    std::vector<float> left[VoiceBank::tracks], right[VoiceBank::tracks];

    // A plain function with a context pointer, so the bank can call it without knowing this type;
    // each call replaces the track's copy with its n samples, so only the last piece's buffers are
    // kept.
    static void capture (void* context, int track, float* l, float* r, int n)
    {
        auto& self = *static_cast<TrackCapture*> (context);
        self.left[track].assign (l, l + n);
        self.right[track].assign (r, r + n);
    }

    // The bank holds this raw pointer in trackEffectContext, so the capture must outlive every
    // render that can call it.
    void attach (VoiceBank& bank)
    {
        bank.trackEffect = &TrackCapture::capture;
        bank.trackEffectContext = this;
    }
};

/** A hosted instrument's output for every track. */
struct Hosted
{
    std::vector<float> left[VoiceBank::tracks], right[VoiceBank::tracks];
    const float* leftPointers[VoiceBank::tracks] = {};
    const float* rightPointers[VoiceBank::tracks] = {};

    // Every track starts as a piece of zeros, and the pointer arrays are set once to each vector's
    // storage.
    Hosted()
    {
        for (int t = 0; t < VoiceBank::tracks; ++t)
        {
            left[t].assign (piece, 0.0f);
            right[t].assign (piece, 0.0f);
            leftPointers[t] = left[t].data();
            rightPointers[t] = right[t].data();
        }
    }

    // std::fill writes in place, so the pointers taken in the constructor see the new values.
    void fill (int track, float value)
    {
        std::fill (left[track].begin(), left[track].end(), value);
        std::fill (right[track].begin(), right[track].end(), value);
    }
};

bool allFinite (const std::vector<float>& v)
{
    for (float x : v)
        if (! std::isfinite (x))
            return false;
    return true;
}

// Largest absolute value over [from, min(to, size)); an empty range gives 0.
float peak (const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX)
{
    float p = 0.0f;
    for (size_t i = from; i < std::min (to, v.size()); ++i)
        p = std::max (p, std::abs (v[i]));
    return p;
}
} // namespace

//==============================================================================
TEST (VoiceBank, RenderBeforePrepareWritesNothing)
{
    // Without prepare, renderBlock must leave both output buffers exactly as they were, 0.25 and
    // -0.25 here.
    VoiceBank bank;
    std::vector<float> left (piece, 0.25f), right (piece, -0.25f);
    const auto e = note (0, kick, 36);

    bank.renderBlock (&e, 1, left.data(), right.data(), piece);

    EXPECT_EQ (left, std::vector<float> (piece, 0.25f));
    EXPECT_EQ (right, std::vector<float> (piece, -0.25f));
}

TEST (VoiceBank, UnusableSampleRateFallsBackToTheDefault)
{
    // Zero, negative and NaN rates must each be replaced by 44100, and a kick note must still give
    // finite, non-silent output.
    for (double bad : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        VoiceBank bank;
        bank.prepare (bad);
        EXPECT_EQ (bank.getSampleRate(), 44100.0);

        const auto e = note (0, kick, 36);
        std::vector<float> left (piece), right (piece);
        bank.renderBlock (&e, 1, left.data(), right.data(), piece);
        EXPECT_TRUE (allFinite (left) && allFinite (right));
        EXPECT_GT (peak (left), 0.0f);
    }
}

TEST (VoiceBank, PiecesAreCutToFiveHundredTwelveSamples)
{
    auto bank = preparedBank();
    // 600 samples in one call: only the first 512 are rendered, so sample 511 is zero with no
    // notes playing and samples from 512 on keep their 0.25.
    std::vector<float> left (600, 0.25f), right (600, 0.25f);

    bank->renderBlock (nullptr, 0, left.data(), right.data(), 600);

    EXPECT_EQ (left[511], 0.0f);
    EXPECT_EQ (left[512], 0.25f);
    EXPECT_EQ (right[599], 0.25f);
}

//==============================================================================
struct SplitCase
{
    std::string name;
    std::vector<NoteEvent> events;
};

class VoiceBankSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P (VoiceBankSplit, NotesStartAtTheirExactSample)
{
    const auto& events = GetParam().events;
    auto bank = preparedBank();
    TrackCapture capture;
    capture.attach (*bank);
    std::vector<float> left (piece), right (piece);

    bank->renderBlock (events.data(), (int) events.size(), left.data(), right.data(), piece);

    // The same voices driven by hand, split where the events lie.
    vemla::KickEngine kickVoice;
    vemla::HatEngine hatVoice;
    kickVoice.prepare (rate);
    hatVoice.prepare (rate);
    std::vector<float> kickLeft (piece, 0.0f), kickRight (piece, 0.0f), hatLeft (piece, 0.0f), hatRight (piece, 0.0f);

    // Segment bounds are 0, each later offset once, and the piece end; offsets 0 and 100 give {0,
    // 100, 512}. An offset enters only when it is above the last bound, so events must be listed
    // in offset order.
    std::vector<int> bounds { 0 };
    for (const auto& e : events)
        if (e.sampleOffset > bounds.back())
            bounds.push_back (e.sampleOffset);
    bounds.push_back (piece);

    for (size_t s = 0; s + 1 < bounds.size(); ++s)
    {
        // Notes at this bound start before the segment renders; kick events go to the kick engine
        // and all others to the hat engine, the cast only giving both branches the IEngine type.
        for (const auto& e : events)
            if (e.sampleOffset == bounds[s])
                (e.track == kick ? (vemla::IEngine&) kickVoice : hatVoice).noteOn (e.note, e.velocity, e.flag != 0, e.lengthSamples);

        const int from = bounds[s], count = bounds[s + 1] - bounds[s];
        kickVoice.render (kickLeft.data() + from, kickRight.data() + from, count);
        hatVoice.render (hatLeft.data() + from, hatRight.data() + from, count);
    }

    // The bank's voices must produce exactly the samples of the hand-split render.
    EXPECT_EQ (capture.left[kick], kickLeft);
    EXPECT_EQ (capture.right[kick], kickRight);
    EXPECT_EQ (capture.left[hat], hatLeft);
    EXPECT_EQ (capture.right[hat], hatRight);
    // Non-zero peaks rule out a pass in which both sides are silent.
    EXPECT_GT (peak (capture.left[kick]), 0.0f);
    EXPECT_GT (peak (capture.left[hat]), 0.0f);
}

// Each case's name becomes the suffix of its test name; the third case starts a second kick at 100
// and a hat at 300.
INSTANTIATE_TEST_SUITE_P (Cases, VoiceBankSplit, ::testing::Values (
    SplitCase { "HatAtZeroKickAtHundred", { note (0, hat, 42), note (100, kick, 36) } },
    SplitCase { "TwoNotesAtOneOffset", { note (100, kick, 36), note (100, hat, 42) } },
    SplitCase { "KickAtZeroAndHundred", { note (0, kick, 36), note (100, kick, 36, 0.5f), note (300, hat, 46, 1.0f, 10, true) } }),
    [] (const auto& info) { return info.param.name; });

TEST (VoiceBank, TheTrackModeChoosesWhichVoiceTakesTheNote)
{
    // tone serves both as the bass track's sample in the bank and as the sample of the hand-run
    // sample voice.
    vemla::SampleData tone;
    for (int i = 0; i < 3000; ++i)
        tone.channel0.push_back (0.5f * std::sin (0.03f * (float) i));
    tone.channel0.push_back (0.0f);

    // Mode 7 lies outside 0 to 2, and the voice expected for it is the bass engine, the same as
    // for mode 0.
    for (int chosen : { 0, 1, 2, 7 })
    {
        auto bank = preparedBank();
        bank->mode[bass] = chosen;
        bank->sampleVoice (bass).mainSample.store (&tone);
        TrackCapture capture;
        capture.attach (*bank);
        const auto e = note (0, bass, 41, 0.8f, 300, true);
        std::vector<float> left (piece), right (piece);

        bank->renderBlock (&e, 1, left.data(), right.data(), piece);

        vemla::BassEngine bassVoice;
        // A fresh voice of the chosen kind is run by hand from the same note, and the bank's
        // capture for the bass track must match it exactly.
        vemla::SampleEngine sampleVoice (bass);
        vemla::AcidEngine acidVoice;
        sampleVoice.mainSample.store (&tone);
        vemla::IEngine& expectedVoice = chosen == 1 ? (vemla::IEngine&) sampleVoice
                                      : chosen == 2 ? (vemla::IEngine&) acidVoice
                                                    : (vemla::IEngine&) bassVoice;
        expectedVoice.prepare (rate);
        expectedVoice.noteOn (e.note, e.velocity, true, e.lengthSamples);
        std::vector<float> expectedLeft (piece, 0.0f), expectedRight (piece, 0.0f);
        expectedVoice.render (expectedLeft.data(), expectedRight.data(), piece);

        EXPECT_EQ (capture.left[bass], expectedLeft) << "mode " << chosen;
        EXPECT_GT (peak (expectedLeft), 0.0f) << "mode " << chosen;
    }
}

TEST (VoiceBank, KickDucksTheMainBusAtItsSampleEvenWhenHosted)
{
    auto bank = preparedBank();
    // Kick and hat are hosted; the kick's hosted buffer stays zero, so only the hat's 0.1 reaches
    // the output and the kick note shows only through the duck.
    bank->pump = 1.0f;
    bank->hostedInstrument[kick] = 1;
    bank->hostedInstrument[hat] = 1;
    Hosted hosted;
    hosted.fill (hat, 0.1f);
    const auto e = note (100, kick, 36);
    std::vector<float> left (piece), right (piece);

    bank->renderBlock (&e, 1, left.data(), right.data(), piece, hosted.leftPointers, hosted.rightPointers);

    // Before the kick, sample 99 is the hat's 0.1 through tanh(x × 0.8 × 1.2) × 0.9, about 0.0861;
    // at sample 100 the hat is expected at 0.15 of its level, about 0.0130.
    const float gain = 0.8f * 1.2f;
    EXPECT_NEAR (left[99], std::tanh (0.1f * gain) * 0.9f, 1.0e-6f);
    EXPECT_NEAR (left[100], std::tanh (0.15f * 0.1f * gain) * 0.9f, 1.0e-6f);
    EXPECT_GT (left[200], left[100]);   // the duck recovers
}

TEST (VoiceBank, EveryTrackReachesTheOutputAtItsLevelWhateverThePieceLength)
{
    // The kick on its own bus, the rest on the main bus, each at its level, then the drive and
    // the saturator: in pieces that the mixer takes four samples at a time and sample by sample.
    const float value[VoiceBank::tracks] = { 0.2f, -0.1f, 0.05f, 0.3f, -0.25f, 0.15f };
    const float levels[VoiceBank::tracks] = { 1.0f, 0.5f, 1.5f, 0.0f, 0.75f, 1.2f };
    // Worked through: tracks one to five sum to 0.0175 (perc's level of 0 removes its 0.3), the
    // kick adds 0.2, and tanh(0.2175 × 0.96) × 0.9 gives about 0.185 on every sample.
    float mix = 0.0f;
    for (int t = 1; t < VoiceBank::tracks; ++t)
        mix += value[t] * levels[t];
    const float expected = std::tanh ((mix + value[kick] * levels[kick]) * 0.8f * 1.2f) * 0.9f;

    // Lengths 1, 3, 7 and 509 leave a remainder after groups of four; 4 and 512 leave none.
    for (int length : { 1, 3, 4, 7, 509, 512 })
    {
        auto bank = preparedBank();
        Hosted hosted;
        for (int t = 0; t < VoiceBank::tracks; ++t)
        {
            bank->hostedInstrument[t] = 1;
            bank->level[t] = levels[t];
            hosted.fill (t, value[t]);
        }
        // Pre-filling with 9 shows whether anything past length is written.
        std::vector<float> left (piece, 9.0f), right (piece, 9.0f);

        bank->renderBlock (nullptr, 0, left.data(), right.data(), length, hosted.leftPointers, hosted.rightPointers);

        for (int i = 0; i < length; ++i)
        {
            ASSERT_NEAR (left[(size_t) i], expected, 1.0e-6f) << "length " << length << ", sample " << i;
            ASSERT_NEAR (right[(size_t) i], expected, 1.0e-6f) << "length " << length << ", sample " << i;
        }
        if (length < piece)
            EXPECT_EQ (left[(size_t) length], 9.0f) << "nothing past the piece is written";
    }
}

TEST (VoiceBank, ANonFiniteSampleIsSilencedInTheVectorPartAndTheTailOfAPiece)
{
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY })
    {
        auto bank = preparedBank();
        bank->hostedInstrument[hat] = 1;
        Hosted hosted;
        hosted.fill (hat, 0.1f);
        // Only the left channel gets the bad values, so right must stay at the clean level on
        // every sample, about 0.086, above 0.05.
        hosted.left[hat][1] = hosted.left[hat][5] = bad;   // seven samples: four at once, then three
        std::vector<float> left (7), right (7);

        bank->renderBlock (nullptr, 0, left.data(), right.data(), 7, hosted.leftPointers, hosted.rightPointers);

        for (int i = 0; i < 7; ++i)
        {
            const bool silenced = i == 1 || i == 5;
            // Exactly the two bad samples must be zero on the left; the other five keep the hat's
            // level.
            EXPECT_EQ (left[(size_t) i] == 0.0f, silenced) << bad << " at " << i;
            EXPECT_GT (right[(size_t) i], 0.05f) << bad << " at " << i;
        }
    }
}

TEST (VoiceBank, EchoTailPlaysOnAfterTheSendsCloseAndStaysSilentWithoutThem)
{
    for (bool sendFirstPiece : { true, false })
    {
        auto bank = preparedBank();
        bank->echoBeats = 0.25f;           // 6000 samples at 120 BPM and 48 kHz
        bank->echoFeedback = 0.5f;
        bank->hostedInstrument[hat] = 1;
        bank->echoSend[hat] = sendFirstPiece ? 1.0f : 0.0f;
        Hosted hosted;
        // Only the first sample of the first piece is non-zero; from the second piece on, the hat
        // is zero and its send closed.
        hosted.left[hat][0] = hosted.right[hat][0] = 0.5f;

        std::vector<float> out, left (piece), right (piece);
        for (int p = 0; p < 16; ++p)
        {
            bank->renderBlock (nullptr, 0, left.data(), right.data(), piece, hosted.leftPointers, hosted.rightPointers);
            out.insert (out.end(), left.begin(), left.end());
            hosted.fill (hat, 0.0f);
            bank->echoSend[hat] = 0.0f;
        }

        // The window 5900 to 6200 holds the first echo, which must sound though the send closed
        // after piece one; with no send, everything after sample 100 must be exactly silent.
        if (sendFirstPiece)
            EXPECT_GT (peak (out, 5900, 6200), 0.01f);
        else
            EXPECT_EQ (peak (out, 100), 0.0f);
    }
}

TEST (VoiceBank, NonFiniteTrackSampleComesOutAsZeroAndLaterPiecesAreClean)
{
    vemla::LaneModulator lanes;
    lanes.prepare (rate);
    // Four lanes on the hat, one per target, each with one step and one hit at depth 0.4.
    const int targets[] = { vemla::laneTargetFilter, vemla::laneTargetCrush, vemla::laneTargetChop, vemla::laneTargetEchoThrow };
    for (int l = 0; l < 4; ++l)
    {
        lanes.settings[l].target = targets[l];
        lanes.settings[l].track = hat;
        lanes.settings[l].steps = 1;
        lanes.settings[l].hits = 1;
        lanes.settings[l].depth = 0.4f;
    }

    // Each bad value runs with and without skew on a fresh bank, all sharing the one lanes object.
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), INFINITY })
    {
        for (float skew : { 0.0f, 0.6f })
        {
            auto bank = preparedBank();
            bank->lanes = &lanes;
            bank->crush = 0.4f;
            bank->skew = skew;
            bank->echoBeats = 0.125f;
            bank->echoSend[hat] = 1.0f;
            bank->hostedInstrument[hat] = 1;
            Hosted hosted;

            std::vector<float> left (piece), right (piece);
            for (int p = 0; p < 40; ++p)
            {
                for (int i = 0; i < piece; ++i)
                    hosted.left[hat][(size_t) i] = hosted.right[hat][(size_t) i] = 0.3f * std::sin (0.05f * (float) (p * piece + i));
                // Piece 20 gets one bad sample at left index 10; the buffer is rewritten every
                // piece, so it appears only once.
                if (p == 20)
                    hosted.left[hat][10] = bad;

                // p × 512 × 2 / 48000 beats, as two beats pass each second at 120 BPM.
                lanes.renderBlock (true, p * piece * 2.0 / rate, 120.0, piece);
                const auto e = note (0, kick, 36);
                // A kick starts every fourth piece; otherwise the event count is 0 and the note is
                // not read.
                bank->renderBlock (&e, p % 4 == 0 ? 1 : 0, left.data(), right.data(), piece, hosted.leftPointers, hosted.rightPointers);

                // Every piece must be finite, the one carrying the bad sample included.
                ASSERT_TRUE (allFinite (left) && allFinite (right)) << "piece " << p;
                if (p == 20)
                {
                    // The skew's delay brings the bad sample out a little later.
                    EXPECT_EQ (left[skew > 0.0f ? piece - 1 : 10], 0.0f) << "skew " << skew;
                }
                // After the bad piece both channels must still be audible, so the bad sample must
                // not silence later pieces.
                if (p > 20)
                {
                    ASSERT_GT (peak (left), 0.01f) << "piece " << p << ", skew " << skew;
                    ASSERT_GT (peak (right), 0.01f) << "piece " << p << ", skew " << skew;
                }
            }
        }
    }
}

//==============================================================================
namespace
{
/** A short decaying sine as a stand-in for an embedded sample. */
vemla::SampleData testSample()
{
    vemla::SampleData s;
    const int frames = 4000;
    for (int i = 0; i < frames; ++i)
        s.channel0.push_back (0.8f * std::exp (-(float) i / 800.0f) * std::sin (0.06f * (float) i));
    s.channel0.push_back (0.0f);
    s.sourceSampleRate = 44100.0;
    return s;
}

/** Eight bars of a busy techno pattern on all six tracks at 126 BPM, with lanes,
    echo, crush and skew on; PERC plays a sample and BAS the acid voice. */
std::vector<float> renderEightBars (const vemla::SampleData& sample)
{
    const double bpm = 126.0;
    // At 126 BPM a sixteenth is 48000 × 60 / 126 / 4 ≈ 5714.29 samples, and 128 steps need
    // ceil(731428.57) = 731429 samples.
    const double samplesPerStep = rate * 60.0 / bpm / 4.0;
    const int totalSteps = 8 * 16;
    const long totalSamples = (long) std::ceil (totalSteps * samplesPerStep);

    std::vector<NoteEvent> song;
    for (int s = 0; s < totalSteps; ++s)
    {
        // Each step starts at the floor of its exact position, so offsets rise in step order and
        // the piece loop can take them in sequence.
        const int at = (int) std::floor (s * samplesPerStep);
        const int step = s % 16;
        // Kick on every beat; a hat on every step, louder on steps 2, 6, 10 and 14 with note 46 on
        // 14; click on steps 4 and 12; perc on 3, 7 and 10; bass on odd steps, an octave up on
        // step 7; stab on 0 and 10. Bass and stab pitches shift from bar to bar.
        if (step % 4 == 0)
            song.push_back (note (at, kick, 36, 1.0f));
        if (step % 4 == 2)
            song.push_back (note (at, hat, step == 14 ? 46 : 42, 0.8f, 3000, step == 14));
        else
            song.push_back (note (at, hat, 42, 0.35f));
        if (step == 4 || step == 12)
            song.push_back (note (at, click, 39, 0.9f));
        if (step == 3 || step == 7 || step == 10)
            song.push_back (note (at, perc, 70 + step, 0.7f, 1000, step == 10));
        if (step % 2 == 1)
            song.push_back (note (at, bass, 36 + (s / 16 % 3) * 2 + (step == 7 ? 12 : 0), 0.8f, 2500, step == 7));
        if (step == 0 || step == 10)
            song.push_back (note (at, stab, 60 + (s / 16 % 2) * 3, 0.7f, 4000));
    }

    auto bank = preparedBank();
    bank->setTempo (bpm);
    bank->mode[perc] = VoiceBank::sampled;
    bank->mode[bass] = VoiceBank::acidSynth;
    bank->sampleVoice (perc).mainSample.store (&sample);
    bank->crush = 0.25f;
    bank->skew = 0.5f;
    bank->echoSend[hat] = 0.3f;
    bank->echoSend[stab] = 0.6f;
    bank->echoSend[perc] = 0.4f;
    bank->level[bass] = 1.2f;

    vemla::LaneModulator lanes;
    lanes.prepare (rate);
    // Five lanes on different targets and tracks, one of them reaching all tracks.
    lanes.settings[0] = { vemla::laneTargetFilter, bass, 16, 5, 0, 1, 0.8f, 0.4f };
    lanes.settings[1] = { vemla::laneTargetChop, hat, 8, 3, 1, 0, 0.7f, 0.1f };
    lanes.settings[2] = { vemla::laneTargetEchoThrow, stab, 5, 2, 0, 2, 1.0f, 0.5f };
    lanes.settings[3] = { vemla::laneTargetCrush, vemla::laneAllTracks, 7, 1, 0, 1, -0.6f, 0.3f };
    lanes.settings[4] = { vemla::laneTargetFilter, perc, 4, 1, 0, 3, -0.9f, 0.6f };
    bank->lanes = &lanes;

    std::vector<float> out;
    std::vector<float> left (piece), right (piece);
    std::vector<NoteEvent> events;
    size_t next = 0;
    // Pieces of 512 with a shorter last one: 731429 − 1428 × 512 leaves 293 samples.
    for (long start = 0; start < totalSamples; start += piece)
    {
        const int n = (int) std::min<long> (piece, totalSamples - start);
        events.clear();
        // Takes every event before this piece's end and moves its offset relative to the piece
        // start; events are in time order, so next only moves forward.
        while (next < song.size() && song[next].sampleOffset < start + n)
        {
            auto e = song[next++];
            e.sampleOffset -= (int) start;
            events.push_back (e);
        }
        // The lanes are rendered for each piece before the bank, which holds a pointer to them.
        lanes.renderBlock (true, (double) start * bpm / 60.0 / rate, bpm, n);
        bank->renderBlock (events.data(), (int) events.size(), left.data(), right.data(), n);
        // The output interleaves left and right.
        for (int i = 0; i < n; ++i)
        {
            out.push_back (left[(size_t) i]);
            out.push_back (right[(size_t) i]);
        }
    }
    return out;
}
} // namespace

TEST (VoiceBank, EightBarsRenderFiniteBoundedAudibleAndRepeatable)
{
    const auto sample = testSample();
    const auto first = renderEightBars (sample);

    ASSERT_TRUE (allFinite (first));
    // Peak must not exceed 1 and RMS must pass 0.05, over both channels interleaved.
    EXPECT_LE (peak (first), 1.0f);

    double energy = 0.0;
    for (float x : first)
        energy += (double) x * x;
    const double rms = std::sqrt (energy / (double) first.size());
    EXPECT_GT (rms, 0.05);

    const auto second = renderEightBars (sample);
    // A second render from a fresh bank must match the first bit for bit.
    EXPECT_TRUE (first == second);
}

TEST (VoiceBank, RenderingAllocatesNothing)
{
    const auto sample = testSample();
    auto bank = preparedBank();
    // Every track gets the sample and a 0.5 echo send, so whichever voice a mode picks has data to
    // play.
    for (int t = 0; t < VoiceBank::tracks; ++t)
    {
        bank->sampleVoice (t).mainSample.store (&sample);
        bank->echoSend[t] = 0.5f;
    }
    bank->crush = 0.5f;
    bank->skew = 0.5f;
    vemla::LaneModulator lanes;
    lanes.prepare (rate);
    for (int l = 0; l < vemla::laneCount; ++l)
        lanes.settings[l] = { 1 + l % 5, l % 7, 4, 3, 0, l, 0.8f, 0.3f };
    bank->lanes = &lanes;
    Hosted hosted;
    hosted.fill (perc, 0.2f);
    bank->hostedInstrument[perc] = 1;

    std::vector<NoteEvent> events;
    // maxEventsPerPiece events two samples apart, spread over all tracks, reused in every piece.
    for (int i = 0; i < maxEventsPerPiece; ++i)
        events.push_back (note (i * 2, i % VoiceBank::tracks, 36 + i % 40, 0.7f, 800, i % 3 == 0));
    std::vector<float> left (piece), right (piece);

    // Only allocations between start and stop are counted; the bank, lanes and events are all
    // built before it.
    test::AllocationCounter::start();
    for (int p = 0; p < 20; ++p)
    {
        for (int t = 0; t < VoiceBank::tracks; ++t)
            bank->mode[t].store (p % 3);
        lanes.renderBlock (true, p * piece * 2.0 / rate, 120.0, piece);
        bank->renderBlock (events.data(), (int) events.size(), left.data(), right.data(), piece,
                           hosted.leftPointers, hosted.rightPointers);
    }
    EXPECT_EQ (test::AllocationCounter::stop(), 0);
    EXPECT_TRUE (allFinite (left));
}
