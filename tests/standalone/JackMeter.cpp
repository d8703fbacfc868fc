/*
 * Opens a JACK client with two input ports and a process callback that runs on JACK's thread. Each
 * block's samples are folded into a running absolute peak and a frame count, both held in atomics
 * that the test thread polls. The wait methods poll the server by port name until a condition
 * holds or a deadline on the millisecond counter passes. listenTo connects another client's
 * output, so its signal reaches the callback. A client that failed to open or activate is left
 * null, and the methods that use the client then find nothing.
 */
#include "JackMeter.h"

#include <algorithm>
#include <cmath>

namespace vemla::test
{
    JackMeter::JackMeter()
    {
        jack_status_t status {};
        client = jack_client_open ("vemla-meter", JackNoStartServer, &status);
        if (client == nullptr)
            return;

        inputs[0] = jack_port_register (client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        inputs[1] = jack_port_register (client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback (client, process, this);

        // Any failure here closes the client and leaves it null, so isOpen reports false and the
        // destructor skips deactivation.
        if (inputs[0] == nullptr || inputs[1] == nullptr || jack_activate (client) != 0)
        {
            jack_client_close (client);
            client = nullptr;
        }
    }

    JackMeter::~JackMeter()
    {
        if (client != nullptr)
        {
            jack_deactivate (client);
            jack_client_close (client);
        }
    }

    int JackMeter::process (jack_nframes_t numFrames, void* meterPointer)
    {
        auto& meter = *static_cast<JackMeter*> (meterPointer);
        // Only this callback stores the peak, so starting from the stored value and storing the
        // new maximum loses nothing. The peak only grows and is never reset: a stored 0.1 and a
        // block holding -0.3 and 0.2 leave 0.3.
        float loudest = meter.peak.load();

        for (auto* port : meter.inputs)
        {
            const auto* samples = static_cast<const float*> (jack_port_get_buffer (port, numFrames));
            for (jack_nframes_t i = 0; i < numFrames; ++i)
                loudest = std::max (loudest, std::abs (samples[i]));
        }

        meter.peak.store (loudest);
        meter.frames += numFrames;
        return 0;
    }

    bool JackMeter::waitForPort (const juce::String& portName, int timeoutMilliseconds) const
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (client != nullptr && juce::Time::getMillisecondCounter() < end)
        {
            if (jack_port_by_name (client, portName.toRawUTF8()) != nullptr)
                return true;
            juce::Thread::sleep (50);
        }
        return false;
    }

    juce::StringArray JackMeter::connectionsOf (const juce::String& portName) const
    {
        juce::StringArray names;
        auto* port = client != nullptr ? jack_port_by_name (client, portName.toRawUTF8()) : nullptr;
        if (port == nullptr)
            return names;

        // libjack allocates this null-terminated list, so it is released with jack_free after the
        // names are copied.
        if (const char** connected = jack_port_get_all_connections (client, port))
        {
            for (auto** name = connected; *name != nullptr; ++name)
                names.add (*name);
            jack_free (connected);
        }
        return names;
    }

    bool JackMeter::waitForConnection (const juce::String& portName, const juce::String& otherPortName,
                                       int timeoutMilliseconds) const
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (juce::Time::getMillisecondCounter() < end)
        {
            if (connectionsOf (portName).contains (otherPortName))
                return true;
            juce::Thread::sleep (20);
        }
        // One last look after the deadline, so a connection made during the final sleep still
        // counts.
        return connectionsOf (portName).contains (otherPortName);
    }

    bool JackMeter::listenTo (const juce::String& outputPortName, int input)
    {
        return client != nullptr
            && jack_connect (client, outputPortName.toRawUTF8(), jack_port_name (inputs[input])) == 0;
    }

    bool JackMeter::waitForLevelAbove (float level, int timeoutMilliseconds) const
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (juce::Time::getMillisecondCounter() < end)
        {
            if (peak.load() > level)
                return true;
            juce::Thread::sleep (20);
        }
        return peak.load() > level;
    }
}
