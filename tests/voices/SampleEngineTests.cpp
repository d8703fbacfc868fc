/*
 * Tests SampleEngine by building sine samples, storing raw pointers to them in mainSample or
 * altSample, setting params, tune and tempo, then calling prepare, noteOn and render, and checking
 * voiceState or the rendered buffers. Every test sets the sample and params before prepare and
 * calls noteOn only after prepare; the samples must outlive the engine because only pointers are
 * stored. The cases cover pitch per kind, the choice of alternate sample, voice stealing, chokes,
 * gate release, sample ends, mono and stereo, and the stab echo. The last test replays random
 * notes and pieces and requires the engine to match SampleBySampleModel bit for bit.
 */
#include "voices/SampleEngine.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vemla;
using vemla::test::StereoBuffer;
using vemla::test::makeSineSample;
using vemla::test::renderInto;
using vemla::test::rms;

namespace
{
// Output rate and recording rate of the test samples, so a note at recorded pitch steps 44100 /
// 48000 = 0.91875 source frames per output sample.
constexpr double kRate = 48000.0;
constexpr double kSourceRate = 44100.0;

// root is the key the sample is tagged with, with -1 for no key; p2 goes to setParam (2), tune to
// setTune, and expectedSemitones is the shift the engine must end up with.
struct PitchCase
{
    int kind, note, root;
    float p2, tune;
    double expectedSemitones;
};

// The table pins each kind's rule. For kicks p2 spans 0 to 1 for -1 to +1 semitone, and for hats
// and clicks -2 to +2. For bass with root 5, notes count from 41, so 43 is +2 and a tune of 3
// makes +5; far notes are held, 70 giving +19 and 20 giving -12. For stabs only the step within
// the octave counts and steps above five fold down: 55 is 7 above C and plays 5 down, 42 is 6
// above and plays 6 down.
const PitchCase pitchCases[] = {
    { SampleEngine::kick,  36, -1, 0.5f,  0.0f,  0.0 },
    { SampleEngine::kick,  60,  3, 1.0f,  0.0f,  1.0 },     // the tune knob moves kicks a semitone
    { SampleEngine::kick,  36, -1, 0.0f,  0.0f, -1.0 },
    { SampleEngine::hat,   42, -1, 1.0f,  0.0f,  2.0 },     // hats and clicks two
    { SampleEngine::click, 40,  5, 0.0f,  0.0f, -2.0 },
    { SampleEngine::perc,  80,  2, 0.0f,  0.0f,  5.0 },     // keyed percussion follows the note
    { SampleEngine::perc,  60,  2, 0.5f,  0.0f, -7.0 },     // at most seven down
    { SampleEngine::perc,  90, -1, 0.5f,  0.0f,  7.0 / 3.0 },
    { SampleEngine::perc,  75, -1, 1.0f,  0.0f,  1.0 },
    { SampleEngine::bass,  41,  5, 0.5f,  0.0f,  0.0 },     // F at note 41 plays as recorded
    { SampleEngine::bass,  70,  5, 0.5f,  0.0f, 19.0 },
    { SampleEngine::bass,  20,  5, 0.5f,  0.0f, -12.0 },
    { SampleEngine::bass,  53, -1, 1.0f,  0.0f,  0.0 },     // no key: recorded pitch for every note
    { SampleEngine::stab,  55,  0, 0.5f,  0.0f, -5.0 },     // up 7 folds to down 5
    { SampleEngine::stab,  53,  0, 0.5f,  0.0f,  5.0 },
    { SampleEngine::stab,  42,  0, 0.5f,  0.0f, -6.0 },
    { SampleEngine::stab,  61, -1, 0.5f,  0.0f,  0.0 },
    { SampleEngine::bass,  43,  5, 0.5f,  3.0f,  5.0 },     // the lane's retune adds on top
    { SampleEngine::kick,  36, -1, 0.5f, -4.5f, -4.5 },
};
} // namespace

