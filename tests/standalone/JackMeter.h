#pragma once

#include <juce_core/juce_core.h>
#include <jack/jack.h>

#include <atomic>

namespace vemla::test
{
    /** A JACK client of the test with two audio inputs, "in_1" and "in_2", that measures what
        other clients send into them: the loudest sample and how many frames went by. */
    class JackMeter
    {
    public:
        /** Opens the client on the server JACK_DEFAULT_SERVER names; never starts one. */
        JackMeter();
        ~JackMeter();

        bool isOpen() const noexcept { return client != nullptr; }

        /** Waits until a port of that full name ("client:port") exists. */
        bool waitForPort (const juce::String& portName, int timeoutMilliseconds) const;

        /** The full names of the ports a port is connected to. */
        juce::StringArray connectionsOf (const juce::String& portName) const;

        /** Waits until two ports are connected: a client makes its ports before it connects them. */
        bool waitForConnection (const juce::String& portName, const juce::String& otherPortName,
                                int timeoutMilliseconds) const;

        /** Connects another client's output port to input 0 or 1 of the meter. */
        bool listenTo (const juce::String& outputPortName, int input);

        /** Waits until the loudest sample so far is above the level, or the time is up. */
        bool waitForLevelAbove (float level, int timeoutMilliseconds) const;

        float getPeak() const noexcept { return peak.load(); }
        juce::int64 getFramesMeasured() const noexcept { return frames.load(); }

    private:
        static int process (jack_nframes_t numFrames, void* meter);

        jack_client_t* client = nullptr;
        jack_port_t* inputs[2] {};
        std::atomic<float> peak { 0.0f };
        std::atomic<juce::int64> frames { 0 };

        JUCE_DECLARE_NON_COPYABLE (JackMeter)
    };
}
