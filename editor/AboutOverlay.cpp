/*
 * Paints the about card: a dimmed backdrop over the whole component, then a centred rounded card
 * with a striped band along its top edge, a heading, maker line and tagline at fixed offsets, a
 * wrapped body whose maker names are bold in the accent colour, and a footer row. Every position
 * is measured from cardBounds, so the card stays centred at any component size. A mouse press
 * anywhere only hides the component, and the owner has to show it again.
 */
#include "editor/AboutOverlay.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"
#include "language/MakerTexts.h"
#include "language/Translation.h"

namespace vemla
{
AboutOverlay::AboutOverlay (const juce::String& titleText, const juce::String& subtitleText)
    : title (titleText), subtitle (subtitleText)
{
}

AboutOverlay::~AboutOverlay() = default;

juce::Rectangle<int> AboutOverlay::cardBounds (int width, int height) noexcept
{
    // Centres the fixed 680×520 card. In a 1000×700 component it sits at (160, 90); a component
    // smaller than the card gives negative offsets, so the card overhangs both sides equally.
    return { (width - cardWidth) / 2, (height - cardHeight) / 2, cardWidth, cardHeight };
}

void AboutOverlay::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
}

static void drawWarningStripes (juce::Graphics& g, juce::Rectangle<int> card)
{
    // Saves the graphics state so the clip reduction below ends when this function returns and
    // does not clip the rest of the paint.
    juce::Graphics::ScopedSaveState savedClip (g);
    const auto x = card.getX() + 1, y = card.getY(), width = card.getWidth() - 2;
    // Limits drawing to a 10-pixel band one pixel inside the card's left and right edges, so the
    // slanted stripes are cut off cleanly at the band's ends.
    g.reduceClipRegion (x, y, width, 10);
    g.setColour (palette::accent);

    // Starts one 20-pixel period left of the band so the first stripe already covers its left
    // edge; each stripe is a 10-pixel-wide parallelogram leaning right, leaving a 10-pixel gap
    // before the next.
    for (auto sx = x - 20; sx < x + width; sx += 20)
    {
        juce::Path stripe;
        stripe.startNewSubPath ((float) sx, (float) (y + 10));
        stripe.lineTo ((float) (sx + 10), (float) y);
        stripe.lineTo ((float) (sx + 20), (float) y);
        stripe.lineTo ((float) (sx + 10), (float) (y + 10));
        stripe.closeSubPath();
        g.fillPath (stripe);
    }
}

static juce::AttributedString aboutBody()
{
    juce::AttributedString body;
    body.setLineSpacing (5.0f);
    body.setJustification (juce::Justification::left);
    body.setWordWrap (juce::AttributedString::byWord);

    // Segments 0, 2 and 4 are plain body text and 1 and 3 are bold accent-coloured names, so
    // makerTexts::aboutBody is read as five entries in that order.
    for (int segment = 0; segment < 5; ++segment)
    {
        const auto isName = segment % 2 == 1;
        body.append (tr (makerTexts::aboutBody[segment]),
                     isName ? fonts::bold (14.5f) : fonts::plain (14.5f),
                     isName ? palette::accent : palette::text);
    }
    return body;
}

void AboutOverlay::paint (juce::Graphics& g)
{
    g.fillAll (palette::background.withAlpha (0.9f));

    const auto card = cardBounds (getWidth(), getHeight());
    g.setColour (palette::card);
    g.fillRoundedRectangle (card.toFloat(), 8.0f);
    g.setColour (palette::accent);
    g.drawRoundedRectangle ((float) card.getX() + 0.5f, (float) card.getY() + 0.5f,
                            (float) card.getWidth() - 1.0f, (float) card.getHeight() - 1.0f, 8.0f, 1.2f);

    drawWarningStripes (g, card);

    const auto x = card.getX() + 44, y = card.getY();
    constexpr int textWidth = 592;
    // Draws one line of text at an offset from the card's top, 44 pixels in from its left edge and
    // 592 pixels wide, ending in an ellipsis when it does not fit.
    const auto block = [&] (int top, int height, juce::Font font, juce::Colour colour, const juce::String& text,
                            juce::Justification justification = juce::Justification::centredLeft)
    {
        g.setFont (font);
        g.setColour (colour);
        g.drawText (text, x, y + top, textWidth, height, justification, true);
    };

    block (38, 48, fonts::scaled (fonts::bold (46.0f), 0.8f), palette::accent, tr (makerTexts::aboutHeading));
    block (86, 16, fonts::plain (10.5f), palette::dim, tr (makerTexts::aboutMakerLine));
    block (128, 30, fonts::bold (24.0f), palette::text, tr (makerTexts::aboutTagline));

    juce::TextLayout body;
    body.createLayout (aboutBody(), (float) textWidth);
    // The body starts 170 pixels below the card top; its box is the laid-out height plus 4 pixels,
    // capped at 322 so it ends by 492.
    body.draw (g, { (float) x, (float) (y + 170), (float) textWidth, juce::jmin (body.getHeight() + 4.0f, 322.0f) });

    // The footer's two lines share one row: title and subtitle left-aligned, the close hint
    // right-aligned, both over the same 592-pixel span.
    block (480, 18, fonts::plain (10.5f), palette::dim, title + tr ("  ·  ") + subtitle);
    block (480, 18, fonts::plain (10.5f), palette::dim, tr ("Klicka för att stänga"), juce::Justification::centredRight);
}
}