TEST (SampleEngine, PitchFollowsTheRulesOfItsKind)
{
    for (const auto& c : pitchCases)
    {
        // A fresh sample and a fresh voice per case, so no earlier note or param leaks into the
        // next row.
        const auto sample = makeSineSample (1000, kSourceRate, c.root);
        SampleEngine voice (c.kind);
        voice.mainSample.store (sample.get());
        voice.setParam (2, c.p2);
        voice.setTune (c.tune);
        voice.prepare (kRate);
        // The last argument is a note length in samples; it does not affect the pitch being tested
        // here.
        voice.noteOn (c.note, 1.0f, false, 100);

        // Rate is the source step per output sample, 2^(semitones/12) scaled by source over output
        // rate; for the bass row with tune 3, 2^(5/12) × 0.91875 ≈ 1.2264.
        const double expectedRate = std::exp2 (c.expectedSemitones / 12.0) * kSourceRate / kRate;
        EXPECT_NEAR (voice.voiceState (0).rate, expectedRate, 1.0e-6)
            << "kind " << c.kind << " note " << c.note << " root " << c.root;
    }
}

TEST (SampleEngine, OpenHatNoteAndPercFlagTakeTheAlternateSample)
{
    // Both samples hold the same sine, so only their pointers tell them apart, and the check
    // compares pointers.
    const auto main = makeSineSample (1000);
    const auto alternate = makeSineSample (1000);

    // flag is noteOn's third argument; withAlternate says whether altSample is set at all. Hat
    // note 46 or perc with the flag selects the alternate, any other combination the main one.
    struct Case { int kind, note; bool flag, withAlternate; const SampleData* expected; };
    const Case cases[] = {
        { SampleEngine::hat,  46, false, true,  alternate.get() },
        { SampleEngine::hat,  46, false, false, main.get() },       // no open hat: the main sample
        { SampleEngine::hat,  42, true,  true,  main.get() },
        { SampleEngine::perc, 75, true,  true,  alternate.get() },
        { SampleEngine::perc, 75, false, true,  main.get() },
        { SampleEngine::perc, 75, true,  false, main.get() },
        { SampleEngine::kick, 46, true,  true,  main.get() },
    };

    for (const auto& c : cases)
    {
        SampleEngine voice (c.kind);
        voice.mainSample.store (main.get());
        if (c.withAlternate)
            voice.altSample.store (alternate.get());
        voice.prepare (kRate);
        voice.noteOn (c.note, 1.0f, c.flag, 0);
        // A missing alternate falls back to the main sample rather than leaving the note silent.
        EXPECT_EQ (voice.voiceState (0).sample, c.expected) << "kind " << c.kind << " note " << c.note;
    }
}

// Neither a null sample nor one with a single frame can start a voice; playback interpolates
// between a frame and the next, so at least two frames are needed.
TEST (SampleEngine, IgnoresNotesWithoutAPlayableSample)
{
    auto tooShort = std::make_shared<SampleData>();
    tooShort->channel0 = { 0.0f };

    for (const SampleData* sample : { (const SampleData*) nullptr, (const SampleData*) tooShort.get() })
    {
        SampleEngine voice (SampleEngine::perc);
        voice.mainSample.store (sample);
        voice.prepare (kRate);
        voice.noteOn (75, 1.0f, false, 0);
        EXPECT_FALSE (voice.voiceState (0).active);
        // The ignored note must leave exact zeros in the output, not only an inactive flag.
        EXPECT_EQ (renderInto (voice, 64).left, std::vector<float> (64, 0.0f));
    }
}

