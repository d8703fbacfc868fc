#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace vemla
{
    class VemlaProcessor;

    /** What one tick of the panel's timer reads from the processor and its rack. */
    struct TickReadings
    {
        std::array<float, 6> activity {};   ///< hit indicators, taken (exchanged with 0)
        int loadedKitIndex = -1;            ///< kit of the last sound reload
        int ideaCount = 0;
        int currentIdea = -1;               ///< -1 when there is none
        std::uint32_t rackCounter = 0;      ///< the rack's change counter
        std::uint32_t learnCounter = 0;     ///< the rack's count of completed learns
        bool learnPending = false;          ///< some instrument position waits to learn a knob
        int pinCount = 0;
        std::array<bool, 6> trackEnabled {};    ///< the display's on/off state of each track
        std::array<int, 6> trackStepCounts {};  ///< the display's step count of each track

        /** Reads the processor on the message thread, taking the six hit indicators. */
        static TickReadings take (VemlaProcessor&);
    };

    /** What the panel does after one tick. */
    struct TickOutcome
    {
        bool refreshStrips = false;         ///< captions and colours of the track strips
        bool showLearnCompleted = false;    ///< a knob learn has just completed
        bool previousIdeaEnabled = false;
        bool nextIdeaEnabled = false;
        bool unpinEnabled = false;
        std::array<bool, 6> trackNameChanged {};  ///< the track's name or step count is drawn differently now
    };

    /** The logic of the panel's 33 ms timer: hit meters that jump on a hit and fall back by
        0.82 per tick, and the rules for when the track strips are refreshed and a finished
        knob learn is reported.

        The strips are refreshed on the first tick, within one tick of a kit reload or of a
        move of the rack's change counter, on every tick while a learn waits (so the waiting
        M button can blink), and otherwise every 30th tick.

        A track's name (dim while the track is off) and its step count beside it lie outside
        the areas every tick repaints; they are marked for repainting on the first tick and
        whenever the track's on/off state or step count has changed since the tick before.
    */
    class PanelTicker
    {
    public:
        static constexpr float meterFall = 0.82f;
        static constexpr unsigned int ticksPerIdleRefresh = 30;

        TickOutcome tick (const TickReadings&);

        const std::array<float, 6>& meterLevels() const noexcept   { return meters; }
        unsigned int tickCount() const noexcept                      { return ticks; }

    private:
        std::array<float, 6> meters {};
        unsigned int ticks = 0;
        int lastKitIndexSeen = -2;
        std::int64_t lastRackCounterSeen = -1;
        std::int64_t lastLearnCounterSeen = -1;
        bool trackRowsSeen = false;
        std::array<bool, 6> lastTrackEnabled {};
        std::array<int, 6> lastTrackStepCounts {};
    };

    /** The areas a tick repaints, in order: the header, the arrangement strip and the six
        pattern areas, each clipped to the panel's bounds, empty ones left out. Never the
        whole panel. */
    struct LiveAreas
    {
        std::array<juce::Rectangle<int>, 8> areas {};
        int count = 0;

        const juce::Rectangle<int>* begin() const noexcept  { return areas.data(); }
        const juce::Rectangle<int>* end() const noexcept    { return areas.data() + count; }
    };

    LiveAreas liveAreas (juce::Rectangle<int> panelBounds, juce::Rectangle<int> headerArea,
                         juce::Rectangle<int> arrangementArea,
                         const std::array<juce::Rectangle<int>, 6>& patternAreas) noexcept;
}
