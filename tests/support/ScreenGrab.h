#pragma once

#include "support/MessageLoop.h"

#include <juce_graphics/juce_graphics.h>

#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace vemla::test
{
    /** The whole X screen, grabbed into this PNG file with imagemagick's import the way a user
        takes a screenshot; an invalid image when the grab fails. The grab is started through
        posix_spawn rather than fork: a child forked from a sanitized program running threads
        can hang in the sanitizer's allocator before it execs. */
    inline juce::Image grabScreen (const juce::File& png)
    {
        png.deleteFile();

        std::string path = png.getFullPathName().toStdString();
        char program[] = "import", window[] = "-window", root[] = "root";
        char* arguments[] = { program, window, root, path.data(), nullptr };

        pid_t child = 0;
        if (posix_spawnp (&child, program, nullptr, nullptr, arguments, environ) != 0)
            return {};

        // A grab takes well under a second; one that never ends is ended after 20 seconds.
        int status = 0;
        for (int waited = 0; waitpid (child, &status, WNOHANG) == 0; waited += 10)
        {
            if (waited >= 20000)
            {
                kill (child, SIGKILL);
                waitpid (child, &status, 0);
                return {};
            }
            juce::Thread::sleep (10);
        }

        return juce::ImageFileFormat::loadFrom (png);
    }

    /** Grabs the screen until the grab passes the check, running this thread's message loop
        between grabs, for up to 30 seconds: a busy machine paints late. Gives the last grab. */
    template <typename Check>
    juce::Image grabScreenWhen (const juce::File& png, Check&& check)
    {
        juce::Image screen;
        for (int waited = 0; waited < 30000; waited += 250)
        {
            screen = grabScreen (png);
            if (screen.isValid() && check (screen))
                break;
            runMessageLoopFor (250);
        }
        return screen;
    }
}