TEST (SampleEngine, TheSeventhOverlappingNoteStealsTheOldestVoice)
{
    const auto sample = makeSineSample (44100);
    SampleEngine voice (SampleEngine::perc);
    voice.mainSample.store (sample.get());
    voice.prepare (kRate);

    // Each note is rendered for 100 samples before the next, so every voice has moved away from
    // position 0 and their ages differ, voice 0 being the oldest.
    for (int n = 0; n < SampleEngine::kNumVoices; ++n)
    {
        voice.noteOn (75, 1.0f, false, 0);
        renderInto (voice, 100);
    }
    for (int v = 0; v < SampleEngine::kNumVoices; ++v)
    {
        ASSERT_TRUE (voice.voiceState (v).active) << v;
        ASSERT_GT (voice.voiceState (v).position, 0.0) << v;
    }

    // With every voice busy, the new note restarts voice 0 from position 0 with age 0 while the
    // others play on.
    voice.noteOn (75, 1.0f, false, 0);
    EXPECT_EQ (voice.voiceState (0).position, 0.0);
    EXPECT_EQ (voice.voiceState (0).age, 0u);
    for (int v = 1; v < SampleEngine::kNumVoices; ++v)
        EXPECT_GT (voice.voiceState (v).position, 0.0) << v;

    voice.noteOn (75, 1.0f, false, 0);       // next the second-oldest
    EXPECT_EQ (voice.voiceState (1).position, 0.0);
}

TEST (SampleEngine, KicksHatsAndBassCutTheirLastNoteWithinThreeMilliseconds)
{
    struct Case { int kind; bool chokes; };
    const Case cases[] = {
        { SampleEngine::kick, true }, { SampleEngine::hat, true }, { SampleEngine::bass, true },
        { SampleEngine::click, false }, { SampleEngine::perc, false }, { SampleEngine::stab, false },
    };

    const auto sample = makeSineSample (44100, kSourceRate, 0);
    for (const auto& c : cases)
    {
        SampleEngine voice (c.kind);
        voice.mainSample.store (sample.get());
        // Param 0 at 1.0 holds the envelope up long enough that a voice that is not choked stays
        // above 0.5 when checked below.
        voice.setParam (0, 1.0f);
        voice.prepare (kRate);

        voice.noteOn (46, 1.0f, false, 20000);   // an open hat on the HAT kind
        renderInto (voice, 480);
        // The second note lands in voice 1; for kick, hat and bass it marks voice 0 as choked, for
        // the others voice 0 keeps sounding.
        voice.noteOn (42, 1.0f, false, 20000);

        EXPECT_EQ (voice.voiceState (0).choked, c.chokes) << "kind " << c.kind;
        // 3 ms at 48 kHz is 144 samples, within which a choked voice must fall to 0.001 or lower.
        renderInto (voice, (int) (0.003 * kRate));
        if (c.chokes)
            EXPECT_LE (voice.voiceState (0).envelope, 0.001f) << "kind " << c.kind;   // -60 dB
        else
            EXPECT_GT (voice.voiceState (0).envelope, 0.5f) << "kind " << c.kind;
        EXPECT_TRUE (voice.voiceState (1).active) << "kind " << c.kind;
    }
}

TEST (SampleEngine, BassAndStabNotesReleaseAfterTheirLength)
{
    const auto sample = makeSineSample (44100, kSourceRate, 5);
    for (const int kind : { (int) SampleEngine::bass, (int) SampleEngine::stab })
    {
        SampleEngine voice (kind);
        voice.mainSample.store (sample.get());
        voice.setParam (0, 1.0f);
        voice.prepare (kRate);
        // A length of 960 samples, 20 ms at 48 kHz, so the gate has counted down to 0 after the
        // first render.
        voice.noteOn (41, 1.0f, false, 960);

        renderInto (voice, 960);
        const float atGateEnd = voice.voiceState (0).envelope;
        EXPECT_GT (atGateEnd, 0.85f) << "kind " << kind;
        EXPECT_EQ (voice.voiceState (0).gate, 0) << "kind " << kind;

        // Release times of 40 ms for bass and 120 ms for stab, 1920 and 5760 samples, over which
        // the envelope must fall to a thousandth of its value at the gate's end.
        const float releaseSeconds = kind == SampleEngine::bass ? 0.04f : 0.12f;
        renderInto (voice, (int) (releaseSeconds * kRate));
        EXPECT_NEAR (voice.voiceState (0).envelope / atGateEnd, 0.001f, 0.0002f) << "kind " << kind;
    }
}

