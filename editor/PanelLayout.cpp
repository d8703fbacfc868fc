/*
 * Computes every rectangle of the main panel from its size alone by carving working rectangles
 * with removeFromTop, removeFromLeft and removeFromRight, so each area starts where the previous
 * cut ended. computePanelLayout cuts the bands from top to bottom, then fills the header, the
 * track rows and the page card. The page card sets pageContent before the conductor page reads it.
 * The rectangles of the different pages all lie in pageContent and overlap.
 */
#include "editor/PanelLayout.h"

namespace vemla
{
using Rect = PanelLayout::Rect;

/** Rows of `count` controls 28 high with 4 between, each shrunk by 2 at top and bottom. */
template <size_t count>
static std::array<Rect, count> controlRows (Rect column)
{
    // Each row advances 32 pixels, so six rows take 192 and four take 128; the last gap is cut
    // even when nothing follows.
    std::array<Rect, count> rows;
    for (auto& row : rows)
    {
        row = column.removeFromTop (28).reduced (0, 2);
        column.removeFromTop (4);
    }
    return rows;
}

static void layOutHeader (PanelLayout& l)
{
    const auto x0 = l.header.getX(), y0 = l.header.getY(), h = l.header.getHeight();
    // Centres the 32-high buttons on the same line as the 40-high one: with h 64 the big button
    // starts 12 down and the small ones 16.
    const auto smallY = y0 + (h - 40) / 2 + 4;

    l.newIdea  = { x0 + 462, y0 + (h - 40) / 2, 100, 40 };
    l.similar  = { x0 + 567, smallY, 82, 32 };
    l.spark    = { x0 + 654, smallY, 68, 32 };
    l.prevIdea = { x0 + 727, smallY, 30, 32 };
    l.nextIdea = { x0 + 760, smallY, 30, 32 };
}

/** A knob 46 high, centred vertically in its track row and moved down by one pixel. */
static Rect knobInRow (Rect slot, Rect row)
{
    return { slot.getX(), row.getY() + (row.getHeight() - 46) / 2 + 1, slot.getWidth(), 46 };
}

static void layOutTrackRows (PanelLayout& l)
{
    // 292 high minus 8 at top and bottom leaves 276, exactly six rows of 46.
    auto rows = l.trackArea.reduced (10, 8);

    for (int t = 0; t < PanelLayout::tracks; ++t)
    {
        auto row = rows.removeFromTop (46);
        l.trackRows[(size_t) t] = row;

        auto left = row;
        // The right 466 pixels hold the sound strip. The left part is carved from both ends, knobs
        // from the right and name and lock from the left, and the pattern takes what remains.
        auto right = left.removeFromRight (466);

        left.removeFromRight (8);
        l.level[(size_t) t] = knobInRow (left.removeFromRight (52), row);
        left.removeFromRight (2);
        l.echo[(size_t) t] = knobInRow (left.removeFromRight (52), row);
        left.removeFromRight (8);
        // Skips the 64-pixel name column, the same width trackNameArea gives the painted name.
        left.removeFromLeft (64);
        l.lock[(size_t) t] = left.removeFromLeft (44).withSizeKeepingCentre (44, 22);
        left.removeFromLeft (8);
        l.patterns[(size_t) t] = left;

        auto strip = right.reduced (0, 10);
        l.sound[(size_t) t] = strip.removeFromLeft (148);
        strip.removeFromLeft (4);
        l.trackDice[(size_t) t] = strip.removeFromLeft (24).withSizeKeepingCentre (22, 22);
        strip.removeFromLeft (4);
        l.effect[(size_t) t] = strip.removeFromLeft (62);
        strip.removeFromLeft (4);
        l.show[(size_t) t] = strip.removeFromLeft (48);
        strip.removeFromLeft (6);
        // The strip's fixed parts use 300 of the 466 pixels, and four macros of 38 plus a gap of 4
        // need 168. removeFromLeft never takes more than remains, so the last gap shrinks to 2.
        for (auto& macro : l.macro[(size_t) t])
        {
            macro = strip.removeFromLeft (38);
            strip.removeFromLeft (4);
        }
    }
}

static void layOutConductorPage (PanelLayout& l, bool standalone)
{
    auto content = l.pageContent;
    // Six knob columns of 80 take 480; the standalone program adds the tempo column for 560.
    auto knobs = content.removeFromLeft (standalone ? 560 : 480);
    const auto knobHeight = juce::jmin (content.getHeight(), 110);

    const auto column = [&] { return knobs.removeFromLeft (80); };
    // Knobs start at the content's top, 72 wide inside their 80-pixel column and at most 110 high.
    const auto knobIn = [&] (Rect c) { return Rect (c.getX() + 4, l.pageContent.getY(), 72, knobHeight); };
    const auto underKnobY = l.pageContent.getY() + knobHeight + 4;

    const auto seedColumn = column();
    l.seed = knobIn (seedColumn);
    l.seedDice = { seedColumn.getRight() - 22, l.pageContent.getY(), 20, 20 };
    l.kaos = knobIn (column());
    const auto energiColumn = column();
    l.energi = knobIn (energiColumn);
    l.energiAuto = { energiColumn.getX() + 12, underKnobY, juce::jmax (energiColumn.getWidth() - 24, 0), 22 };
    l.svang = knobIn (column());
    l.pump = knobIn (column());
    l.volym = knobIn (column());

    if (standalone)
    {
        const auto tempoColumn = column();
        l.tempo = knobIn (tempoColumn);
        l.spela = { tempoColumn.getX() + 8, underKnobY, juce::jmax (tempoColumn.getWidth() - 16, 0), 22 };
    }

    content.removeFromLeft (16);
    auto choices = content.removeFromLeft (250);
    content.removeFromLeft (16);
    const auto switches = content.removeFromLeft (140);
    content.removeFromLeft (16);
    const auto buttons = content;

    // The 64 pixels left free here are where drawComboLabel paints each choice's label.
    choices.removeFromLeft (64);
    const auto choiceRows = controlRows<6> (choices);
    l.stil = choiceRows[0];
    auto kitRow = choiceRows[1];
    l.kitDice = kitRow.removeFromRight (24).withSizeKeepingCentre (22, 22);
    kitRow.removeFromRight (4);
    l.kit = kitRow;
    l.fras = choiceRows[2];
    l.langd = choiceRows[3];
    l.rot = choiceRows[4];
    l.kanaler = choiceRows[5];

    const auto switchRows = controlRows<4> (switches);
    l.evighet = switchRows[0];
    l.stilVandring = switchRows[1];
    l.tonVandring = switchRows[2];
    l.midiUt = switchRows[3];

    const auto buttonRows = controlRows<4> (buttons);
    l.learnMidi = buttonRows[0];
    l.pin = buttonRows[1];
    l.unpin = buttonRows[2];
    l.exportMidi = buttonRows[3];
}

static void layOutPageCard (PanelLayout& l, bool standalone)
{
    auto inner = l.page.reduced (12, 10);

    auto tabs = inner.removeFromTop (24);
    for (auto& tab : l.pageTabs)
    {
        tab = tabs.removeFromLeft (96).reduced (0, 1);
        tabs.removeFromLeft (6);
    }
    // The right 130 of the tab line, after three tabs of 96 with 6 between, holds the newLanes
    // button.
    l.newLanes = tabs.removeFromRight (130).reduced (0, 1);

    inner.removeFromTop (8);
    l.status = inner.removeFromBottom (18);
    l.pageContent = inner;

    const auto content = l.pageContent;
    // Uses integer division: a content width of 803 gives lanes of 100, each inset 3 on both sides
    // to 94, and the last 3 pixels stay unused.
    const auto laneWidth = content.getWidth() / PanelLayout::lanes;
    for (int i = 0; i < PanelLayout::lanes; ++i)
        l.lanePanels[(size_t) i] = { content.getX() + laneWidth * i + 3, content.getY(), juce::jmax (laneWidth - 6, 0), content.getHeight() };

    const auto noiseY = content.getY() + 10;
    auto x = content.getX();
    // Each call returns a 92-wide knob at the running x and moves x on; the echo time box takes
    // its 120 after a 40-pixel gap.
    const auto noiseKnob = [&] { Rect r (x, noiseY, 92, 110); x += 92; return r; };
    l.kross = noiseKnob();
    l.skev = noiseKnob();
    x += 40;
    l.ekoTid = { x, content.getY() + 40, 120, 26 };
    x += 120;
    l.ekoFb = noiseKnob();
    l.ekoTon = noiseKnob();
    l.ekoNiv = noiseKnob();

    layOutConductorPage (l, standalone);
}

PanelLayout computePanelLayout (int width, int height, bool standalone)
{
    PanelLayout l;
    // A height of 700 leaves 672 after the 14-pixel margins; the fixed bands and gaps take 442, so
    // the page card gets 230.
    auto area = Rect (0, 0, width, height).reduced (14, 14);

    l.header = area.removeFromTop (64);
    l.logo = l.header.withWidth (juce::jmin (120, l.header.getWidth()));
    area.removeFromTop (8);
    l.arrangement = area.removeFromTop (58);
    area.removeFromTop (10);
    l.trackArea = area.removeFromTop (292);
    area.removeFromTop (10);
    l.page = area;

    layOutHeader (l);
    layOutTrackRows (l);
    layOutPageCard (l, standalone);

    l.about = { 0, 0, width, height };
    return l;
}
}
