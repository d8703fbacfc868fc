/*
 * Turns sorted note events into a stereo block. renderBlock cuts each block into segments at the
 * event offsets, dispatch starts each note on the voice chosen by its track's mode, and every
 * voice that has taken a note since the last reset renders into its track buffer. Hosted
 * instrument output, lane effects and the hosted track effect then act per track. mixTracks sums
 * the tracks into a kick bus, a main bus and the echo input, the bus effects and echoes run on the
 * main bus, and writeOutput ducks, drives and saturates the result. renderBlock writes nothing
 * until prepare has run.
 */
#include "processor/VoiceBank.h"

#include "voices/BassEngine.h"
#include "voices/ClickEngine.h"
#include "voices/Dsp.h"
#include "voices/HatEngine.h"
#include "voices/KickEngine.h"
#include "voices/PercEngine.h"
#include "voices/StabEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vemla
{

namespace
{
// A track's echo send at or below this counts as off unless a lane throw pushes it; the negated
// comparison in mixTracks also treats a NaN send as on.
constexpr float silentSend = 0.0001f;
// Caps send plus throw magnitude per sample, in both the vector and scalar mix paths.
constexpr float loudestSend = 1.5f;
// crush and skew at or below this skip their bus effect for the whole block.
constexpr float busAmountThreshold = 0.001f;
constexpr float pumpDuckDepth = 0.85f;
// Multiplies master before saturation; at the default master 0.8 the drive is 0.96.
constexpr float outputDrive = 1.2f;
// Scales the saturated signal, so a saturator output of ±1 becomes ±0.9.
constexpr float outputCeiling = 0.9f;
// setTempo clamps to this range only for the pump and beat length; the voices still receive the
// unclamped tempo.
constexpr double slowestPumpTempo = 40.0;
constexpr double fastestPumpTempo = 300.0;

// Zeros only the first numSamples entries; callers pass at most maxBlock, the size every buffer
// gets in prepare.
void clear (std::vector<float>& buffer, int numSamples)
{
    std::fill (buffer.begin(), buffer.begin() + numSamples, 0.0f);
}
} // namespace

// The synthesised voice is a different engine per track index, slot 0 (kickTrack) being the kick;
// sample and acid voices are created per track, the sample voice given its track index.
VoiceBank::VoiceBank()
{
    synth[0] = std::make_unique<vemla::KickEngine>();
    synth[1] = std::make_unique<vemla::HatEngine>();
    synth[2] = std::make_unique<vemla::ClickEngine>();
    synth[3] = std::make_unique<vemla::PercEngine>();
    synth[4] = std::make_unique<vemla::BassEngine>();
    synth[5] = std::make_unique<vemla::StabEngine>();

    for (int t = 0; t < tracks; ++t)
    {
        sample[t] = std::make_unique<vemla::SampleEngine> (t);
        acid[t] = std::make_unique<vemla::AcidEngine>();
    }
}

VoiceBank::~VoiceBank() = default;

void VoiceBank::prepare (double newSampleRate)
{
    // A host that reports no usable rate gets the voices' own default rather than NaN filters.
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // renderBlock clamps each piece to this, so every buffer below must hold at least maxBlock
    // samples.
    maxBlock = maxPieceSamples;

    for (int t = 0; t < tracks; ++t)
    {
        synth[t]->prepare (sampleRate);
        sample[t]->prepare (sampleRate);
        acid[t]->prepare (sampleRate);

        trackLeft[t].assign ((size_t) maxBlock, 0.0f);
        trackRight[t].assign ((size_t) maxBlock, 0.0f);
    }

    trackLanes.prepare ((float) sampleRate);

    // busLeft is among these, and isPrepared tests that it is non-empty, so renderBlock starts
    // working only after this line.
    for (auto* buffer : { &kickLeft, &kickRight, &busLeft, &busRight, &echoIn, &pumpEnvelope, &silence })
        buffer->assign ((size_t) maxBlock, 0.0f);
    for (auto& buffer : throwAmount)
        buffer.assign ((size_t) maxBlock, 0.0f);

    busSkew.prepare (sampleRate);
    echo.prepare (sampleRate);
    fadingEcho.prepare (sampleRate);

    // Only re-applied once a tempo has been set; before that, pumpCoefficient and beatSeconds keep
    // their initial values.
    if (tempo > 0.0)
        setTempo (tempo); // the pump's decay depends on the rate too

    // Runs last so voices, lanes and effects start silent at the new rate.
    reset();
}

void VoiceBank::reset()
{
    for (int t = 0; t < tracks; ++t)
    {
        synth[t]->reset();
        sample[t]->reset();
        acid[t]->reset();
        // Cleared flags make renderBlock skip every voice until its next note arrives.
        synthPlayed[t] = samplePlayed[t] = acidPlayed[t] = false;
    }

    trackLanes.reset();

    busCrush.reset();
    busSkew.reset();
    echo.reset();
    fadingEcho.reset();
    // With level 0 nothing ducks until the next kick-track event sets it back to 1.
    pumpLevel = 0.0f;
    pumpTrigger = false;
}

void VoiceBank::restartClocks() noexcept
{
    // Notes of another place in the song end here, as their MIDI notes do; a float state
    // they left behind would otherwise round differently in everything after it.
    for (int t = 0; t < tracks; ++t)
    {
        synth[t]->reset();
        sample[t]->reset();
        acid[t]->reset();
        synth[t]->restartClocks();
        sample[t]->restartClocks();
        acid[t]->restartClocks();
    }

    trackLanes.reset();

    // busCrush only has its clock restarted here; busSkew and both echoes are aligned to
    // songPosition in renderBlock.
    busCrush.restartClock();

    // What the echo holds rings out on its own, and the echo starts clean: once that tail has
    // died away, nothing of what played before the restart is left in the music.
    std::swap (echo, fadingEcho);
    // Whatever fadingEcho held before the swap is discarded here, so a second restart before the
    // first tail dies cuts that older tail off.
    echo.reset();
}

void VoiceBank::setTempo (double bpm)
{
    // Non-finite or non-positive tempos are ignored, leaving tempo, beat length and pump
    // coefficient unchanged.
    if (! std::isfinite (bpm) || bpm <= 0.0)
        return;

    // Stored so prepare can recompute the rate-dependent pump coefficient.
    tempo = bpm;

    for (int t = 0; t < tracks; ++t)
    {
        synth[t]->setTempo (bpm);
        sample[t]->setTempo (bpm);
    }

    const double clamped = std::clamp (bpm, slowestPumpTempo, fastestPumpTempo);
    // At 120 BPM this is 0.5 s; a tempo of 20 BPM is clamped to 40, giving 1.5 s.
    beatSeconds = (float) (60.0 / clamped);
    // The pump falls by 60 dB in half a beat.
    pumpCoefficient = std::exp (-6.9f / std::max ((float) (30.0 / clamped) * (float) sampleRate, 1.0f));
}

void VoiceBank::dispatch (const NoteEvent& e)
{
    if (e.track < 0 || e.track >= tracks)
        return;

    // Any kick-track event triggers the pump, even when a hosted instrument plays that track,
    // because this test precedes the hosted check.
    if (e.track == kickTrack)
        pumpTrigger = true;

    // Hosted tracks start no internal voice; their sound arrives through renderBlock's hosted
    // buffers.
    if (hostedInstrument[e.track] != 0)
        return;

    const bool flag = e.flag != 0;

    // The mode is read as each note starts; a mode change leaves notes already sounding on another
    // voice rendering, and any value other than sampled or acidSynth plays the synthesised voice.
    switch (mode[e.track].load (std::memory_order_relaxed))
    {
        case sampled:
            sample[e.track]->noteOn (e.note, e.velocity, flag, e.lengthSamples);
            samplePlayed[e.track] = true;
            break;
        case acidSynth:
            acid[e.track]->noteOn (e.note, e.velocity, flag, e.lengthSamples);
            acidPlayed[e.track] = true;
            break;
        default:
            synth[e.track]->noteOn (e.note, e.velocity, flag, e.lengthSamples);
            synthPlayed[e.track] = true;
            break;
    }
}

void VoiceBank::renderBlock (const NoteEvent* events, int numEvents, float* outLeft, float* outRight, int numSamples,
                             const float* const* hostedLeft, const float* const* hostedRight)
{
    if (! isPrepared())
        return;

    const vemla::ScopedFlushDenormals flushDenormals;

    // A negative count renders and writes nothing; a count over maxBlock renders and writes only
    // maxBlock samples, and songPosition advances by that clamped count.
    const int n = std::clamp (numSamples, 0, maxBlock);
    if (events == nullptr)
        numEvents = 0;

    for (int t = 0; t < tracks; ++t)
    {
        // Zeroed each block so a track whose voices are all skipped stays silent and hosted output
        // is added onto a cleared base.
        clear (trackLeft[t], n);
        clear (trackRight[t], n);
    }

    // Segments between event offsets, so every note starts at its exact sample.
    for (int pos = 0, next = 0; pos < n;)
    {
        // Every event with an offset at or before pos starts here, so negative or repeated offsets
        // start at the segment's first sample; events at or past n are never dispatched in this
        // block.
        while (next < numEvents && events[next].sampleOffset <= pos)
            dispatch (events[next++]);

        // The segment runs to the next event's offset, capped at n: events at 0 and 100 with n =
        // 256 give segments 0–100 and 100–256.
        const int end = next < numEvents ? std::min (std::max (pos + 1, events[next].sampleOffset), n) : n;

        // A kick note restarts the envelope at 1 at this segment's first sample, which is the
        // kick's own sample.
        if (pumpTrigger)
        {
            pumpLevel = 1.0f;
            pumpTrigger = false;
        }
        // pumpLevel persists, so the decay continues across segments and blocks.
        for (int i = pos; i < end; ++i)
        {
            pumpEnvelope[(size_t) i] = pumpLevel;
            pumpLevel *= pumpCoefficient;
        }

        for (int t = 0; t < tracks; ++t)
        {
            if (hostedInstrument[t] != 0)
                continue;

            float* left = trackLeft[t].data() + pos;
            float* right = trackRight[t].data() + pos;
            // Only voices that took a note since the last reset render; after a mode change two
            // voices of one track can sound together in the same buffers.
            if (synthPlayed[t])
                synth[t]->render (left, right, end - pos);
            if (samplePlayed[t])
                sample[t]->render (left, right, end - pos);
            if (acidPlayed[t])
                acid[t]->render (left, right, end - pos);
        }

        pos = end;
    }

    for (int t = 0; t < tracks; ++t)
    {
        // Hosted output is added only when the track is hosted and both of its pointers exist;
        // each hosted buffer must hold at least n samples.
        if (hostedInstrument[t] == 0 || hostedLeft == nullptr || hostedRight == nullptr
            || hostedLeft[t] == nullptr || hostedRight[t] == nullptr)
            continue;

        for (int i = 0; i < n; ++i)
        {
            trackLeft[t][(size_t) i] += hostedLeft[t][i];
            trackRight[t][(size_t) i] += hostedRight[t][i];
        }
    }

    if (lanes != nullptr)
    {
        float* left[tracks];
        float* right[tracks];
        for (int t = 0; t < tracks; ++t)
        {
            left[t] = trackLeft[t].data();
            right[t] = trackRight[t].data();
        }
        // Lane effects see each track's finished signal, voices plus hosted output.
        trackLanes.process (*lanes, left, right, n);
    }

    if (trackEffect != nullptr)
        for (int t = 0; t < tracks; ++t)
            trackEffect (trackEffectContext, t, trackLeft[t].data(), trackRight[t].data(), n);

    mixTracks (n);

    if (crush > busAmountThreshold)
    {
        busCrush.process (busLeft.data(), busRight.data(), n, crush);
        busCrush.clearStatesThatWentNonFinite();
    }

    if (skew > busAmountThreshold)
    {
        // Aligned to the song position before processing so its sweeps follow the song, not the
        // count of rendered blocks.
        busSkew.alignClock (songPosition);
        busSkew.process (busLeft.data(), busRight.data(), n, skew);
    }

    echo.alignClock (songPosition);
    // The echo runs every block on the mixed sends; its delay is echoBeats beats, e.g. 0.75 × 0.5
    // s = 0.375 s at 120 BPM.
    echo.process (echoIn.data(), busLeft.data(), busRight.data(), n,
                  beatSeconds * echoBeats, echoFeedback, echoTone, echoLevel);

    // The pre-restart echo keeps processing with silent input until it reports silence, then is
    // skipped.
    if (! fadingEcho.isSilent())
    {
        fadingEcho.alignClock (songPosition);
        fadingEcho.process (silence.data(), busLeft.data(), busRight.data(), n,
                            beatSeconds * echoBeats, echoFeedback, echoTone, echoLevel);
    }

    writeOutput (outLeft, outRight, n);
    // The next block continues from here unless setSongPosition sets another start.
    songPosition += n;
}

void VoiceBank::mixTracks (int n)
{
    // What each track sends to the echo: its send, pushed further by "Eko-kast" lane throws.
    const float* left[tracks];
    const float* right[tracks];
    const float* throws[tracks];
    bool sends[tracks];
    for (int t = 0; t < tracks; ++t)
    {
        left[t] = trackLeft[t].data();
        right[t] = trackRight[t].data();
        // laneSum fills this track's throwAmount and reports whether echo-throw lanes apply;
        // without lanes the throw stays null.
        const bool thrown = lanes != nullptr && lanes->laneSum (vemla::laneTargetEchoThrow, t, throwAmount[t].data(), n);
        throws[t] = thrown ? throwAmount[t].data() : nullptr;
        sends[t] = thrown || ! (echoSend[t] <= silentSend);
    }

    // One pass over the samples mixes every track: the kick on its own bus, the others on the
    // main bus, all into the echo's input, each sum taken in track order from zero.
    float* kickL = kickLeft.data();
    float* kickR = kickRight.data();
    float* busL = busLeft.data();
    float* busR = busRight.data();
    float* echo = echoIn.data();

    int i = 0;
   #if VEMLA_HAS_SSE2
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 loudest = _mm_set1_ps (loudestSend);
    // Every bit but the sign: and-ing with it gives the absolute value, as std::abs does in the
    // scalar path.
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));

    // Held in locals, which the stores below cannot overwrite, so the loop need not reload them.
    __m128 gains[tracks], sendLevels[tracks];
    for (int t = 0; t < tracks; ++t)
    {
        gains[t] = _mm_set1_ps (level[t]);
        sendLevels[t] = _mm_set1_ps (echoSend[t]);
    }

    // The send of a track at four samples: std::min (send + |throw|, loudest), NaN kept.
    auto sendAt = [&] (int t, int at)
    {
        const __m128 pushed = throws[t] != nullptr
                                ? _mm_add_ps (sendLevels[t], _mm_and_ps (_mm_loadu_ps (throws[t] + at), magnitude))
                                : _mm_add_ps (sendLevels[t], _mm_setzero_ps());
        // _mm_min_ps returns its second operand when either is NaN, so with loudest first a NaN
        // send passes through as it does in std::min (send, loudest).
        return _mm_min_ps (loudest, pushed);
    };

    // Four samples per step; the scalar loop finishes the remaining zero to three, e.g. n = 10
    // runs two vector steps and two scalar samples.
    for (; i + 4 <= n; i += 4)
    {
        __m128 echoSum = _mm_setzero_ps();
        __m128 busSumL = _mm_setzero_ps(), busSumR = _mm_setzero_ps();
        __m128 kickSumL = _mm_setzero_ps(), kickSumR = _mm_setzero_ps();

        for (int t = 0; t < tracks; ++t)
        {
            const __m128 g = gains[t];
            const __m128 l = _mm_loadu_ps (left[t] + i);
            const __m128 r = _mm_loadu_ps (right[t] + i);

            if (t == kickTrack)
            {
                kickSumL = _mm_add_ps (kickSumL, _mm_mul_ps (l, g));
                kickSumR = _mm_add_ps (kickSumR, _mm_mul_ps (r, g));
            }
            else
            {
                busSumL = _mm_add_ps (busSumL, _mm_mul_ps (l, g));
                busSumR = _mm_add_ps (busSumR, _mm_mul_ps (r, g));
            }

            if (sends[t])
                echoSum = _mm_add_ps (echoSum, _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (_mm_add_ps (l, r), half), g), sendAt (t, i)));
        }

        _mm_storeu_ps (kickL + i, kickSumL);
        _mm_storeu_ps (kickR + i, kickSumR);
        _mm_storeu_ps (busL + i, busSumL);
        _mm_storeu_ps (busR + i, busSumR);
        _mm_storeu_ps (echo + i, echoSum);
    }
   #endif

    for (; i < n; ++i)
    {
        float echoSum = 0.0f;
        float busSumL = 0.0f, busSumR = 0.0f, kickSumL = 0.0f, kickSumR = 0.0f;

        for (int t = 0; t < tracks; ++t)
        {
            const float g = level[t];
            const float l = left[t][i];
            const float r = right[t][i];
            (t == kickTrack ? kickSumL : busSumL) += l * g;
            (t == kickTrack ? kickSumR : busSumR) += r * g;

            if (sends[t])
            {
                // The same send formula as sendAt, sample by sample.
                const float send = std::min (echoSend[t] + (throws[t] != nullptr ? std::abs (throws[t][i]) : 0.0f), loudestSend);
                echoSum += (l + r) * 0.5f * g * send;
            }
        }

        kickL[i] = kickSumL;
        kickR[i] = kickSumR;
        busL[i] = busSumL;
        busR[i] = busSumR;
        echo[i] = echoSum;
    }
}

