#pragma once

#include "ChildProgram.h"

#include <memory>

namespace vemla::test
{
    /** An Xvfb screen of the test's own, on a display number the X server picks itself, so
        tests that start programs with windows need no display from outside and never meet.
        Like a desktop, it has a settings daemon naming the theme: without one the framework
        forks a child to ask gsettings, which can hang in a sanitizer build. */
    class VirtualScreen
    {
    public:
        VirtualScreen (const juce::File& xvfbProgram, const juce::File& settingsDaemon, const juce::File& folder);

        /** The DISPLAY value for programs on this screen; empty when Xvfb or its settings
            daemon did not start. */
        juce::String getDisplay() const { return display; }

        juce::String logText() const;

    private:
        std::unique_ptr<ChildProgram> xvfb, settings;
        juce::String display;
    };
}
