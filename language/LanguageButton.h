#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla::sprak
{
    /** The small "SV | EN" button that switches the interface language.

        It shows which language is in effect by lighting one half; the editor owns it,
        gives it its colours and handles the click.
    */
    class Knapp : public juce::Button
    {
    public:
        /** The colours the owner paints the button with. */
        struct Colours
        {
            juce::Colour active;  ///< the lit half, and the frame while the mouse is over the button
            juce::Colour dim;     ///< the unlit half
            juce::Colour frame;   ///< the frame
        };

        explicit Knapp (const Colours& colours);

        const Colours& getColours() const noexcept { return colours; }

        /** The font height for a button of the given height in pixels. */
        static float fontHeightFor (int buttonHeight);

    protected:
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        Colours colours;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knapp)
    };
}