void VoiceBank::writeOutput (float* outLeft, float* outRight, int n)
{
    const float gain = master * outputDrive;
    const float duckDepth = pump * pumpDuckDepth;

    const float* envelope = pumpEnvelope.data();
    const float* busL = busLeft.data();
    const float* busR = busRight.data();
    const float* kickL = kickLeft.data();
    const float* kickR = kickRight.data();

    // One pass: duck, drive, saturate and hold under the ceiling. A NaN or infinity anywhere
    // in the mix comes out as silence, never as a click (|x| <= the largest float holds for
    // exactly the finite values). Four samples at a time take the saturator's vector form,
    // the rest its scalar form, as fastTanhInPlace splits a buffer.
    int i = 0;
   #if VEMLA_HAS_SSE2
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 depth = _mm_set1_ps (duckDepth);
    const __m128 drive = _mm_set1_ps (gain);
    const __m128 ceiling = _mm_set1_ps (outputCeiling);
    const __m128 largest = _mm_set1_ps (std::numeric_limits<float>::max());
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));

    for (; i + 4 <= n; i += 4)
    {
        // With envelope 1 and pump 0.5, duck = 1 - 0.425 = 0.575 on the main bus; the kick bus is
        // never ducked.
        const __m128 duck = _mm_sub_ps (one, _mm_mul_ps (depth, _mm_loadu_ps (envelope + i)));
        __m128 l = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (duck, _mm_loadu_ps (busL + i)), _mm_loadu_ps (kickL + i)), drive);
        __m128 r = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (duck, _mm_loadu_ps (busR + i)), _mm_loadu_ps (kickR + i)), drive);
        // The comparison is false for NaN and for infinities, whose magnitude exceeds the largest
        // float, so the and zeroes those lanes before saturation.
        l = _mm_and_ps (l, _mm_cmple_ps (_mm_and_ps (l, magnitude), largest));
        r = _mm_and_ps (r, _mm_cmple_ps (_mm_and_ps (r, magnitude), largest));
        _mm_storeu_ps (outLeft + i, _mm_mul_ps (vemla::detail::fastTanhOfFour (l), ceiling));
        _mm_storeu_ps (outRight + i, _mm_mul_ps (vemla::detail::fastTanhOfFour (r), ceiling));
    }
   #endif

    for (; i < n; ++i)
    {
        const float duck = 1.0f - duckDepth * envelope[i];
        const float l = (duck * busL[i] + kickL[i]) * gain;
        const float r = (duck * busR[i] + kickR[i]) * gain;
        outLeft[i] = vemla::fastTanh (std::abs (l) <= std::numeric_limits<float>::max() ? l : 0.0f) * outputCeiling;
        outRight[i] = vemla::fastTanh (std::abs (r) <= std::numeric_limits<float>::max() ? r : 0.0f) * outputCeiling;
    }
}

} // namespace vemla
