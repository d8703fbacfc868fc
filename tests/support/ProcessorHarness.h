#pragma once

#include "processor/VemlaProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace testing_support
{
using vemla::NoteEvent;
using vemla::VemlaProcessor;

/** A play head whose transport the test scripts: playing, tempo and position. */
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        return info;
    }

    bool hasPosition = true;
    bool playing = true;
    double bpm = 126.0;
    juce::Optional<double> ppq = 0.0;
};

/** A note event as the test sees it: at an absolute sample of the whole run. */
struct CapturedEvent
{
    long long sample;
    int track, note;
    float velocity;
    int length;
    int flag;

    bool operator== (const CapturedEvent& o) const
    {
        return sample == o.sample && track == o.track && note == o.note && velocity == o.velocity
            && length == o.length && flag == o.flag;
    }
};

/** Drives a processor like a host: a scripted play head, blocks of any size, MIDI in, and the
    note events of every piece captured through the processor's event observer. */
class ProcessorHarness
{
public:
    static constexpr double rate = 48000.0;
    static constexpr int maxBlock = 8192;

    explicit ProcessorHarness (bool captureEvents = true)
        : processor (std::make_unique<VemlaProcessor>())
    {
        processor->setPlayHead (&playHead);
        processor->prepareToPlay (rate, 512);
        buffer.setSize (2, maxBlock);
        midi.ensureSize (1 << 16);
        captured.reserve (1 << 16);
        if (captureEvents)
            processor->setEventObserver (&ProcessorHarness::observe, this);
    }

    /** Sets a parameter by id to a plain (denormalised) value, as automation would. */
    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = processor->parameterState().getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    /** Renders one block; the play head moves on by the block's duration while playing. */
    void render (int numSamples)
    {
        buffer.setSize (2, numSamples, false, false, true);
        midi.clear();
        for (const auto& m : pendingMidi)
            midi.addEvent (m, 0);
        pendingMidi.clear();

        // Like a host, the position comes from the sample count since the last jump or tempo
        // change, not from adding up block lengths.
        if (playHead.ppq != lastPpq || playHead.bpm != lastBpm)
        {
            anchorPpq = playHead.ppq.hasValue() ? *playHead.ppq : 0.0;
            anchorSample = samplePosition;
        }

        blockStart = samplePosition;
        processor->processBlock (buffer, midi);

        samplePosition += numSamples;
        if (playHead.playing && playHead.ppq.hasValue())
            playHead.ppq = anchorPpq + (double) (samplePosition - anchorSample) / rate * playHead.bpm / 60.0;
        else
        {
            anchorPpq = playHead.ppq.hasValue() ? *playHead.ppq : 0.0;
            anchorSample = samplePosition;
        }
        lastPpq = playHead.ppq;
        lastBpm = playHead.bpm;
    }

    /** Renders a span of samples in blocks whose sizes repeat the given list (0 allowed). */
    void renderSpan (long long totalSamples, const std::vector<int>& blockSizes)
    {
        long long done = 0;
        size_t next = 0;
        while (done < totalSamples)
        {
            const int size = (int) juce::jmin ((long long) blockSizes[next++ % blockSizes.size()], totalSamples - done);
            render (size);
            done += size;
        }
    }

    /** Moves the play head to a position in quarter notes; the next block starts there. */
    void jumpTo (double quarterNotes, long long atSample)
    {
        playHead.ppq = quarterNotes;
        samplePosition = atSample;
    }

    static long long samplesForQuarterNotes (double quarterNotes, double bpm)
    {
        return (long long) std::llround (quarterNotes * 60.0 / bpm * rate);
    }

    std::unique_ptr<VemlaProcessor> processor;
    ScriptedPlayHead playHead;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::vector<juce::MidiMessage> pendingMidi;
    std::vector<CapturedEvent> captured;
    long long samplePosition = 0;
    long long blockStart = 0;

private:
    double anchorPpq = 0.0;
    long long anchorSample = 0;
    juce::Optional<double> lastPpq;
    double lastBpm = 0.0;

    static void observe (void* context, const NoteEvent* events, int count, int piecePosition, int)
    {
        auto& self = *static_cast<ProcessorHarness*> (context);
        for (int i = 0; i < count; ++i)
        {
            const auto& e = events[i];
            self.captured.push_back ({ self.blockStart + piecePosition + e.sampleOffset, e.track, e.note,
                                       e.velocity, e.lengthSamples, e.flag });
        }
    }
};
} // namespace testing_support
