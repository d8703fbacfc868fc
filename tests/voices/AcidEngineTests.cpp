/*
 * Tests the acid voice. A row and seed always draw the same patch, whatever was drawn before, and
 * the drawn values stay inside that row of acidPatchTable. A patch selected through patchRow,
 * patchSeed and patchPending is drawn only at the next noteOn. Accents, gating, extreme settings
 * and gliding between notes are checked by rendering. Expected patches are fixed numbers, compared
 * field by field by expectPatchNear with a relative tolerance.
 */
#include "voices/AcidEngine.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

using namespace vemla;
using vemla::test::renderInto;
using vemla::test::rms;

namespace
{
// One known draw: the row and seed passed to randomisePatch, and the patch that must come out of
// it.
struct PatchCase
{
    int row, seed;
    AcidPatch expected;
};

// Builds an AcidPatch from its thirteen fields in the order the table below lists them, so that
// each table entry reads as one line of numbers.
AcidPatch makePatch (float cutoff, float resonance, float envelopeAmount, float decayMs, float subLevel,
                     float oscillator2Level, float oscillator2Ratio, float drive, float foldAmount,
                     float pulseWidthAmount, float morph, float accentDepth, int filterMode)
{
    AcidPatch p;
    p.cutoff = cutoff; p.resonance = resonance; p.envelopeAmount = envelopeAmount; p.decayMs = decayMs;
    p.subLevel = subLevel; p.oscillator2Level = oscillator2Level; p.oscillator2Ratio = oscillator2Ratio;
    p.drive = drive; p.foldAmount = foldAmount; p.pulseWidthAmount = pulseWidthAmount; p.morph = morph;
    p.accentDepth = accentDepth; p.filterMode = filterMode;
    return p;
}

// Worked out by hand from the draw, so a change of draw order or constants shows up here.
const PatchCase patchCases[] = {
    { 4, 1,    makePatch (222.684007f, 0.709554f, 0.697723f, 412.492805f, 0.316487f, 0.213191f, 2.01666f,
                          0.229677f, 0.016662f, 0.093711f, 0.853034f, 0.601368f, 1) },
    { 3, 77,   makePatch (194.07229f, 0.464266f, 0.298639f, 209.109142f, 0.629687f, 0.484665f, 0.75092f,
                          0.359708f, 0.034533f, 0.048977f, 0.241932f, 0.715225f, 0) },
    { 0, 9999, makePatch (535.170942f, 0.493896f, 0.311888f, 342.847186f, 0.325753f, 0.331491f, 1.344654f,
                          0.178367f, 0.007223f, 0.018102f, 0.036566f, 0.753645f, 0) },
};

// Each float field may differ by 1e-5 times the expected value, but by no less than 1e-5; for the
// first case's cutoff of 222.684 the allowed gap is about 0.0022. The filter mode is an integer
// and must match exactly.
void expectPatchNear (const AcidPatch& actual, const AcidPatch& expected, const char* what)
{
    auto near = [what] (float a, float e, const char* field)
    {
        EXPECT_NEAR (a, e, 1.0e-5f * std::max (1.0f, std::abs (e))) << what << " " << field;
    };
    near (actual.cutoff, expected.cutoff, "cutoff");
    near (actual.resonance, expected.resonance, "resonance");
    near (actual.envelopeAmount, expected.envelopeAmount, "envelope amount");
    near (actual.decayMs, expected.decayMs, "decay");
    near (actual.subLevel, expected.subLevel, "sub");
    near (actual.oscillator2Level, expected.oscillator2Level, "osc 2 level");
    near (actual.oscillator2Ratio, expected.oscillator2Ratio, "osc 2 ratio");
    near (actual.drive, expected.drive, "drive");
    near (actual.foldAmount, expected.foldAmount, "fold");
    near (actual.pulseWidthAmount, expected.pulseWidthAmount, "pulse width");
    near (actual.morph, expected.morph, "morph");
    near (actual.accentDepth, expected.accentDepth, "accent depth");
    EXPECT_EQ (actual.filterMode, expected.filterMode) << what;
}
} // namespace