TEST (SampleEngine, TheLastFrameFadesTowardTheAppendedZero)
{
    // A constant sample of four frames played at half speed: the final half-step
    // interpolates from the last frame toward the zero the bank appends, then stops.
    auto constant = std::make_shared<SampleData>();
    // The fifth entry is the zero the bank appends after four frames of 1.0; at half the output
    // rate the voice steps 0.5 frames per sample.
    constant->channel0 = { 1.0f, 1.0f, 1.0f, 1.0f, 0.0f };
    constant->sourceSampleRate = kRate / 2.0;

    SampleEngine voice (SampleEngine::click);
    voice.mainSample.store (constant.get());
    voice.prepare (kRate);
    voice.noteOn (60, 1.0f, false, 0);
    renderInto (voice, 8);
    // Eight steps of 0.5 reach position 4.0, the appended zero; the frames from 3.0 up to here
    // faded from 1.0 toward it.
    EXPECT_EQ (voice.voiceState (0).position, 4.0);
    EXPECT_TRUE (voice.voiceState (0).active);
    // At index 4 there is no next frame to interpolate toward, so the ninth sample ends the voice.
    renderInto (voice, 1);
    EXPECT_FALSE (voice.voiceState (0).active);
}

TEST (SampleEngine, MonoSamplesPlayOnBothSides)
{
    const auto mono = makeSineSample (4800);
    SampleEngine voice (SampleEngine::click);
    voice.mainSample.store (mono.get());
    voice.prepare (kRate);
    voice.noteOn (60, 1.0f, false, 0);
    const auto out = renderInto (voice, 2048);
    // A sample with only one channel feeds the same values to both sides, so the buffers must
    // match exactly.
    EXPECT_EQ (out.left, out.right);
    EXPECT_GT (rms (out.left, 0, 2048), 0.01);
}

TEST (SampleEngine, StabKindEchoesOnADottedEighth)
{
    const auto sample = makeSineSample (2000, kSourceRate, 0);
    SampleEngine voice (SampleEngine::stab);
    voice.mainSample.store (sample.get());
    // At 120 BPM a beat is 24000 samples at 48 kHz, so three quarters of a beat is 18000.
    voice.setTempo (120.0);
    voice.prepare (kRate);
    voice.noteOn (48, 1.0f, false, 2000);

    const int length = 20000;
    StereoBuffer out (length);
    for (int start = 0; start < length; start += 512)
        voice.render (out.left.data() + start, out.right.data() + start, std::min (512, length - start));

    EXPECT_EQ (voice.echoDelaySamples(), 18000);
    int firstDifference = -1;
    // The dry sound is identical on both sides, so the first sample where left and right differ
    // marks the first repeat, which must come within 64 samples after 18000.
    for (int i = 0; i < length && firstDifference < 0; ++i)
        if (out.left[(std::size_t) i] != out.right[(std::size_t) i])
            firstDifference = i;
    EXPECT_GE (firstDifference, 18000);
    EXPECT_LT (firstDifference, 18064);
}

TEST (SampleEngine, OtherKindsHaveNoEcho)
{
    const auto sample = makeSineSample (2000);
    SampleEngine voice (SampleEngine::perc);
    voice.mainSample.store (sample.get());
    voice.prepare (kRate);
    voice.noteOn (75, 1.0f, false, 0);
    // One second at 48 kHz is far past the end of the 2000-frame note, so any sound left after it
    // could only be an echo.
    renderInto (voice, 48000);
    EXPECT_EQ (renderInto (voice, 1024).left, std::vector<float> (1024, 0.0f));
}

