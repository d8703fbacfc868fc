#include "processor/VoiceBank.h"

#include "voices/BassEngine.h"
#include "voices/ClickEngine.h"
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
constexpr float silentSend = 0.0001f;
constexpr float loudestSend = 1.5f;
constexpr float busAmountThreshold = 0.001f;
constexpr float pumpDuckDepth = 0.85f;
constexpr float outputDrive = 1.2f;
constexpr float outputCeiling = 0.9f;
constexpr double slowestPumpTempo = 40.0;
constexpr double fastestPumpTempo = 300.0;

void clear (std::vector<float>& buffer, int numSamples)
{
    std::fill (buffer.begin(), buffer.begin() + numSamples, 0.0f);
}
} // namespace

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

    for (auto* buffer : { &kickLeft, &kickRight, &busLeft, &busRight, &echoIn, &pumpEnvelope, &modulation, &silence })
        buffer->assign ((size_t) maxBlock, 0.0f);

    busSkew.prepare (sampleRate);
    echo.prepare (sampleRate);
    fadingEcho.prepare (sampleRate);

    if (tempo > 0.0)
        setTempo (tempo); // the pump's decay depends on the rate too

    reset();
}

void VoiceBank::reset()
{
    for (int t = 0; t < tracks; ++t)
    {
        synth[t]->reset();
        sample[t]->reset();
        acid[t]->reset();
        synthPlayed[t] = samplePlayed[t] = acidPlayed[t] = false;
    }

    trackLanes.reset();

    busCrush.reset();
    busSkew.reset();
    echo.reset();
    fadingEcho.reset();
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

    busCrush.restartClock();

    // What the echo holds rings out on its own, and the echo starts clean: once that tail has
    // died away, nothing of what played before the restart is left in the music.
    std::swap (echo, fadingEcho);
    echo.reset();
}

void VoiceBank::setTempo (double bpm)
{
    if (! std::isfinite (bpm) || bpm <= 0.0)
        return;

    tempo = bpm;

    for (int t = 0; t < tracks; ++t)
    {
        synth[t]->setTempo (bpm);
        sample[t]->setTempo (bpm);
    }

    const double clamped = std::clamp (bpm, slowestPumpTempo, fastestPumpTempo);
    beatSeconds = (float) (60.0 / clamped);
    // The pump falls by 60 dB in half a beat.
    pumpCoefficient = std::exp (-6.9f / std::max ((float) (30.0 / clamped) * (float) sampleRate, 1.0f));
}

void VoiceBank::dispatch (const NoteEvent& e)
{
    if (e.track < 0 || e.track >= tracks)
        return;

    if (e.track == kickTrack)
        pumpTrigger = true;

    if (hostedInstrument[e.track] != 0)
        return;

    const bool flag = e.flag != 0;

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

    const int n = std::clamp (numSamples, 0, maxBlock);
    if (events == nullptr)
        numEvents = 0;

    for (int t = 0; t < tracks; ++t)
    {
        clear (trackLeft[t], n);
        clear (trackRight[t], n);
    }

    // Segments between event offsets, so every note starts at its exact sample.
    for (int pos = 0, next = 0; pos < n;)
    {
        while (next < numEvents && events[next].sampleOffset <= pos)
            dispatch (events[next++]);

        const int end = next < numEvents ? std::min (std::max (pos + 1, events[next].sampleOffset), n) : n;

        if (pumpTrigger)
        {
            pumpLevel = 1.0f;
            pumpTrigger = false;
        }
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
        busSkew.alignClock (songPosition);
        busSkew.process (busLeft.data(), busRight.data(), n, skew);
    }

    echo.alignClock (songPosition);
    echo.process (echoIn.data(), busLeft.data(), busRight.data(), n,
                  beatSeconds * echoBeats, echoFeedback, echoTone, echoLevel);

    if (! fadingEcho.isSilent())
    {
        fadingEcho.alignClock (songPosition);
        fadingEcho.process (silence.data(), busLeft.data(), busRight.data(), n,
                            beatSeconds * echoBeats, echoFeedback, echoTone, echoLevel);
    }

    writeOutput (outLeft, outRight, n);
    songPosition += n;
}

void VoiceBank::mixTracks (int n)
{
    for (auto* buffer : { &kickLeft, &kickRight, &busLeft, &busRight, &echoIn })
        clear (*buffer, n);

    float* throwAmount = modulation.data();

    for (int t = 0; t < tracks; ++t)
    {
        const float g = level[t];
        const float* left = trackLeft[t].data();
        const float* right = trackRight[t].data();
        float* mixLeft = t == kickTrack ? kickLeft.data() : busLeft.data();
        float* mixRight = t == kickTrack ? kickRight.data() : busRight.data();

        for (int i = 0; i < n; ++i)
        {
            mixLeft[i] += left[i] * g;
            mixRight[i] += right[i] * g;
        }

        // The send, pushed further by "Eko-kast" lane throws.
        const bool thrown = lanes != nullptr && lanes->laneSum (vemla::laneTargetEchoThrow, t, throwAmount, n);
        if (! thrown && echoSend[t] <= silentSend)
            continue;

        for (int i = 0; i < n; ++i)
        {
            const float send = std::min (echoSend[t] + (thrown ? std::abs (throwAmount[i]) : 0.0f), loudestSend);
            echoIn[(size_t) i] += (left[i] + right[i]) * 0.5f * g * send;
        }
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

    // A NaN or infinity anywhere in the mix comes out as silence, never as a click
    // (|x| <= the largest float holds for exactly the finite values, and vectorises).
    for (int i = 0; i < n; ++i)
    {
        const float duck = 1.0f - duckDepth * envelope[i];
        const float l = (duck * busL[i] + kickL[i]) * gain;
        const float r = (duck * busR[i] + kickR[i]) * gain;
        outLeft[i] = std::abs (l) <= std::numeric_limits<float>::max() ? l : 0.0f;
        outRight[i] = std::abs (r) <= std::numeric_limits<float>::max() ? r : 0.0f;
    }

    vemla::fastTanhInPlace (outLeft, n);
    vemla::fastTanhInPlace (outRight, n);

    for (int i = 0; i < n; ++i)
    {
        outLeft[i] *= outputCeiling;
        outRight[i] *= outputCeiling;
    }
}

} // namespace vemla
