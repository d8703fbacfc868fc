/*
 * Draws the SV | EN language button: a rounded frame, with SV on the left half and EN on the
 * right. The half for the language in effect is lit, and the frame takes the active colour while
 * the mouse is over the button. The owner supplies the colours and handles the click.
 */
#include "language/LanguageButton.h"
#include "language/Translation.h"

namespace vemla::sprak
{
Knapp::Knapp (const Colours& buttonColours)
    : juce::Button ("SV | EN"),
      colours (buttonColours)
{
    setTooltip ("Svenska / English");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

float Knapp::fontHeightFor (int buttonHeight)
{
    // The font is 72 % of the height less one pixel, capped at 11. A 20 px button gives 19 × 0.72
    // = 13.68, capped to 11; a 12 px button gives 11 × 0.72 = 7.92.
    const auto h = (float) juce::jmax (buttonHeight - 1, 0);
    return juce::jmin (h * 0.72f, 11.0f);
}

void Knapp::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    // With one pixel subtracted and the 0.5 offsets, the 1 px frame falls on pixel centres. jmax
    // keeps the sizes at zero or more for an empty button.
    const auto w = (float) juce::jmax (getWidth() - 1, 0);
    const auto h = (float) juce::jmax (getHeight() - 1, 0);
    const auto english = englishInEffect();

    g.setColour (shouldDrawButtonAsHighlighted ? colours.active : colours.frame);
    g.drawRoundedRectangle (0.5f, 0.5f, w, h, 3.0f, 1.0f);

    g.setFont (juce::Font (fontHeightFor (getHeight()), juce::Font::bold));

    const auto halfWidth = juce::jmax (w / 2.0f, 0.0f);

    g.setColour (english ? colours.dim : colours.active);
    g.drawText ("SV", juce::Rectangle<float> (0.5f, 0.5f, halfWidth, h), juce::Justification::centred, false);

    g.setColour (english ? colours.active : colours.dim);
    // The right half starts at the midpoint plus the same half-pixel offset as the left half.
    g.drawText ("EN", juce::Rectangle<float> (w / 2.0f + 0.5f, 0.5f, halfWidth, h), juce::Justification::centred, false);
}
}
