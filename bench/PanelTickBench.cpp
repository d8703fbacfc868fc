#include "editor/PanelLayout.h"
#include "editor/PanelTestAccess.h"
#include "support/ProcessorHarness.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

// What the editor costs the machine while the music plays: one 33 ms timer tick including
// the repaint of the areas it marks, and one paint of the whole panel. Painting is the
// framework's software renderer on the calling thread, so each figure is one core's time.
namespace
{
    using testing_support::ProcessorHarness;

    /** A processor a few bars into the default song, with a panel on it. */
    struct PlayingPanel
    {
        PlayingPanel()
        {
            harness.renderSpan (ProcessorHarness::samplesForQuarterNotes (4.0 * 6.5, 126.0), { 512 });
            panel = std::make_unique<vemla::VemlaPanel> (*harness.processor);
        }

        /** Moves the song on by one tick's worth of audio, so every tick sees new hits. */
        void playOneTick()   { harness.renderSpan (ProcessorHarness::samplesForQuarterNotes (33.0 / 1000.0 * 126.0 / 60.0, 126.0), { 512 }); }

        ProcessorHarness harness { false };
        std::unique_ptr<vemla::VemlaPanel> panel;
    };

    void TimerTickWithRepaint (benchmark::State& state)
    {
        PlayingPanel playing;
        vemla::VemlaPanelTestAccess access (*playing.panel);
        const auto layout = vemla::computePanelLayout (1260, 820, false);
        juce::Image image (juce::Image::ARGB, 1260, 820, true);

        for (auto _ : state)
        {
            state.PauseTiming();
            playing.playOneTick();
            state.ResumeTiming();

            access.runTimerTick();

            // What the marked areas cost when the window repaints them, as one clip region.
            juce::RectangleList<int> dirty;
            for (const auto& area : vemla::liveAreas (playing.panel->getLocalBounds(), layout.header, layout.arrangement, layout.patterns))
                dirty.add (area);
            juce::Graphics g (image);
            g.reduceClipRegion (dirty);
            playing.panel->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (300, 200));
        }
    }

    void FullPaintWhilePlaying (benchmark::State& state)
    {
        PlayingPanel playing;
        juce::Image image (juce::Image::ARGB, 1260, 820, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            playing.panel->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (300, 200));
        }
    }
}

BENCHMARK (TimerTickWithRepaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (FullPaintWhilePlaying)->Unit (benchmark::kMicrosecond);
