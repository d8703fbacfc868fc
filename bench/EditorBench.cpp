#include "editor/VemlaEditor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using vemla::VemlaEditor;
using vemla::VemlaProcessor;
using vemla::VemlaPanel;

// What the user waits for when opening the window: the editor built, laid out and painted
// once in full (the software renderer paints on one core).
void BM_EditorOpenToFirstFullPaint (benchmark::State& state)
{
    VemlaProcessor processor;
    juce::Image image (juce::Image::ARGB, VemlaPanel::panelWidth, VemlaPanel::panelHeight, true);

    for (auto _ : state)
    {
        VemlaEditor editor (processor);
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (5, 5));
    }
}

// The framework's generic parameter list, the editor the instrument showed before it had its
// own face: the reference for the figure above.
void BM_GenericEditorOpenToFirstFullPaint (benchmark::State& state)
{
    VemlaProcessor processor;
    juce::Image image (juce::Image::ARGB, VemlaPanel::panelWidth, VemlaPanel::panelHeight, true);

    for (auto _ : state)
    {
        juce::GenericAudioProcessorEditor editor (processor);
        editor.setSize (VemlaPanel::panelWidth, VemlaPanel::panelHeight);
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (5, 5));
    }
}

// One full repaint of the panel with every child, as after a page switch.
void BM_PanelFullPaint (benchmark::State& state)
{
    VemlaProcessor processor;
    VemlaEditor editor (processor);
    auto& panel = *editor.getPanel();
    juce::Image image (juce::Image::ARGB, VemlaPanel::panelWidth, VemlaPanel::panelHeight, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (5, 5));
    }
    state.counters["page"] = panel.getCurrentPage();
}

void BM_PanelFullPaintLanesPage (benchmark::State& state)
{
    VemlaProcessor processor;
    VemlaEditor editor (processor);
    auto& panel = *editor.getPanel();
    panel.setPage (1);
    juce::Image image (juce::Image::ARGB, VemlaPanel::panelWidth, VemlaPanel::panelHeight, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (5, 5));
    }
}
} // namespace

BENCHMARK (BM_EditorOpenToFirstFullPaint)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_GenericEditorOpenToFirstFullPaint)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_PanelFullPaint)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_PanelFullPaintLanesPage)->Unit (benchmark::kMillisecond)->MinTime (2.0);
