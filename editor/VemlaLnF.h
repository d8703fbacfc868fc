#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla
{
    /** The panel's look and feel: the palette on the framework's colour ids, and the
        instrument's own knobs, buttons and combo boxes. The panel sets it on itself, so
        every child and every menu the panel shows is drawn by it.
    */
    class VemlaLnF : public juce::LookAndFeel_V4
    {
    public:
        VemlaLnF();

        /** Each colour id this look and feel sets, with its colour, in the order it sets them. */
        static const std::vector<std::pair<int, juce::Colour>>& colourTable();

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                           int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

        juce::Font getPopupMenuFont() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VemlaLnF)
    };
}
