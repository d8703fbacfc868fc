#pragma once

#include "ChildProgram.h"

#include <memory>

namespace vemla::test
{
    /** An Xvfb screen of the test's own, on a display number the X server picks itself, so
        tests that start programs with windows need no display from outside and never meet. */
    class VirtualScreen
    {
    public:
        VirtualScreen (const juce::File& xvfbProgram, const juce::File& folder);

        /** The DISPLAY value for programs on this screen; empty when Xvfb did not start. */
        juce::String getDisplay() const { return display; }

        juce::String logText() const { return xvfb != nullptr ? xvfb->logText() : juce::String(); }

    private:
        std::unique_ptr<ChildProgram> xvfb;
        juce::String display;
    };
}
