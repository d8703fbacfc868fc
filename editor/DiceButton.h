#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla
{
    /** A square button drawn as a die. A click rolls it to another face, then runs the
        owner's click action (a new seed, kit, track sound or lane).
    */
    class DiceButton : public juce::Button
    {
    public:
        /** An empty tooltip shows the translated "Slumpa". */
        explicit DiceButton (const juce::String& tooltip);
        DiceButton();
        ~DiceButton() override;

        /** The face shown, 1..6. */
        int face;

        /** The die's colour; the accent unless the owner sets another. */
        juce::Colour colour;

        /** Pip centres of a face as fractions of the die's side; faces outside 1..6 have none. */
        static juce::Array<juce::Point<float>> pipPositions (int face);

    protected:
        using juce::Button::clicked;
        void clicked() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceButton)
    };
}
