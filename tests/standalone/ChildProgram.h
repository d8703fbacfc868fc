#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace vemla::test
{
    /** A program a test starts and always ends: it gets the test's environment plus the given
        variables, writes its output to a log file, and is sent SIGTERM if the test process dies,
        so no server or window outlives a crashed or timed-out test. */
    class ChildProgram
    {
    public:
        /** Starts the program (the first word of the command line, with its full path).
            An inherited descriptor stays open in the child, for a program that reports on one. */
        ChildProgram (const juce::StringArray& commandLine,
                      const juce::StringPairArray& extraEnvironment,
                      const juce::File& logFile,
                      int inheritedDescriptor = -1);

        /** Stops the program if it still runs. */
        ~ChildProgram();

        bool hasStarted() const noexcept { return pid > 0; }
        bool isRunning();

        /** Asks the program to end (SIGTERM), kills it when it has not ended within the grace
            time, and waits for it. */
        void stop (int graceMilliseconds = 5000);

        /** What the program has written so far, for a failure message. */
        juce::String logText() const;

    private:
        pid_t pid = -1;
        juce::File log;

        JUCE_DECLARE_NON_COPYABLE (ChildProgram)
    };
}
