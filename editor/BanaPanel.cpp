/*
 * Builds the editor column for one modulation lane: three choice boxes and three bar sliders bound
 * to the lane's parameters, depth and decay knobs, and a die that forwards its click to onDice.
 * resized stacks these under a 66-pixel ring area. paint draws the lane's euclidean pattern in
 * that ring. It reads steps, hits and rotation from the sliders, and the live step, extra
 * rotation, envelope level and play state from the processor's display atomics. isHit is the pure
 * rule that decides which dots are hits.
 */
#include "editor/BanaPanel.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"
#include "editor/ParameterBinding.h"
#include "language/Translation.h"
#include "processor/ParameterIds.h"

namespace vemla
{
// laneIndex is zero-based and parameter ids use lane + 1, so panel 0 binds the parameters of lane
// 1.
BanaPanel::BanaPanel (VemlaProcessor& processorToUse, int laneIndex)
    : processor (&processorToUse),
      lane (laneIndex),
      laneDice (tr ("Slumpa den här banan"))
{
    bindChoice (malBox, malAttachment, "mal", "Vad banan rycker i. M1–M4 styr även rattar i inladdade VST:er.");
    bindChoice (sparBox, sparAttachment, "spar", "Vilket spår banan verkar på.");
    bindChoice (taktBox, taktAttachment, "takt", "Banans egen takt. Olika takter mot varandra ger polyrytm.");

    bindSlider (stegSlider, stegAttachment, "steg", "STEG: hur lång rytmen är", "STEG ");
    bindSlider (slagSlider, slagAttachment, "slag", "SLAG: hur många slag som sprids ut över stegen", "SLAG ");
    bindSlider (rotSlider, rotAttachment, "rot", "ROTERA: flyttar rytmen", "ROT ");

    auto& state = processor->parameterState();
    djupKnob.attach (state, parameterId ("djup"), "DJUP");
    decayKnob.attach (state, parameterId ("decay"), "DECAY");
    djupKnob.setArcColour (palette::accent);
    decayKnob.setArcColour (palette::cyan);
    addAndMakeVisible (djupKnob);
    addAndMakeVisible (decayKnob);

    laneDice.onClick = [this] { if (onDice) onDice(); };
    addAndMakeVisible (laneDice);
}

BanaPanel::~BanaPanel() = default;

juce::String BanaPanel::parameterId (const juce::String& field) const
{
    return ParameterIds::lane (lane + 1, field.toRawUTF8());
}

void BanaPanel::bindChoice (juce::ComboBox& box, std::unique_ptr<binding::ComboAttachment>& attachment,
                            const juce::String& field, const char* tooltip)
{
    auto& state = processor->parameterState();
    // The box is filled with the parameter's choices before the attachment is made, so the
    // attachment can select the item matching the parameter's current value.
    binding::fillWithChoices (box, state, parameterId (field));
    attachment = binding::attach (state, parameterId (field), box);
    box.setTooltip (tr (tooltip));
    addAndMakeVisible (box);
}

void BanaPanel::bindSlider (juce::Slider& slider, std::unique_ptr<binding::SliderAttachment>& attachment,
                            const juce::String& field, const char* tooltip, const char* prefix)
{
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, 0, 0);
    slider.setColour (juce::Slider::trackColourId, palette::teal.withAlpha ((juce::uint8) 0x8C));
    slider.setColour (juce::Slider::textBoxTextColourId, palette::text);
    slider.setColour (juce::Slider::backgroundColourId, palette::surface);
    slider.setTooltip (tr (tooltip));

    // Resetting first destroys the old attachment before the new one is built, so two attachments
    // never drive the slider at the same time.
    attachment.reset();
    attachment = binding::attach (processor->parameterState(), parameterId (field), slider);
    addAndMakeVisible (slider);

    // The ring follows every change, also the host's.
    slider.onValueChange = [this] { repaint(); };

    // Set after the attachment, which installs the parameter's own text.
    slider.textFromValueFunction = [prefix] (double value) { return tr (prefix) + juce::String ((int) value); };
    // Redraws the shown text at once with the new function; a steps value of 8 then reads as the
    // translated prefix followed by 8.
    slider.updateText();
}

//==============================================================================
void BanaPanel::resized()
{
    // Inner width after a 6-pixel margin on each side, clamped at zero for very narrow panels; the
    // knob row below splits this width in half.
    const auto ww = juce::jmax (getWidth() - 12, 0);
    juce::Rectangle<int> area (6, 4, ww, juce::jmax (getHeight() - 8, 0));

    // The top 66 pixels hold the ring, which paint centres in this area, with the die in its
    // top-right 20-pixel corner.
    ringArea = area.removeFromTop (66);
    laneDice.setBounds (ringArea.getRight() - 20, ringArea.getY(), 20, 20);
    area.removeFromTop (4);

    // Rows go down in fixed heights with small gaps: three 22-pixel boxes, three 17-pixel sliders,
    // then a 66-pixel knob row. In a short panel the last rows get little or no height.
    for (auto* box : { &malBox, &sparBox, &taktBox })
    {
        box->setBounds (area.removeFromTop (22));
        area.removeFromTop (3);
    }

    area.removeFromTop (2);
    for (auto* slider : { &stegSlider, &slagSlider, &rotSlider })
    {
        slider->setBounds (area.removeFromTop (17));
        area.removeFromTop (2);
    }

    area.removeFromTop (2);
    auto knobRow = area.removeFromTop (66);
    djupKnob.setBounds (knobRow.removeFromLeft (ww / 2));
    decayKnob.setBounds (knobRow);
}

