#include "processor/VemlaProcessor.h"

#include "processor/EventSort.h"

#include <cmath>

namespace vemla
{

namespace
{
bool isPitchedByNote (int track) noexcept
{
    return track == vemla::Track::perc || track == vemla::Track::bas || track == vemla::Track::stab;
}

// Every voice of the track plays at the transposition.
void setTrackTune (VoiceBank& bank, int track, float semitones)
{
    bank.synthVoice (track).setTune (semitones);
    bank.sampleVoice (track).setTune (semitones);
    bank.acidVoice (track).setTune (semitones);
}
} // namespace

int VemlaProcessor::applyLanesToEvents (int count, int numSamples, double bpm)
{
    // Ton: pitched tracks move their note numbers; the drums retune their voices at the
    // first note of the piece.
    for (int t = 0; t < trackCount; ++t)
    {
        bool anyToneLane = false;
        for (int l = 0; l < vemla::laneCount; ++l)
            anyToneLane = anyToneLane || vemla::LaneModulator::addresses (lanes.settings[l], vemla::laneTargetTone, t);

        if (! anyToneLane)
        {
            setTrackTune (bank, t, 0.0f);
            continue;
        }

        bool tunedThisPiece = false;
        for (int i = 0; i < count; ++i)
        {
            auto& e = events[i];
            if (e.track != t)
                continue;

            const int at = juce::jlimit (0, maxPieceSamples - 1, e.sampleOffset);
            float sum = 0.0f;
            for (int l = 0; l < vemla::laneCount; ++l)
                if (vemla::LaneModulator::addresses (lanes.settings[l], vemla::laneTargetTone, t))
                    sum += lanes.lane (l).envelope[at] * lanes.settings[l].depth;

            const float semitones = 12.0f * sum;

            if (isPitchedByNote (t))
            {
                e.note = juce::jlimit (0, 127, e.note + (int) std::nearbyint (semitones));
            }
            else if (! tunedThisPiece)
            {
                setTrackTune (bank, t, semitones);
                tunedThisPiece = true;
            }
        }
    }

    // Stutter: repeats of each addressed track's last note, a thirty-second apart.
    const int stepSamples = juce::jmax (1, (int) (sampleRate * 60.0 / bpm * 0.125));

    for (int l = 0; l < vemla::laneCount; ++l)
    {
        const auto& settings = lanes.settings[l];
        if (settings.target != vemla::laneTargetStutter)
            continue;

        const int repeats = 2 + (int) std::nearbyint (2.0f * std::abs (settings.depth));
        const auto& lane = lanes.lane (l);
        const int hits = juce::jlimit (0, vemla::LaneModulator::maxHitsPerPiece, lane.hitCount);

        for (int h = 0; h < hits; ++h)
        {
            for (int t = 0; t < trackCount; ++t)
            {
                if (! vemla::LaneModulator::addresses (settings, vemla::laneTargetStutter, t))
                    continue;

                // The note sounding when the lane fires: the track's last note at or before the
                // hit. Taking it by time, not by piece, keeps the repeats the same however the
                // host cuts its blocks.
                const NoteEvent* sounding = lastTrackEvent[t].track == t ? &lastTrackEvent[t] : nullptr;
                for (int i = 0; i < count && events[i].sampleOffset <= lane.hitOffsets[h]; ++i)
                    if (events[i].track == t)
                        sounding = &events[i];

                if (sounding == nullptr)
                    continue;

                const auto last = *sounding;
                for (int j = 0; j < repeats && pendingStutterCount < maxPendingStutter; ++j)
                {
                    auto repeat = last;
                    repeat.sampleOffset = lane.hitOffsets[h] + j * stepSamples;
                    repeat.velocity = juce::jlimit (0.05f, 1.0f, (1.0f - 0.15f * (float) j) * last.velocity);
                    repeat.lengthSamples = juce::jmin (last.lengthSamples, stepSamples);
                    repeat.flag = 0;
                    pendingStutter[pendingStutterCount++] = repeat;
                }
            }
        }
    }

    for (int i = 0; i < count; ++i)
        if (juce::isPositiveAndBelow (events[i].track, trackCount))
            lastTrackEvent[events[i].track] = events[i];

    // Repeats due in this piece join its events; later ones wait, counted from the next piece.
    int kept = 0;
    for (int i = 0; i < pendingStutterCount; ++i)
    {
        auto repeat = pendingStutter[i];
        if (repeat.sampleOffset < numSamples)
        {
            if (count < maxEventsPerPiece)
                events[count++] = repeat;
        }
        else
        {
            repeat.sampleOffset -= numSamples;
            pendingStutter[kept++] = repeat;
        }
    }
    pendingStutterCount = kept;

    sortEventsByOffset (events, count);
    return count;
}

} // namespace vemla
