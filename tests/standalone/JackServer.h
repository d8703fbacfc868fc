#pragma once

#include "ChildProgram.h"

#include <memory>

namespace vemla::test
{
    /** A JACK server of the test's own on the dummy driver (no sound card needed), under a name
        no other test uses. It sets JACK_DEFAULT_SERVER in the test's environment, so the
        framework's JACK devices in this process and every program the test starts find it, and
        JACK_NO_START_SERVER, so no client starts a server of its own when this one is gone. */
    class JackServer
    {
    public:
        static constexpr int sampleRate = 48000;
        static constexpr int blockSize = 512;

        JackServer (const juce::File& jackdProgram, const juce::File& folder);

        /** Stops the server: every client of it must be closed before. */
        ~JackServer();

        /** Waits until a client can connect, for at most the given time. */
        bool waitUntilReady (int timeoutMilliseconds);

        juce::String getName() const { return name; }
        juce::String logText() const { return jackd != nullptr ? jackd->logText() : juce::String(); }

    private:
        juce::String name;
        std::unique_ptr<ChildProgram> jackd;
    };
}
