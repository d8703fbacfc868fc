#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla
{
    /** A card about the instrument and its maker, covering the whole panel. The panel shows
        it when the logo is clicked; any click on it hides it again.
    */
    class AboutOverlay : public juce::Component
    {
    public:
        AboutOverlay (const juce::String& title, const juce::String& subtitle);
        ~AboutOverlay() override;

        static constexpr int cardWidth = 680, cardHeight = 520;

        /** The card's rectangle in a component of the given size. */
        static juce::Rectangle<int> cardBounds (int width, int height) noexcept;

        const juce::String title, subtitle;

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
    };
}
