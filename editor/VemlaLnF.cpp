/*
 * Gives the plug-in's JUCE widgets their palette colours and custom drawing. The constructor
 * installs a table of colour ids, and the overrides paint rounded buttons and combo boxes, size
 * fonts, place combo text and draw rotary knobs as a track arc, a value arc, a body and a pointer.
 */
#include "editor/VemlaLnF.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"

namespace vemla
{
// Built once on first use; the constructor walks every row, so adding a row here is enough to
// recolour that id.
const std::vector<std::pair<int, juce::Colour>>& VemlaLnF::colourTable()
{
    static const std::vector<std::pair<int, juce::Colour>> table
    {
        { juce::ResizableWindow::backgroundColourId,           palette::background },
        { juce::TextButton::buttonColourId,                    palette::surface },
        { juce::TextButton::buttonOnColourId,                  palette::accent },
        { juce::TextButton::textColourOffId,                   palette::text },
        { juce::TextButton::textColourOnId,                    palette::background },
        { juce::ComboBox::backgroundColourId,                  palette::surface },
        { juce::ComboBox::textColourId,                        palette::text },
        { juce::ComboBox::outlineColourId,                     palette::line },
        { juce::ComboBox::arrowColourId,                       palette::accent },
        { juce::PopupMenu::backgroundColourId,                 palette::card },
        { juce::PopupMenu::textColourId,                       palette::text },
        { juce::PopupMenu::highlightedBackgroundColourId,      palette::accent },
        { juce::PopupMenu::highlightedTextColourId,            palette::background },
        { juce::PopupMenu::headerTextColourId,                 palette::dim },
        { juce::Slider::rotarySliderFillColourId,              palette::accent },
        { juce::Slider::textBoxTextColourId,                   palette::text },
        { juce::Slider::textBoxBackgroundColourId,             palette::surface },
        { juce::Slider::textBoxOutlineColourId,                palette::line },
        { juce::Label::textColourId,                           palette::text },
        { juce::ListBox::backgroundColourId,                   palette::card },
        { juce::ScrollBar::thumbColourId,                      palette::line },
        { juce::ToggleButton::textColourId,                    palette::text },
        { juce::ToggleButton::tickColourId,                    palette::accent },
    };
    return table;
}

VemlaLnF::VemlaLnF()
{
    for (const auto& [id, colour] : colourTable())
        setColour (id, colour);
}

//==============================================================================
void VemlaLnF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                     bool highlighted, bool down)
{
    // Inset by half a pixel so a 1-pixel outline falls on whole pixels; jmax keeps a zero-size
    // button from giving a negative rectangle.
    const juce::Rectangle<float> area (0.5f, 0.5f,
                                       (float) juce::jmax (button.getWidth() - 1, 0),
                                       (float) juce::jmax (button.getHeight() - 1, 0));
    const auto on = button.getToggleState();

    // A toggled-on button uses its on colour; pressing brightens it by 0.15 and hovering by 0.06,
    // and a press wins when both hold.
    auto colour = on ? button.findColour (juce::TextButton::buttonOnColourId) : backgroundColour;
    if (down)
        colour = colour.brighter (0.15f);
    else if (highlighted)
        colour = colour.brighter (0.06f);

    g.setColour (colour);
    g.fillRoundedRectangle (area, 4.0f);

    // When on, the outline matches the fill and disappears; otherwise hovering gives a translucent
    // accent edge and rest gives the line colour.
    g.setColour (on ? colour : highlighted ? palette::accent.withAlpha ((juce::uint8) 0x99) : palette::line);
    g.drawRoundedRectangle (area, 4.0f, 1.0f);
}

juce::Font VemlaLnF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Half the button height, capped at 13: a 20-pixel button gets 10, and any button 26 pixels or
    // taller gets 13.
    return fonts::bold (juce::jmin (0.5f * (float) buttonHeight, 13.0f));
}

