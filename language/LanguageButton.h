#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla::sprak
{
    /** The small "SV | EN" button that switches the interface language.

        It shows which language is in effect by lighting one half; the editor owns it
        and handles the click.
    */
    class Knapp : public juce::Button
    {
    public:
        Knapp();

        /** Colour of the lit half, and of the frame while the mouse is over the button. */
        juce::uint32 activeColour;

        /** Colour of the unlit half. */
        juce::uint32 dimColour;

        /** Colour of the frame. */
        juce::uint32 frameColour;

        /** The font height for a button of the given height in pixels. */
        static float fontHeightFor (int buttonHeight);

    protected:
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knapp)
    };
}
