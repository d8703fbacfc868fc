/*
 * Draws the button as a die and rolls it on each click. The face starts at a random value 1..6,
 * clicked moves it to a different face and repaints, and paintButton places the face's pips from
 * pipPositions in a square fitted to the button. The owner's action runs through the button's
 * ordinary click handling, after clicked.
 */
#include "editor/DiceButton.h"
#include "editor/Palette.h"
#include "language/Translation.h"

namespace vemla
{
DiceButton::DiceButton (const juce::String& tooltip)
    : juce::Button ("dice"),
      face (juce::Random::getSystemRandom().nextInt (6) + 1),
      colour (palette::accent)
{
    // A die built without a tooltip gets the generic translated one.
    setTooltip (tooltip.isEmpty() ? tr ("Slumpa") : tooltip);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

DiceButton::DiceButton() : DiceButton (juce::String()) {}

DiceButton::~DiceButton() = default;

void DiceButton::clicked()
{
    // A roll of 0..4 added to the face can never land on the same face again.
    face = (face + juce::Random::getSystemRandom().nextInt (5)) % 6 + 1;
    repaint();
}

juce::Array<juce::Point<float>> DiceButton::pipPositions (int faceToShow)
{
    juce::Array<juce::Point<float>> pips;
    if (faceToShow < 1 || faceToShow > 6)
        return pips;

    // Odd faces get the centre pip, faces 2 and up add one diagonal pair, 4 and up the other pair,
    // and 6 adds the two middle-side pips, giving exactly 1 to 6 pips.
    if (faceToShow % 2 == 1)
        pips.add ({ 0.5f, 0.5f });
    if (faceToShow >= 2)
        pips.addArray ({ juce::Point<float> { 0.28f, 0.28f }, juce::Point<float> { 0.72f, 0.72f } });
    if (faceToShow >= 4)
        pips.addArray ({ juce::Point<float> { 0.72f, 0.28f }, juce::Point<float> { 0.28f, 0.72f } });
    if (faceToShow == 6)
        pips.addArray ({ juce::Point<float> { 0.28f, 0.5f }, juce::Point<float> { 0.72f, 0.5f } });
    return pips;
}

void DiceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Side of the die: the shorter button side less 2 pixels, centred in the button.
    const auto s = (float) (juce::jmin (getWidth(), getHeight()) - 2);
    auto x0 = (float) getWidth() / 2.0f - s / 2.0f;
    auto y0 = (float) getHeight() / 2.0f - s / 2.0f;
    auto t = s;

    // While pressed the die moves one pixel down and right and shrinks by 2 pixels; the corner
    // radius and pip size still follow the unpressed side s.
    if (down)
    {
        x0 += 1.0f;
        y0 += 1.0f;
        t = juce::jmax (s - 2.0f, 0.0f);
    }

    const auto c = highlighted ? colour.brighter (0.25f) : colour;
    const auto corner = 0.22f * s;

    g.setColour (c.withAlpha (highlighted ? 0.28f : 0.16f));
    g.fillRoundedRectangle (x0, y0, t, t, corner);

    const auto rim = juce::jmax (t - 1.2f, 0.0f);
    g.setColour (c);
    g.drawRoundedRectangle (x0 + 0.6f, y0 + 0.6f, rim, rim, corner, 1.2f);

    // Pips are 17% of the side but at least 2 pixels, so they stay visible on a small die.
    const auto p = juce::jmax (0.17f * s, 2.0f);
    for (auto pip : pipPositions (face))
        g.fillEllipse (x0 + pip.x * t - p / 2.0f, y0 + pip.y * t - p / 2.0f, p, p);
}
}
