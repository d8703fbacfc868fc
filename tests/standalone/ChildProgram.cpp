/*
 * Runs a program as a child process for tests. The constructor builds the argument list and an
 * environment with overrides before forking. It sends the child's stdout and stderr to a log file,
 * and can leave one descriptor open across exec. isRunning reaps the child without blocking and
 * forgets its pid once it has exited. stop, also called by the destructor, sends SIGTERM, waits up
 * to the grace period, then sends SIGKILL and reaps. logText reads the log back.
 */
#include "ChildProgram.h"

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vemla::test
{
    namespace
    {
        /** The test's environment with the given variables set or replaced. */
        std::vector<std::string> environmentWith (const juce::StringPairArray& extra)
        {
            std::vector<std::string> result;

            for (auto** entry = environ; *entry != nullptr; ++entry)
            {
                const juce::String variable (*entry);
                // Variables named in extra are dropped here and appended with their new values
                // below, so each appears only once.
                if (! extra.containsKey (variable.upToFirstOccurrenceOf ("=", false, false)))
                    result.push_back (*entry);
            }

            for (const auto& key : extra.getAllKeys())
                result.push_back ((key + "=" + extra[key]).toStdString());

            return result;
        }

        std::vector<char*> pointersTo (std::vector<std::string>& strings)
        {
            std::vector<char*> pointers;
            // The pointers point into the strings' own buffers, so the string vectors must outlive
            // these arrays and must not change size; both stay in scope through execve.
            for (auto& s : strings)
                pointers.push_back (s.data());
            // execve expects both arrays to end with a null pointer.
            pointers.push_back (nullptr);
            return pointers;
        }
    }

    ChildProgram::ChildProgram (const juce::StringArray& commandLine,
                                const juce::StringPairArray& extraEnvironment,
                                const juce::File& logFile,
                                int inheritedDescriptor)
        : log (logFile)
    {
        // Everything the child needs is made before the fork: after it, a child of a process
        // with threads may only make async-signal-safe calls.
        std::vector<std::string> arguments;
        for (const auto& word : commandLine)
            arguments.push_back (word.toStdString());
        auto environment = environmentWith (extraEnvironment);
        auto argumentPointers = pointersTo (arguments);
        auto environmentPointers = pointersTo (environment);

        // O_CLOEXEC closes this descriptor at exec. The copies made by dup2 onto stdout and stderr
        // do not carry the flag, so they survive.
        const int output = open (log.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // Without a log file or a command, no fork happens and the constructor returns.
        if (output < 0 || arguments.empty())
        {
            if (output >= 0)
                close (output);
            return;
        }

        const auto parent = getpid();
        pid = fork();

        if (pid == 0)
        {
            // The child is sent SIGTERM if the parent dies. The getppid check covers a parent that
            // died before prctl took effect.
            prctl (PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit (127);

            dup2 (output, STDOUT_FILENO);
            dup2 (output, STDERR_FILENO);
            if (inheritedDescriptor >= 0)
                fcntl (inheritedDescriptor, F_SETFD, 0);

            // execve does not search PATH, so commandLine[0] must be a path; if exec fails, the
            // child exits with 127.
            execve (argumentPointers[0], argumentPointers.data(), environmentPointers.data());
            _exit (127);
        }

        // The parent closes its copy; the child writes through its own duplicated descriptors.
        close (output);
    }

    ChildProgram::~ChildProgram()
    {
        stop();
    }

    bool ChildProgram::isRunning()
    {
        if (pid <= 0)
            return false;

        int status = 0;
        // WNOHANG returns 0 while the child still runs. Any other result, whether a reaped exit or
        // an error, counts as gone, and pid is set to -1 so it is not waited on again.
        if (waitpid (pid, &status, WNOHANG) == 0)
            return true;

        pid = -1;
        return false;
    }

    void ChildProgram::stop (int graceMilliseconds)
    {
        if (! isRunning())
            return;

        kill (pid, SIGTERM);

        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) graceMilliseconds;
        while (isRunning() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (10);

        if (isRunning())
        {
            kill (pid, SIGKILL);
            // A blocking wait reaps the killed child so no zombie is left.
            waitpid (pid, nullptr, 0);
            pid = -1;
        }
    }

    juce::String ChildProgram::logText() const
    {
        return log.loadFileAsString();
    }
}
