#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "rack/HostRack.h"

namespace vemla::rackTest
{
    /** Bundle paths of the fixture plug-ins the build made. */
    juce::String synthBundle();
    juce::String effectBundle();
    juce::String monoEffectBundle();

    /** The first description the bundle declares. */
    juce::PluginDescription describe (const juce::String& bundle);

    /** Points the user's folders (home, application data, plug-in folder) into a fresh
        temporary folder for one test, so favourites never touch the real account. */
    struct TemporaryHome
    {
        TemporaryHome();
        ~TemporaryHome();

        juce::TemporaryFile folder;
        juce::File root;
    };

    /** The index of the plug-in parameter with this name, -1 when there is none. */
    int parameterIndex (juce::AudioProcessor& plugin, const juce::String& name);

    /** The parameter with this name (the test fails on null). */
    juce::AudioProcessorParameter* parameter (juce::AudioProcessor& plugin, const juce::String& name);

    /** Collects what the fixture synth logs about the MIDI it receives. */
    struct MidiLog
    {
        MidiLog();
        ~MidiLog();

        /** Lines "block offset on|off note velocity", in the order received. */
        juce::StringArray lines() const;

        juce::TemporaryFile file;
    };

    /** Runs one piece of the track's instrument with no events and neutral macros. */
    bool runInstrument (HostRack&, int track, const NoteEvent* events, int numEvents, int numSamples,
                        std::vector<float>* left = nullptr, std::vector<float>* right = nullptr);

    /** Lets posted messages run for a while on this (the message) thread. */
    void runMessageLoopFor (int milliseconds);
}
