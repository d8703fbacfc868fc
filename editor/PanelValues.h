#pragma once

#include <juce_core/juce_core.h>

#include "processor/ProcessorRecords.h"

#include <array>
#include <cstdint>

namespace vemla
{
    /** Everything the panel's painting reads, copied once per paint so that one frame is
        drawn from one consistent copy: the display snapshot the audio thread publishes, the
        two processor facts the header shows, and the panel's own status, page and meters.

        A plain value: tests script it directly, without a processor.
    */
    struct PanelValues
    {
        static constexpr int tracks = 6;
        static constexpr int maxSections = 64;

        // From the display snapshot.
        bool playing = false;
        int currentStep = 0;                        ///< song position in sixteenth notes
        int bar = 0;
        int style = 0;
        int nextStyle = -1;                         ///< -1 when no style is mixing in
        int sectionType = 0;                        ///< 0..4, INTRO .. SLÄPP
        float energy = 0.0f;
        int cycle = 0;
        int cycleStart = 0;
        int density = 0;
        int targetDensity = 0;
        int key = 43;                               ///< MIDI note of the key
        float load = 0.0f;                          ///< processing load 0..1
        int pinCount = 0;
        std::array<int, tracks> stepCounts {};
        std::array<std::uint32_t, tracks> stepMasks {};
        std::array<bool, tracks> enabled {};
        int sectionCount = 0;                       ///< 0..64
        std::array<int, maxSections> sectionTypes {};
        std::array<int, maxSections> sectionStarts {};
        int planLength = 1;                         ///< bars, at least 1

        // From the processor.
        juce::String kitName;
        juce::String learnedStyleName;

        // From the panel.
        int currentPage = 0;
        juce::String statusText;
        std::array<float, tracks> meterLevels {};

        /** Copies the snapshot's fields one by one; the hit indicators are left alone (the
            panel's timer takes them). Counts are clamped to what the arrays hold. */
        static PanelValues fromDisplay (const DisplayState& display) noexcept
        {
            PanelValues v;
            v.playing = display.playing.load (std::memory_order_relaxed);
            v.currentStep = display.currentStep.load (std::memory_order_relaxed);
            v.bar = display.bar.load (std::memory_order_relaxed);
            v.style = display.style.load (std::memory_order_relaxed);
            v.nextStyle = display.nextStyle.load (std::memory_order_relaxed);
            v.sectionType = display.sectionType.load (std::memory_order_relaxed);
            v.energy = display.energy.load (std::memory_order_relaxed);
            v.cycle = display.cycle.load (std::memory_order_relaxed);
            v.cycleStart = display.cycleStart.load (std::memory_order_relaxed);
            v.density = display.density.load (std::memory_order_relaxed);
            v.targetDensity = display.targetDensity.load (std::memory_order_relaxed);
            v.key = display.key.load (std::memory_order_relaxed);
            v.load = display.load.load (std::memory_order_relaxed);
            v.pinCount = display.pinCount.load (std::memory_order_relaxed);

            for (int t = 0; t < tracks; ++t)
            {
                v.stepCounts[(size_t) t] = display.stepCounts[t].load (std::memory_order_relaxed);
                v.stepMasks[(size_t) t] = display.stepMasks[t].load (std::memory_order_relaxed);
                v.enabled[(size_t) t] = display.enabled[t].load (std::memory_order_relaxed);
            }

            v.sectionCount = juce::jlimit (0, maxSections, (int) display.sectionCount.load (std::memory_order_relaxed));
            for (int k = 0; k < v.sectionCount; ++k)
            {
                v.sectionTypes[(size_t) k] = display.sectionTypes[k].load (std::memory_order_relaxed);
                v.sectionStarts[(size_t) k] = display.sectionStarts[k].load (std::memory_order_relaxed);
            }
            v.planLength = juce::jmax (1, (int) display.planLength.load (std::memory_order_relaxed));
            return v;
        }
    };
}