// Each case is drawn by a fresh engine and by one that drew row 0 seed 5 first. Both must give the
// same patch, so a draw depends only on its row and seed and not on an earlier draw.
TEST (AcidEngine, ARowAndSeedNameOnePatch)
{
    for (const auto& c : patchCases)
    {
        AcidEngine a, b;
        a.randomisePatch (c.row, c.seed);
        b.randomisePatch (0, 5);               // a different patch first must not matter
        b.randomisePatch (c.row, c.seed);
        expectPatchNear (a.currentPatch(), c.expected, "drawn");
        expectPatchNear (b.currentPatch(), c.expected, "redrawn");
    }
}

// For every row and 300 seeds, each drawn field stays within that row's bounds. The cutoff gets a
// relative slack of 1e-4 on each side for rounding; the other fields are checked exactly.
TEST (AcidEngine, DrawnPatchesStayInsideTheirRow)
{
    for (int row = 0; row < kNumAcidPatches; ++row)
    {
        const auto& range = acidPatchTable[row];
        for (int seed = 0; seed < 300; ++seed)
        {
            AcidEngine acid;
            acid.randomisePatch (row, seed);
            const auto& p = acid.currentPatch();
            ASSERT_GE (p.cutoff, range.cutoffLow * 0.9999f) << row << ":" << seed;
            ASSERT_LE (p.cutoff, range.cutoffHigh * 1.0001f) << row << ":" << seed;
            ASSERT_GE (p.resonance, range.resonanceLow);
            ASSERT_LE (p.resonance, range.resonanceHigh);
            ASSERT_GE (p.decayMs, range.decayLow);
            ASSERT_LE (p.decayMs, range.decayHigh);
            ASSERT_LE (p.foldAmount, range.foldMaximum);
            ASSERT_LE (p.pulseWidthAmount, range.pulseWidthMaximum);
            ASSERT_EQ (p.filterMode, range.filterMode);
            // The morph is only ever drawn near one end or the other, never inside [0.25, 0.75).
            ASSERT_TRUE (p.morph < 0.25f || p.morph >= 0.75f);
        }
    }
}

// Two neighbouring seeds in the same row must not give the same cutoff, so the seed really feeds
// the draw.
TEST (AcidEngine, DifferentSeedsGiveDifferentPatches)
{
    AcidEngine a, b;
    a.randomisePatch (4, 1);
    b.randomisePatch (4, 2);
    EXPECT_NE (a.currentPatch().cutoff, b.currentPatch().cutoff);
}

// A fresh engine draws row 4 seed 1, which is patchCases[0], at its first note. Storing row 3,
// seed 77 and the pending flag selects patchCases[1]. The cutoff stays at its starting 400 until
// noteOn draws the patch, and noteOn then clears patchPending.
TEST (AcidEngine, ASelectedPatchIsDrawnAtTheNextNote)
{
    AcidEngine fresh;
    fresh.prepare (48000.0);
    fresh.noteOn (36, 1.0f, false, 100);
    expectPatchNear (fresh.currentPatch(), patchCases[0].expected, "row 4 seed 1 at the first note");

    AcidEngine selected;
    selected.prepare (48000.0);
    selected.patchRow.store (3);
    selected.patchSeed.store (77);
    selected.patchPending.store (true);
    EXPECT_EQ (selected.currentPatch().cutoff, 400.0f);    // nothing drawn before the note
    selected.noteOn (36, 1.0f, false, 100);
    expectPatchNear (selected.currentPatch(), patchCases[1].expected, "selected patch");
    EXPECT_FALSE (selected.patchPending.load());
}

// Rows above the table are held to row 9, and negative rows to row 0. The filter mode is the field
// compared because each row fixes it.
TEST (AcidEngine, AnOutOfRangeRowIsHeldToTheTable)
{
    AcidEngine acid;
    acid.randomisePatch (42, 3);
    EXPECT_EQ (acid.currentPatch().filterMode, acidPatchTable[9].filterMode);
    acid.randomisePatch (-5, 3);
    EXPECT_EQ (acid.currentPatch().filterMode, acidPatchTable[0].filterMode);
}

