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
                if (poll (&ready, 1, 100) <= 0)
                    continue;

                char c = 0;
                if (read (descriptor, &c, 1) != 1)
                    break;
                if (c == '\n')
                    return digits;
                digits += juce::String::charToString (c);
            }
            return {};
        }
    }

    VirtualScreen::VirtualScreen (const juce::File& xvfbProgram, const juce::File& folder)
    {
        int reportPipe[2];
        if (pipe2 (reportPipe, O_CLOEXEC) != 0)
            return;

        xvfb = std::make_unique<ChildProgram> (
            juce::StringArray { xvfbProgram.getFullPathName(), "-displayfd", juce::String (reportPipe[1]),
                                "-screen", "0", "1600x1000x24", "-nolisten", "tcp" },
            juce::StringPairArray(), folder.getChildFile ("xvfb.log"), reportPipe[1]);
        close (reportPipe[1]);

        if (xvfb->hasStarted())
        {
            const auto number = readDisplayNumber (reportPipe[0]);
            if (number.isNotEmpty())
                display = ":" + number;
        }
        close (reportPipe[0]);
    }
}
