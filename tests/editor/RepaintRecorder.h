#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla::test
{
    /** Records every area of a component marked for repainting, its children's included, as
        the window would collect them before it paints. It takes the place of the component's
        image cache, so the component must be visible for marks to reach it; the component
        owns it once installed.
    */
    class RepaintRecorder : public juce::CachedComponentImage
    {
    public:
        /** Installs a recorder on the component and returns it. */
        static RepaintRecorder& installOn (juce::Component& component)
        {
            auto* recorder = new RepaintRecorder (component);
            component.setCachedComponentImage (recorder);
            return *recorder;
        }

        /** The areas marked since the last call, in the component's coordinates; clears them. */
        juce::RectangleList<int> take()   { return std::exchange (marked, {}); }

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                          { marked.add (owner.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override   { marked.add (area); return true; }
        void releaseResources() override {}

    private:
        explicit RepaintRecorder (juce::Component& c) : owner (c) {}

        juce::Component& owner;
        juce::RectangleList<int> marked;
    };
}
