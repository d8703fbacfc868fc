/*
 * Wraps a rotary slider with no text box, binds it to a parameter through attach, and paints the
 * caption and the slider's formatted value below the dial. Each value change repaints the whole
 * knob, so the value line keeps up with dragging and with host automation.
 */
#include "editor/Knob.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"
#include "editor/ParameterBinding.h"
#include "language/Translation.h"

namespace vemla
{
Knob::Knob()
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The arc runs from 1.25π to 2.75π, a 270-degree sweep with the gap at the bottom; stopAtEnd
    // keeps dragging from wrapping past either end.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    // The double-click reset stays off until attach finds a parameter to take the default from.
    slider.setDoubleClickReturnValue (false, 0.0, juce::ModifierKeys::altModifier);
    slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible (slider);
}

Knob::~Knob()
{
    // Drops the binding explicitly, so it is gone before the slider it refers to is destroyed.
    attachment.reset();
}

void Knob::attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                   const juce::String& captionText)
{
    attachment.reset();
    caption = captionText;

    attachment = binding::attach (state, parameterId, slider);

    if (auto* parameter = state.getParameter (parameterId))
    {
        const auto& range = state.getParameterRange (parameterId);
        // The default is stored normalised. It is mapped back through the parameter's range and
        // snapped, so a default of 0.5 on a 0..200 range returns the knob to 100.
        const auto normalisedDefault = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
        const auto defaultValue = range.snapToLegalValue (range.convertFrom0to1 (normalisedDefault));
        slider.setDoubleClickReturnValue (true, (double) defaultValue, juce::ModifierKeys::altModifier);
    }

    repaint();
}

void Knob::setArcColour (juce::Colour colour)
{
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
}

void Knob::resized()
{
    slider.setBounds (0, 0, getWidth(), juce::jmax (getHeight() - labelHeight, 0));
}

void Knob::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    // The label block is at most 26 pixels and shrinks on a short knob; the caption takes up to 12
    // pixels of it and the value line gets the rest.
    const auto lh = juce::jmin (getHeight(), labelHeight);
    const auto ly = getHeight() - lh;
    const auto ch = juce::jmin (lh, 12);

    g.setColour (palette::dim);
    g.setFont (fonts::plain (9.5f));
    g.drawText (tr (caption), 0, ly, width, ch, juce::Justification::centred, true);

    g.setColour (palette::text);
    g.setFont (fonts::bold (11.0f));
    g.drawText (slider.getTextFromValue (slider.getValue()), 0, ly + ch, width, lh - ch,
                juce::Justification::centred, true);
}
}
