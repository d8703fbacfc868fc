/*
 * Paints the panel's non-component parts as free functions that take the painting context, a
 * target rectangle and a PanelValues snapshot, keeping no state between calls. drawCard gives the
 * rounded background that the arrangement strip, the track area and the page card share.
 * drawTrackRows clips to one row at a time before drawTrackRow paints it. Values that index
 * tables, such as section types, notes, tracks and pages, are clamped or wrapped before use, and
 * most widths found by subtraction are kept at zero or above.
 */
#include "editor/PanelPainting.h"

#include "conductor/StyleTable.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"
#include "editor/StyleDisplayName.h"
#include "editor/TrackColour.h"
#include "processor/KitTable.h"
#include "language/LetterCase.h"
#include "language/Translation.h"

#include <cmath>

namespace vemla::panelPainting
{
namespace
{
    using juce::Justification;
    using IntRect = juce::Rectangle<int>;
    using FloatRect = juce::Rectangle<float>;

    void drawTextIn (juce::Graphics& g, const juce::String& text, IntRect area, Justification where)
    {
        // Text wider than its area is shortened with an ellipsis rather than overflowing.
        g.drawText (text, area, where, true);
    }

    // A fixed meter width: a header block narrower than this centres the meters over itself and
    // lets them overhang.
    constexpr int meterWidth = 150;
}

juce::Colour sectionColour (int sectionType)
{
    switch (sectionType)
    {
        // Section types 0..4 map to their colours; any other type, negative included, takes dim,
        // just as sectionName gives "?".
        case 0:  return palette::sand;
        case 1:  return palette::cyan;
        case 2:  return palette::accent;
        case 3:  return palette::line;
        default: return palette::dim;
    }
}

juce::String sectionName (int sectionType)
{
    static constexpr const char* names[] { "INTRO", "GROOVE", "SPÄNNING", "DROPP", "SLÄPP" };
    return tr (juce::isPositiveAndBelow (sectionType, 5) ? names[sectionType] : "?");
}

const char* noteName (int key)
{
    static constexpr const char* names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Wraps negative keys too, so -1 gives 11, which is B.
    return names[((key % 12) + 12) % 12];
}

void drawCard (juce::Graphics& g, IntRect r)
{
    // The timer repaints the step displays inside the track card many times a second. When
    // the repaint keeps clear of the card's rim, a plain fill gives the same pixels without
    // building the whole rounded card's edge table for a few small areas.
    constexpr int rim = 7;   // corner size and outline
    // The four strips 7 wide along the top, bottom, left and right edges hold the corners and
    // outline; if the clip misses all of them, only the card's inner fill shows.
    const bool touchesRim = g.clipRegionIntersects (r.withHeight (rim)) || g.clipRegionIntersects (r.withTrimmedTop (r.getHeight() - rim))
                         || g.clipRegionIntersects (r.withWidth (rim)) || g.clipRegionIntersects (r.withTrimmedLeft (r.getWidth() - rim));
    if (! touchesRim)
    {
        g.setColour (palette::card);
        g.fillRect (r);
        return;
    }

    g.setColour (palette::card);
    g.fillRoundedRectangle (r.toFloat(), 6.0f);
    g.setColour (palette::well);
    // The half-pixel offset and one pixel less width and height put the 1-pixel outline on pixel
    // centres inside r.
    g.drawRoundedRectangle ((float) r.getX() + 0.5f, (float) r.getY() + 0.5f,
                            (float) juce::jmax (r.getWidth() - 1, 0), (float) juce::jmax (r.getHeight() - 1, 0),
                            6.0f, 1.0f);
}

void drawHeader (juce::Graphics& g, IntRect r, const PanelValues& v)
{
    const int x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

    // Title, over the logo area that opens the about overlay.
    // The default typeface here (DejaVu Sans) is wider than the one the title was drawn for;
    // the name is narrowed to fit rather than cut to "VEM...".
    const int logoWidth = juce::jmin (w, 120);
    const auto title = tr ("VEMLA");
    auto titleFont = fonts::scaled (fonts::bold (44.0f), 0.85f);
    const auto titleWidth = titleFont.getStringWidthFloat (title);
    // Narrowed only when too wide: a title 150 wide for a 120 logo gets a horizontal scale of 0.85
    // × 120 / 150 = 0.68, and the titleWidth test keeps the division away from zero.
    if (titleWidth > (float) logoWidth && titleWidth > 0.0f)
        titleFont.setHorizontalScale (0.85f * (float) logoWidth / titleWidth);
    g.setColour (palette::accent);
    g.setFont (titleFont);
    drawTextIn (g, title, { x, y, logoWidth, h }, Justification::centredLeft);

    // Left column: maker line, style and kit, the style's description.
    const int cx = x + logoWidth;
    // The left column is at most 340 wide, and its three lines of at most 22, 18 and 14 fit
    // whatever height is left.
    const int cw = juce::jmin (w - logoWidth, 340);
    const int l1 = juce::jmin (h, 22);
    g.setFont (fonts::plain (10.5f));
    drawTextIn (g, tr ("TECHNO-DIRIGENT · BRASKLUND"), { cx, y + 6, cw, juce::jmax (l1 - 6, 0) },
                Justification::bottomLeft);

    const int l2 = juce::jmin (h - l1, 18);
    const int y2 = y + l1;
    const auto styleName = tr (styleDisplayName (v.style, v.learnedStyleName));
    const auto nameFont = fonts::bold (13.0f);
    g.setColour (palette::cyan);
    g.setFont (nameFont);
    drawTextIn (g, styleName, { cx, y2, cw, l2 }, Justification::centredLeft);

    // The kit text starts 12 pixels after the style name's width, rounded up, on the same line.
    const int nw = (int) std::ceil (nameFont.getStringWidthFloat (styleName));
    g.setColour (palette::accent);
    g.setFont (fonts::bold (11.0f));
    drawTextIn (g, tr ("KIT ") + upperCaseText (v.kitName), { cx + nw + 12, y2, juce::jmax (cw - nw - 12, 0), l2 },
                Justification::centredLeft);

    // Only indices below the table size get a description line, and the index is wrapped into
    // range before the lookup.
    if (v.style < styleRowCount)
    {
        const int l3 = juce::jmin (h - l1 - l2, 14);
        const auto& row = styleTable[((v.style % styleRowCount) + styleRowCount) % styleRowCount];
        g.setColour (palette::dim);
        g.setFont (fonts::plain (9.5f));
        drawTextIn (g, tr (row.description) + tr (" · ~") + juce::String (row.tempo) + " BPM",
                    { cx, y2 + l2, cw, l3 }, Justification::centredLeft);
    }

    // Right block: meters at the right edge, the section and position left of them.
    const int rw = juce::jmin (w, 440);
    const int bx = x + w - rw;
    const int m = juce::jmin (rw, meterWidth);
    // With room, m is 150 and the meters sit flush right; a 100-wide block gives m of 100 and mx =
    // bx - 25, centring the 150-wide meters over it.
    const int mx = bx + rw - m + (m - meterWidth) / 2;
    const int cy = y + (h - 12) / 2;
    const auto fmx = (float) mx;

    g.setColour (palette::dim);
    g.setFont (fonts::plain (9.5f));
    drawTextIn (g, tr ("ENERGI"), { mx, cy - 22, meterWidth, 12 }, Justification::centredLeft);
    g.setColour (palette::surface);
    g.fillRoundedRectangle (fmx, (float) (cy - 8), (float) meterWidth, 12.0f, 3.0f);
    g.setColour (sectionColour (v.sectionType));
    g.fillRoundedRectangle (fmx, (float) (cy - 8),
                            juce::jmax ((float) meterWidth * juce::jlimit (0.0f, 1.0f, v.energy), 0.0f), 12.0f, 3.0f);

    g.setColour (palette::surface);
    g.fillRoundedRectangle (fmx, (float) (cy + 16), (float) meterWidth, 6.0f, 2.0f);
    // A load above 0.7 turns the bar orange; the bar clamps the load to 0..1, while the percentage
    // shows it as given.
    g.setColour (v.load > 0.7f ? palette::accent : palette::teal);
    g.fillRoundedRectangle (fmx, (float) (cy + 16), (float) meterWidth * juce::jlimit (0.0f, 1.0f, v.load), 6.0f, 2.0f);
    g.setColour (palette::dim);
    drawTextIn (g, tr ("CPU ") + juce::String (juce::roundToInt (v.load * 100.0f)) + "%",
                { mx, cy + 24, meterWidth, 12 }, Justification::centredLeft);

    // The section name gets what is left of the block after the meters and a 16-pixel gap; with rw
    // at 440 that is 274.
    const int tw = rw - m - juce::jmin (rw - m, 16);
    const int th = juce::jmin (h, 38);
    g.setFont (fonts::scaled (fonts::bold (26.0f), 0.9f));
    if (v.playing)
    {
        g.setColour (sectionColour (v.sectionType));
        drawTextIn (g, sectionName (v.sectionType), { bx, y, tw, th }, Justification::bottomRight);
    }
    else
    {
        g.setColour (palette::dim);
        drawTextIn (g, tr ("VÄNTAR PÅ PLAY"), { bx, y, tw, th }, Justification::bottomRight);
    }

    // The key is always shown as a minor key; "ROT" stays as it is in both languages.
    g.setColour (palette::text);
    g.setFont (fonts::plain (11.0f));
    // Bars are shown 1-based.
    drawTextIn (g, tr ("TAKT ") + juce::String (v.bar + 1) + "   ROT " + noteName (v.key) + "m",
                { bx, y + th, tw, h - th }, Justification::topRight);
}

void drawArrangement (juce::Graphics& g, IntRect r, const PanelValues& v)
{
    drawCard (g, r);

    const int x0 = r.getX() + 12, y0 = r.getY() + 10;
    const int w0 = juce::jmax (r.getWidth() - 24, 0), h0 = juce::jmax (r.getHeight() - 20, 0);
    const int lh = juce::jmin (h0, 12);
    const IntRect topLine { x0, y0, w0, lh };

    g.setFont (fonts::bold (9.5f));
    g.setColour (palette::dim);
    drawTextIn (g, tr ("BÅGE ") + juce::String (v.cycle + 1), topLine, Justification::centredLeft);
    // A negative nextStyle means no style is mixing in, so the middle text is left out.
    if (v.nextStyle >= 0)
    {
        g.setColour (palette::cyan);
        drawTextIn (g, tr ("MIXAR IN → ") + styleDisplayName (v.nextStyle, v.learnedStyleName),
                    topLine, Justification::centred);
    }
    g.setColour (palette::dim);
    drawTextIn (g, tr ("TÄTHET ") + juce::String (v.density) + "/" + juce::String (v.targetDensity),
                topLine, Justification::centredRight);

    const int rest = h0 - lh;
    const int gap = juce::jmin (rest, 4);
    const auto ys = (float) (y0 + lh + gap);
    const auto hs = (float) (rest - gap);
    // A plan length of 0 or less is treated as 1, so the bar-to-pixel scale never divides by zero.
    const int planLength = juce::jmax (v.planLength, 1);
    const auto fx0 = (float) x0, fw0 = (float) w0, bars = (float) planLength;
    const int count = juce::jlimit (0, PanelValues::maxSections, v.sectionCount);

    g.setFont (fonts::bold (9.0f));
    for (int k = 0; k < count; ++k)
    {
        const auto start = (float) v.sectionStarts[(size_t) k];
        const auto end = (float) (k + 1 < count ? v.sectionStarts[(size_t) k + 1] : planLength);
        // Bars map to pixels in proportion: with a plan of 64 bars over 640 pixels, a section
        // starting at bar 16 begins 160 in, and the last section ends at the plan's end.
        const float xk = fx0 + start * fw0 / bars;
        const float xNext = fx0 + end * fw0 / bars;
        // One pixel is left free on each side between sections, and no segment gets narrower than
        // 1.
        const float segmentWidth = juce::jmax (xNext - xk - 2.0f, 1.0f);
        const auto colour = sectionColour (v.sectionTypes[(size_t) k]);

        g.setColour (colour.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle (xk + 1.0f, ys, segmentWidth, hs, 3.0f);

        if (segmentWidth > 40.0f)
        {
            g.setColour (colour);
            g.drawText (sectionName (v.sectionTypes[(size_t) k]),
                        FloatRect (xk + 5.0f, ys, juce::jmax (segmentWidth - 8.0f, 0.0f), hs),
                        Justification::centredLeft, true);
        }
    }

    // The play line is the bar within the current cycle, clamped to the plan, drawn 2 wide centred
    // on that position and 2 pixels taller than the segments at each end.
    const auto p = (float) juce::jlimit (0, planLength, v.bar - v.cycleStart);
    g.setColour (palette::text);
    g.fillRect (FloatRect (fx0 + p * fw0 / bars - 1.0f, ys - 2.0f, 2.0f, hs + 4.0f));
}

IntRect trackNameArea (IntRect row)
{
    return row.withWidth (juce::jmin (row.getWidth(), 64));
}

void drawTrackRow (juce::Graphics& g, int t, IntRect row, IntRect pattern, const PanelValues& v)
{
    const auto track = (size_t) juce::jlimit (0, PanelValues::tracks - 1, t);
    // Step counts are clamped to 1..32, so n is never 0 in the modulo and the divisions below.
    const int n = juce::jlimit (1, 32, v.stepCounts[track]);
    const auto mask = v.stepMasks[track];
    const auto colour = trackColour (t);
    const bool active = v.enabled[track];

    const auto nameArea = trackNameArea (row);
    g.setColour (active ? colour : palette::dim.withAlpha ((juce::uint8) 0x99));
    g.setFont (fonts::bold (12.0f));
    drawTextIn (g, tr (trackName (t)), nameArea, Justification::centredLeft);

    // A count other than 16 is noted 40 pixels into the name area, for example "12/16".
    if (n != 16)
    {
        g.setColour (palette::dim);
        g.setFont (fonts::plain (9.0f));
        drawTextIn (g, juce::String (n) + "/16", nameArea.withTrimmedLeft (juce::jmin (40, nameArea.getWidth())),
                    Justification::centredLeft);
    }

    // Patterns shorter than 16 steps keep the 16-step cell width; longer ones get narrower cells.
    const float cellWidth = (float) pattern.getWidth() / (float) juce::jmax (n, 16);
    // The current step wraps into 0..n-1, negative steps too; when stopped, -1 matches no cell, so
    // nothing is highlighted.
    const int current = v.playing ? ((v.currentStep % n) + n) % n : -1;
    const float hitAlpha = active ? 0.9f : 0.25f;
    const float y = (float) pattern.getY() + 12.0f;
    // With a pattern 320 wide, 12 and 16 steps both get cells of 20 and 32 steps get 10; each cell
    // leaves 3 pixels before the next.
    const float w = juce::jmax (cellWidth - 3.0f, 0.0f);
    // The cells leave 12 pixels above and below within the pattern area.
    const float h = (float) juce::jmax (pattern.getHeight() - 24, 0);

    for (int i = 0; i < n; ++i)
    {
        const float x = (float) pattern.getX() + (float) i * cellWidth + 1.5f;

        // Only a 16-step pattern marks every fourth cell in the lighter line colour.
        g.setColour (n == 16 && i % 4 == 0 ? palette::line : palette::well);
        g.fillRoundedRectangle (x, y, w, h, 2.5f);

        if ((mask >> i) & 1u)
        {
            // The playing hit brightens by 0.4 plus the track's meter level, so louder hits flash
            // brighter.
            const auto hit = i == current ? colour.brighter (0.4f + v.meterLevels[track]) : colour;
            g.setColour (hit.withAlpha (hitAlpha));
            g.fillRoundedRectangle (x + 2.0f, y + 3.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 6.0f, 0.0f), 2.0f);
        }

        if (i == current)
        {
            g.setColour (palette::text.withAlpha ((juce::uint8) 0xCC));
            g.drawRoundedRectangle (x, y, w, h, 2.5f, 1.2f);
        }
    }
}

void drawTrackRows (juce::Graphics& g, IntRect trackArea, const std::array<IntRect, 6>& rowAreas,
                    const std::array<IntRect, 6>& patternAreas, const PanelValues& v)
{
    drawCard (g, trackArea);
    for (int t = 0; t < PanelValues::tracks; ++t)
    {
        const auto row = rowAreas[(size_t) t];
        if (! g.clipRegionIntersects (row))
            continue;

        // The software renderer sizes every shape's edge table by the clip's bounds: a clip
        // as small as the row keeps a step cell's cost to the row's height.
        const juce::Graphics::ScopedSaveState rowClip (g);
        // The saved state restores the clip when the scope ends, so each row starts again from the
        // full clip.
        g.reduceClipRegion (row);
        drawTrackRow (g, t, row, patternAreas[(size_t) t], v);
    }
}

void drawPageCard (juce::Graphics& g, IntRect pageArea, const PanelValues& v)
{
    static constexpr const char* helpLines[] {
        "en förändring per fras · KAOS ger fler · LÅS fryser · tärningen ger ny låt · GILLA fäster",
        "åtta euklidiska banor rycker i ljudet i egen takt · M1–M4 styr även dina VST:er · tärning per bana",
        "KROSS och SKEV på allt utom kicken · EKO: sändning per spår med EKO-ratten, eller kasta med en bana"
    };

    drawCard (g, pageArea);

    // On BANOR the line stops short of the SLUMPA BANOR button.
    const int page = juce::jlimit (0, 2, v.currentPage);
    // The help text starts 328 in, 12 for the card's padding and 316 more, and ends 12 before the
    // right edge, or 152 on page 1: a card 1000 wide gives 660, or 520 on page 1.
    const int width = juce::jmax (juce::jmax (pageArea.getWidth() - 24, 0) - 316 - (page == 1 ? 140 : 0), 0);
    const int height = juce::jmin (juce::jmax (pageArea.getHeight() - 20, 0), 24);
    g.setColour (palette::dim);
    g.setFont (fonts::plain (10.0f));
    drawTextIn (g, tr (helpLines[page]), { pageArea.getX() + 328, pageArea.getY() + 10, width, height },
                Justification::centredRight);
}

void drawNoisePageLabels (juce::Graphics& g, IntRect content, IntRect kross, IntRect ekoTid)
{
    g.setColour (palette::dim);
    g.setFont (fonts::bold (10.0f));
    // The labels sit in a 10-high line at the content's top, above the noise knobs the layout
    // places 10 lower; TID sits 14 above the echo time box.
    drawTextIn (g, tr ("STÖK"), { kross.getX(), content.getY(), 200, 10 }, Justification::centredLeft);
    drawTextIn (g, tr ("DUB-EKO"), { ekoTid.getX(), content.getY(), 300, 10 }, Justification::centredLeft);
    drawTextIn (g, tr ("TID"), { ekoTid.getX(), ekoTid.getY() - 14, ekoTid.getWidth(), 12 }, Justification::centredLeft);
}

void drawComboLabel (juce::Graphics& g, const juce::Component& component, const char* swedishText)
{
    // Hidden controls get no label; the label takes the 58 pixels ending 6 before the control,
    // inside the 64 the layout keeps free.
    if (! component.isVisible())
        return;

    g.setColour (palette::dim);
    g.setFont (fonts::bold (10.0f));
    drawTextIn (g, tr (swedishText), { component.getX() - 64, component.getY(), 58, component.getHeight() },
                Justification::centredRight);
}

void drawStatusLine (juce::Graphics& g, IntRect statusArea, const PanelValues& v)
{
    g.setFont (fonts::plain (11.0f));
    // A status message replaces the default line while it is non-empty, and only then is the pin
    // count hidden.
    if (v.statusText.isNotEmpty())
    {
        g.setColour (palette::cyan);
        drawTextIn (g, v.statusText, statusArea, Justification::centredLeft);
        return;
    }

    g.setColour (palette::dim);
    drawTextIn (g, tr ("Fästen: ") + juce::String (v.pinCount)
                       + tr ("  ·  Spola i Bitwig: samma seed ger alltid samma takt på samma ställe."),
                statusArea, Justification::centredLeft);
}
}