bool BanaPanel::isHit (int step, int steps, int hits, int rotation) noexcept
{
    // No hits or no steps gives an empty ring, and it also keeps the modulo below from dividing by
    // zero.
    if (hits <= 0 || steps <= 0)
        return false;

    // Turns the step back by the rotation and wraps it into 0..steps-1, also for negative values,
    // because C++ % keeps the sign of the left operand: step 1 of 8 with rotation 3 gives (8 +
    // (-2)) % 8 = 6.
    const auto j = (steps + (step - rotation) % steps) % steps;
    // More hits than steps fills every step.
    const auto h = juce::jmin (steps, hits);
    // Step j is a hit when j·h mod n is below h, which spreads h hits evenly: for n = 8 and h = 3,
    // the hits are j = 0, 3 and 6 (0, 9 mod 8 = 1, 18 mod 8 = 2).
    return (j * h) % steps < h;
}

void BanaPanel::paint (juce::Graphics& g)
{
    g.setColour (palette::surface.withAlpha ((juce::uint8) 0x80));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0), 5.0f);

    const auto& display = processor->display();
    // Item index 0 of the target box counts as no target: the hits are drawn dim, there is no glow
    // and the lane number is dimmed.
    const auto target = malBox.getSelectedItemIndex();
    const auto level = display.laneLevels[lane].load (std::memory_order_relaxed);
    // Steps are clamped to at least 1 so the angle division and the step wrap below never divide
    // by zero.
    const auto n = juce::jmax ((int) stegSlider.getValue(), 1);
    const auto k = (int) slagSlider.getValue();
    // The processor's current rotation for the lane is added to the slider's, so the ring shows
    // the pattern as it is being played.
    const auto r = (int) rotSlider.getValue() + display.laneRotations[lane].load (std::memory_order_relaxed);
    const auto g0 = display.laneSteps[lane].load (std::memory_order_relaxed);
    // Wraps the lane's step counter into 0..n-1 the same way isHit wraps steps; when stopped or
    // when the counter is negative, -1 marks no dot.
    const auto current = display.playing.load (std::memory_order_relaxed) && g0 >= 0 ? (n + g0 % n) % n : -1;

    // Centres a 62-pixel square in the ring area; the guide circle and the dots sit around its
    // centre, the dots on a 26-pixel radius.
    const auto left = (float) ringArea.getX() + (float) (ringArea.getWidth() - 62) / 2.0f;
    const auto top = (float) ringArea.getY() + (float) (ringArea.getHeight() - 62) / 2.0f;
    const auto cx = left + 31.0f, cy = top + 31.0f;

    g.setColour (palette::line);
    g.drawEllipse (left + 5.0f, top + 5.0f, 52.0f, 52.0f, 1.0f);

    // The glow follows the lane's envelope: a flash on each hit that fades with the decay.
    if (target >= 1 && level > 0.01f)
    {
        g.setColour (palette::accent.withAlpha (juce::jlimit (0.0f, 1.0f, 0.18f * level)));
        g.fillEllipse (left + 6.0f, top + 6.0f, 50.0f, 50.0f);
    }

    for (int i = 0; i < n; ++i)
    {
        // Step 0 is at the top: the angle is shifted back a quarter turn and grows clockwise on
        // screen, where y points down.
        const auto angle = (float) i * juce::MathConstants<float>::twoPi / (float) n - juce::MathConstants<float>::halfPi;
        const auto x = cx + 26.0f * std::cos (angle), y = cy + 26.0f * std::sin (angle);
        const auto hit = isHit (i, n, k, r);
        const auto diameter = hit ? 6.0f : 3.0f;

        auto colour = hit ? (target > 0 ? palette::accent : palette::dim) : palette::line;
        // The playing step overrides the colour: the text colour on a hit, dim on a rest.
        if (i == current)
            colour = hit ? palette::text : palette::dim;

        g.setColour (colour);
        g.fillEllipse (x - diameter / 2.0f, y - diameter / 2.0f, diameter, diameter);
    }

    g.setColour (target > 0 ? palette::text : palette::dim);
    g.setFont (fonts::bold (13.0f));
    g.drawText (juce::String (lane + 1), juce::Rectangle<float> (left, top, 62.0f, 62.0f), juce::Justification::centred, false);
}
}