//==============================================================================
void VemlaLnF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const juce::Rectangle<float> area (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0));

    g.setColour (palette::surface);
    g.fillRoundedRectangle (area, 4.0f);

    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus counts when it sits on the box or on any component inside it, such as its text label.
    const auto hasFocus = focused != nullptr && (focused == &box || box.isParentOf (focused));
    g.setColour (hasFocus ? palette::accent : palette::line);
    g.drawRoundedRectangle (area, 4.0f, 1.0f);

    const auto w = (float) width, midY = (float) height / 2.0f;
    juce::Path arrow;
    // A downward triangle 8 pixels wide and 5 tall, centred 14 pixels from the right edge; a width
    // of 100 spans x 82..90.
    arrow.addTriangle (w - 18.0f, midY - 2.0f, w - 10.0f, midY - 2.0f, w - 14.0f, midY + 3.0f);
    g.setColour (palette::accent);
    g.fillPath (arrow);
}

juce::Font VemlaLnF::getComboBoxFont (juce::ComboBox&)
{
    return fonts::bold (13.0f);
}

void VemlaLnF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // 6 pixels of padding on the left and 18 on the right keep the text off the arrow: 24 pixels
    // in all.
    label.setBounds (6, 1, box.getWidth() - 24, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

juce::Font VemlaLnF::getPopupMenuFont()
{
    return fonts::plain (14.0f);
}

//==============================================================================
void VemlaLnF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                 float startAngle, float endAngle, juce::Slider& slider)
{
    // The knob is a square of side d, the smaller side after a 2-pixel margin, centred in the
    // area; a 60 × 40 area at x 0 gives d 36 and left 12.
    const auto dw = (float) juce::jmax (width - 4, 0), dh = (float) juce::jmax (height - 4, 0);
    const auto d = juce::jmin (dw, dh);
    const auto left = (float) x + 2.0f + dw / 2.0f - d / 2.0f;
    const auto top = (float) y + 2.0f + dh / 2.0f - d / 2.0f;
    const auto cx = left + d / 2.0f, cy = top + d / 2.0f;

    // The stroke is 9% of d but at least 2.5, and the radius pulls in by half a stroke so the arc
    // stays inside the square; d 36 gives a stroke of 3.24 and a radius of 16.38.
    const auto lw = juce::jmax (0.09f * d, 2.5f);
    const auto radius = juce::jmax (d - lw, 0.0f) / 2.0f;
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);
    const juce::PathStrokeType stroke (lw, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    juce::Path track;
    track.addCentredArc (cx, cy, radius, radius, 0.0f, startAngle, endAngle, true);
    g.setColour (palette::well);
    g.strokePath (track, stroke);

    // A range around zero fills from twelve o'clock, so the sign of the value shows.
    const auto bipolar = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    const auto origin = bipolar ? (startAngle + endAngle) / 2.0f : startAngle;
    juce::Path value;
    // The arc runs between origin and angle in ascending order, so a value below zero draws
    // backwards from twelve o'clock.
    value.addCentredArc (cx, cy, radius, radius, 0.0f, juce::jmin (angle, origin), juce::jmax (angle, origin), true);
    // Disabled knobs draw their value in the dim colour instead of the slider's fill colour.
    g.setColour (slider.isEnabled() ? slider.findColour (juce::Slider::rotarySliderFillColourId) : palette::dim);
    g.strokePath (value, stroke);

    // The body sits 1.7 strokes inside the square on each side, so its diameter is d minus 3.4
    // strokes and it clears the arcs.
    const auto inset = 1.7f * lw;
    const auto bodyDiameter = juce::jmax (d - 3.4f * lw, 0.0f);
    const juce::Rectangle<float> body (left + inset, top + inset, bodyDiameter, bodyDiameter);
    g.setColour (palette::surface);
    g.fillEllipse (body);
    g.setColour (palette::line);
    g.drawEllipse (body, 1.0f);

    juce::Path pointer;
    // Built pointing up from the origin, starting 3 pixels inside the body's top edge and 32% of
    // its diameter long, then rotated by the knob angle and moved to the body centre.
    pointer.addRoundedRectangle (-1.5f, 3.0f - bodyDiameter / 2.0f, 3.0f, 0.32f * bodyDiameter, 1.5f);
    g.setColour (palette::pointer);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (body.getCentreX(), body.getCentreY()));
}
}
