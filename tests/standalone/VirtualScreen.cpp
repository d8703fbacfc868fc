/*
 * Starts Xvfb with -displayfd, so the X server picks a free display and reports its number through
 * a pipe. It then starts xsettingsd on that display and waits until its log shows it holds the
 * settings selection. Only when both steps succeed is the display string set; any failure leaves
 * it empty. logText joins both programs' logs for a failure message.
 */
#include "VirtualScreen.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vemla::test
{
    namespace
    {
        constexpr int startTimeoutMilliseconds = 20000;

        /** Reads the display number the X server writes, a line of digits, or nothing in time. */
        juce::String readDisplayNumber (int descriptor)
        {
            juce::String digits;
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMilliseconds;

            while (juce::Time::getMillisecondCounter() < end)
            {
                pollfd ready { descriptor, POLLIN, 0 };
                // Polls in 100 ms slices, so the overall deadline is still checked when Xvfb
                // writes nothing.
                if (poll (&ready, 1, 100) <= 0)
                    continue;

                char c = 0;
                // End of file or an error means Xvfb closed the pipe or exited, so no number will
                // come.
                if (read (descriptor, &c, 1) != 1)
                    break;
                if (c == '\n')
                    return digits;
                digits += juce::String::charToString (c);
            }
            return {};
        }
    }

    VirtualScreen::VirtualScreen (const juce::File& xvfbProgram, const juce::File& settingsDaemon, const juce::File& folder)
    {
        int reportPipe[2];
        // O_CLOEXEC keeps both ends out of every child, except where ChildProgram is told to keep
        // the write end open for Xvfb.
        if (pipe2 (reportPipe, O_CLOEXEC) != 0)
            return;

        xvfb = std::make_unique<ChildProgram> (
            juce::StringArray { xvfbProgram.getFullPathName(), "-displayfd", juce::String (reportPipe[1]),
                                "-screen", "0", "1600x1000x24", "-nolisten", "tcp" },
            juce::StringPairArray(), folder.getChildFile ("xvfb.log"), reportPipe[1]);
        // The parent drops its write end, so once Xvfb exits the read end reports end of file
        // instead of waiting out the timeout.
        close (reportPipe[1]);

        juce::String number;
        if (xvfb->hasStarted())
            number = readDisplayNumber (reportPipe[0]);
        close (reportPipe[0]);

        if (number.isEmpty())
            return;

        const auto config = folder.getChildFile ("xsettingsd.conf");
        const auto settingsLog = folder.getChildFile ("xsettingsd.log");
        config.replaceWithText ("Net/ThemeName \"Adwaita\"\n");

        juce::StringPairArray environment;
        environment.set ("DISPLAY", ":" + number);
        settings = std::make_unique<ChildProgram> (
            juce::StringArray { settingsDaemon.getFullPathName(), "-c", config.getFullPathName() },
            environment, settingsLog);

        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMilliseconds;
        while (settings->isRunning() && juce::Time::getMillisecondCounter() < end)
        {
            if (settingsLog.loadFileAsString().contains ("Took ownership of selection"))
            {
                display = ":" + number;
                return;
            }
            juce::Thread::sleep (50);
        }
    }

    juce::String VirtualScreen::logText() const
    {
        juce::String text;
        if (xvfb != nullptr)
            text << xvfb->logText();
        if (settings != nullptr)
            text << settings->logText();
        return text;
    }
}