TEST (SampleEngine, AMonoSampleSoundsExactlyLikeItsStereoCopy)
{
    // The mono path computes one side only; it must give the very numbers the stereo path
    // gives for the same sound on both sides, also after a real stereo sample has played.
    const auto mono = makeSineSample (9000);
    // doubled carries the mono data on both channels; wide carries the same left with a right of
    // -0.5 times it.
    auto doubled = std::make_unique<SampleData> (*mono);
    doubled->channel1 = doubled->channel0;
    auto wide = std::make_unique<SampleData> (*mono);
    wide->channel1 = wide->channel0;
    for (auto& x : wide->channel1)
        x *= -0.5f;

    for (int kind : { SampleEngine::perc, SampleEngine::stab })
    {
        SampleEngine a (kind), b (kind);
        a.mainSample.store (mono.get());
        b.mainSample.store (doubled.get());
        a.prepare (kRate);
        b.prepare (kRate);

        // Each note is 3000 samples long but rendered for only 1500 + 37 × note, so notes overlap
        // and piece lengths vary.
        for (int note = 0; note < 8; ++note)
        {
            a.noteOn (60 + note, 0.8f, false, 3000);
            b.noteOn (60 + note, 0.8f, false, 3000);
            const auto outA = renderInto (a, 1500 + 37 * note);
            const auto outB = renderInto (b, 1500 + 37 * note);
            ASSERT_EQ (outA.left, outB.left) << "kind " << kind << " note " << note;
            ASSERT_EQ (outA.right, outB.right) << "kind " << kind << " note " << note;
        }

        // A stereo note sets the two sides apart; mono notes after it still match.
        a.mainSample.store (wide.get());
        b.mainSample.store (wide.get());
        a.noteOn (60, 1.0f, false, 2000);
        b.noteOn (60, 1.0f, false, 2000);
        // Swapping the stored sample between noteOns works because each voice keeps the sample it
        // was started with.
        a.mainSample.store (mono.get());
        b.mainSample.store (doubled.get());
        a.noteOn (64, 1.0f, false, 2000);
        b.noteOn (64, 1.0f, false, 2000);
        const auto outA = renderInto (a, 30000);
        const auto outB = renderInto (b, 30000);
        EXPECT_EQ (outA.left, outB.left) << "kind " << kind;
        EXPECT_EQ (outA.right, outB.right) << "kind " << kind;
    }
}

namespace
{
/** The sample voice written the plain way, one sample after another: each voice reads,
    interpolates and decays sample by sample, the sums run through both low-passes, the
    drive, the saturator and the output level. The engine must give its very numbers. */
class SampleBySampleModel
{
public:
    // Keeps a reference to the engine, which must outlive the model; the model only reads
    // voiceState from it.
    explicit SampleBySampleModel (const SampleEngine& e) : engine (e) {}

    /** Takes over what noteOn decided: the new voice, who was choked, the ages. */
    void followNoteOn()
    {
        // Must run after every engine noteOn and before the next render. A voice active with age
        // 0, position 0 and envelope 1 is the one noteOn just started or stole, and is copied
        // whole with its sample, rate, gain and factors; the others take only age and choked,
        // which noteOn may change.
        for (int i = 0; i < SampleEngine::kNumVoices; ++i)
        {
            const auto& v = engine.voiceState (i);
            if (v.active && v.age == 0 && v.position == 0.0 && v.envelope == 1.0f)
                voices[i] = v;
            voices[i].age = v.age;
            voices[i].choked = v.choked;
        }
    }