// The charge is read after 64 rendered samples of each note. Accents raise it to 1.6 and it stays
// there on a further accent. An unaccented note brings it down to 0.8, and the next accent takes
// it to 1.48.
TEST (AcidEngine, AccentsChargeUpToACap)
{
    struct Step { bool accent; float charge; };
    const Step steps[] = { { true, 1.0f }, { true, 1.6f }, { true, 1.6f }, { false, 0.8f }, { true, 1.48f } };

    AcidEngine acid;
    acid.prepare (48000.0);
    for (const auto& step : steps)
    {
        acid.noteOn (36, 1.0f, step.accent, 100);
        renderInto (acid, 64);
        EXPECT_NEAR (acid.accentChargeLevel(), step.charge, 1.0e-6f);
    }
}

// An accented note with a 4800-sample gate, which is 0.1 s at 48 kHz. The gated part must be
// audible, with an RMS over 0.01, and the last thousand samples of the second must be nearly
// silent, with an RMS under 1e-5.
TEST (AcidEngine, SoundsWhileGatedAndFallsSilentAfter)
{
    AcidEngine acid;
    acid.prepare (48000.0);
    acid.noteOn (36, 1.0f, true, 4800);
    const auto out = renderInto (acid, 48000);
    EXPECT_GT (rms (out.left, 0, 4800), 0.01);
    EXPECT_LT (rms (out.left, 47000, 48000), 1.0e-5);
}

// Every engine parameter is set to 1, with the last table row, a high note and an accent, at rates
// from 22.05 to 96 kHz. Every sample must be finite and smaller than 4 in magnitude.
TEST (AcidEngine, StaysFiniteAtLowRatesAndExtremeSettings)
{
    for (const double rate : { 22050.0, 32000.0, 96000.0 })
    {
        AcidEngine acid;
        for (int k = 0; k < kNumEngineParams; ++k)
            acid.setParam (k, 1.0f);
        acid.patchRow.store (9);
        acid.patchSeed.store (123);
        acid.patchPending.store (true);
        acid.prepare (rate);
        acid.noteOn (96, 1.0f, true, 20000);
        const auto out = renderInto (acid, 20000);
        for (const float x : out.left)
            ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 4.0f) << rate;
    }
}

// By 440 x 2^((n - 69) / 12), note 36 is about 65.4 Hz and note 48 about 130.8 Hz. A second note
// 4800 samples into a 9600-sample gate starts at the old frequency. After 0.06 s, which is 2880
// samples, it has moved one time constant: 130.8 - 65.4 x e^-1 ≈ 106.7 Hz.
TEST (AcidEngine, ANoteDuringTheGateSlidesAndALaterNoteJumps)
{
    constexpr double rate = 48000.0;
    const float from = 440.0f * std::exp2 ((36 - 69) / 12.0f);
    const float to = 440.0f * std::exp2 ((48 - 69) / 12.0f);

    AcidEngine sliding;
    sliding.prepare (rate);
    sliding.noteOn (36, 1.0f, false, 9600);
    renderInto (sliding, 4800);
    sliding.noteOn (48, 1.0f, false, 9600);
    EXPECT_EQ (sliding.frequencyHz(), from);
    renderInto (sliding, (int) (0.06 * rate));            // one time constant
    EXPECT_NEAR (sliding.frequencyHz(), to + (from - to) * std::exp (-1.0f), 0.05f);

    // The first gate lasts 480 samples and 4800 are rendered, so the next note starts with no gate
    // open and must land on its own frequency at once.
    AcidEngine jumping;
    jumping.prepare (rate);
    jumping.noteOn (36, 1.0f, false, 480);
    renderInto (jumping, 4800);                           // the gate has closed
    jumping.noteOn (48, 1.0f, false, 9600);
    EXPECT_EQ (jumping.frequencyHz(), to);
}
