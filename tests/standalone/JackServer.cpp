/*
 * Starts a jackd on the dummy driver under a name built from the process id. Before that, it puts
 * the name and the no-autostart flag into this process's environment, so later clients here and in
 * started programs reach this server. waitUntilReady then probes it with a throwaway client.
 */
#include "JackServer.h"

#include <jack/jack.h>

#include <cstdlib>
#include <unistd.h>

namespace vemla::test
{
    JackServer::JackServer (const juce::File& jackdProgram, const juce::File& folder)
        : name ("vemla-test-" + juce::String (getpid()))
    {
        setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
        setenv ("JACK_NO_START_SERVER", "1", 1);

        // No real-time scheduling: a CI machine may not grant it, and the test does not need it.
        jackd = std::make_unique<ChildProgram> (
            juce::StringArray { jackdProgram.getFullPathName(), "--no-realtime", "--name", name,
                                "-d", "dummy", "-r", juce::String (sampleRate), "-p", juce::String (blockSize) },
            juce::StringPairArray(), folder.getChildFile ("jackd.log"));
    }

    JackServer::~JackServer()
    {
        jackd->stop();
    }

    bool JackServer::waitUntilReady (int timeoutMilliseconds)
    {
        // Until the server is up, every try would print libjack's complaint.
        auto* const complain = jack_error_callback;
        // libjack's errors are silenced only for the probing loop; the saved handler is put back
        // before returning.
        jack_set_error_function ([] (const char*) {});

        bool ready = false;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        // Ends early if jackd has exited, so a server that failed to start reports false at once
        // instead of after the timeout.
        while (! ready && jackd->isRunning() && juce::Time::getMillisecondCounter() < end)
        {
            jack_status_t status {};
            if (auto* client = jack_client_open ("vemla-probe", JackNoStartServer, &status))
            {
                jack_client_close (client);
                ready = true;
            }
            else
            {
                juce::Thread::sleep (50);
            }
        }

        jack_set_error_function (complain);
        return ready;
    }
}