    // brightness and drive01 must be the values the engine got as params 1 and 3, as the test
    // passes them, and rate the rate given to prepare.
    void render (float* left, float* right, int numSamples, float brightness, float drive01, float rate)
    {
        bool anyActive = false;
        for (const auto& v : voices)
            anyActive = anyActive || v.active;
        // With no voice playing the output and filter state are left untouched, which the engine
        // must mirror for the numbers to keep matching.
        if (! anyActive || numSamples <= 0)
            return;

        // Cutoff runs from 700 Hz at t = 0 to about 20 kHz at t = 1; brightness 0.6 gives t = 0.72
        // and about 7.8 kHz.
        const float cutoff = 700.0f * std::pow (28.571428f, std::clamp (0.3f + 0.7f * brightness, 0.0f, 1.0f));
        lowPassLeft.setCoefficients (cutoff, 0.707f, rate);
        lowPassRight.setCoefficients (cutoff, 0.707f, rate);
        // Drive spans 1 to 3.5; dividing by tanh of the drive brings a driven input of 1 back to
        // about 1 before the 0.85 level, e.g. drive 2.25 gives a norm of about 1.022.
        const float drive = 1.0f + 2.5f * drive01;
        const float norm = 1.0f / std::tanh (drive);

        int order[SampleEngine::kNumVoices];
        int playing = 0;
        for (int i = 0; i < SampleEngine::kNumVoices; ++i)
            if (voices[i].active)
                order[playing++] = i;
        // Oldest voice first, ties kept in index order, because float sums depend on the order of
        // addition and the engine's numbers must match bit for bit.
        std::stable_sort (order, order + playing, [this] (int a, int b) { return voices[a].age > voices[b].age; });

        for (int start = 0; start < numSamples; start += kRenderChunk)
        {
            const int n = std::min (numSamples - start, kRenderChunk);
            float sumL[kRenderChunk] = {}, sumR[kRenderChunk] = {};
            // A voice that ran out in an earlier piece stays in order but is skipped here.
            for (int k = 0; k < playing; ++k)
                if (voices[order[k]].active)
                    play (voices[order[k]], sumL, sumR, n);

            float outL[kRenderChunk], outR[kRenderChunk];
            lowPassLeft.lowBlock (sumL, outL, n);
            lowPassRight.lowBlock (sumR, outR, n);
            for (int j = 0; j < n; ++j)
            {
                outL[j] *= drive;
                outR[j] *= drive;
            }
            for (int j = 0; j < n; ++j)
            {
                // Adds into the caller's buffers, so they must start at zero as both buffers in
                // the test do.
                left[start + j] += saturate (outL[j]) * norm * 0.85f;
                right[start + j] += saturate (outR[j]) * norm * 0.85f;
            }
        }
    }

private:
    /** The saturator as the voice runs it: every sample with the operations of the
        four-lane fastTanh, also the last samples of a piece that fill no group of four. */
    static float saturate (float x)
    {
        return detail::fastTanhOfOne (x);
    }

    static void play (SampleEngine::Voice& v, float* sumL, float* sumR, int n)
    {
        const auto& ch0 = v.sample->channel0;
        // A channel1 whose length differs from channel0, such as the empty one of a mono sample,
        // is replaced by channel0.
        const auto& ch1 = v.sample->channel1.size() == ch0.size() ? v.sample->channel1 : ch0;
        for (int j = 0; j < n; ++j)
        {
            const auto index = (size_t) v.position;
            // Stopping when no next frame exists keeps index + 1 within the data; in a 5-entry
            // sample position 4.0 ends the voice.
            if (index + 1 >= ch0.size())
            {
                v.active = false;
                return;
            }
            // Linear interpolation: position 2.25 gives index 2 and frac 0.25, so ch[2] + 0.25 ×
            // (ch[3] − ch[2]).
            const float frac = (float) (v.position - (double) index);
            sumL[j] += v.envelope * v.gain * (ch0[index] + (ch0[index + 1] - ch0[index]) * frac);
            sumR[j] += v.envelope * v.gain * (ch1[index] + (ch1[index + 1] - ch1[index]) * frac);
            v.position += v.rate;

            // The envelope moves after the sample is summed. A choke overrides the rest; a
            // positive gate counts down under decay, a gate of 0 means release, and a negative
            // gate keeps decaying.
            if (v.choked)
                v.envelope *= v.chokeFactor;
            else if (v.gate > 0)
            {
                --v.gate;
                v.envelope *= v.decayFactor;
            }
            else
                v.envelope *= v.gate < 0 ? v.decayFactor : v.releaseFactor;

            // Below 0.0001, 80 dB down, the voice ends even if the sample has frames left.
            if (v.envelope < 0.0001f)
            {
                v.active = false;
                return;
            }
        }
    }

    const SampleEngine& engine;
    // The model's own copies, advanced only by play, so any drift from the engine shows at once.
    SampleEngine::Voice voices[SampleEngine::kNumVoices];
    StateVariableFilter lowPassLeft, lowPassRight;
};
} // namespace

TEST (SampleEngine, GivesTheNumbersOfTheSampleBySampleModel)
{
    // Overlapping and stolen notes, chokes, gates that end inside a piece, samples that end
    // inside a piece, quick decays that fall silent, mono and stereo samples, pieces of any length.
    const auto shortMono = makeSineSample (700, kSourceRate, 5);
    const auto longMono = makeSineSample (30000, kSourceRate, 5);
    // The true argument makes a two-channel sample; the loop then scales its right side by -0.8,
    // 0.2 and 1.2 in turn so the sides differ.
    auto wide = makeSineSample (20000, kSourceRate, 5, true);
    for (size_t i = 0; i < wide->channel1.size(); ++i)
        wide->channel1[i] *= (float) (i % 3) - 0.8f;

    struct Case { int kind; float decay; const SampleData* first; const SampleData* second; };
    const Case cases[] = {
        { SampleEngine::perc, 0.4f, longMono.get(), shortMono.get() },
        { SampleEngine::kick, 0.0f, longMono.get(), shortMono.get() },
        { SampleEngine::bass, 0.7f, longMono.get(), wide.get() },
        { SampleEngine::hat,  1.0f, wide.get(),     shortMono.get() },
        { SampleEngine::click, 0.05f, longMono.get(), wide.get() },
    };

    for (const auto& c : cases)
    {
        SampleEngine engine (c.kind);
        // Params go in before prepare, and the model is built afterward with the engine's prepared
        // state.
        engine.setParam (0, c.decay);
        engine.setParam (1, 0.6f);
        engine.setParam (3, 0.5f);
        engine.prepare (kRate);
        SampleBySampleModel model (engine);

        // A fixed seed for the linear congruential step below, so every run replays the same notes
        // and pieces.
        std::uint32_t random = 2024u;
        for (int call = 0; call < 400; ++call)
        {
            random = random * 1664525u + 1013904223u;
            // About one call in five starts a note; other bits pick the short or second sample one
            // time in three, a note of 40 to 63, a velocity of 0.3 to 0.9 and a length of 0 to
            // 2999 samples.
            if (random % 5 == 0)
            {
                engine.mainSample.store ((random >> 8) % 3 == 0 ? c.second : c.first);
                engine.noteOn (40 + (int) ((random >> 12) % 24), 0.3f + 0.1f * (float) ((random >> 4) % 7),
                               false, (int) ((random >> 16) % 3000));
                model.followNoteOn();
            }

            // Piece lengths of 0 to 149, including empty pieces, so gates and sample ends fall
            // anywhere inside a piece.
            const int n = (int) ((random >> 20) % 150);
            StereoBuffer expected (n), got (n);
            model.render (expected.left.data(), expected.right.data(), n, 0.6f, 0.5f, (float) kRate);
            engine.render (got.left.data(), got.right.data(), n);
            // Exact equality: any change in the engine's order of operations shows up here.
            ASSERT_EQ (got.left, expected.left) << "kind " << c.kind << ", call " << call;
            ASSERT_EQ (got.right, expected.right) << "kind " << c.kind << ", call " << call;
        }
    }
}
