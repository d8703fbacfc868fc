#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "conductor/Conductor.h"
#include "conductor/LaneModulator.h"
#include "processor/Ideas.h"
#include "processor/LearnedStyle.h"
#include "processor/MidiNoteWriter.h"
#include "processor/PluginState.h"
#include "processor/ProcessorRecords.h"
#include "processor/SongClock.h"
#include "processor/TrackSoundPlan.h"
#include "processor/VoiceBank.h"
#include "rack/HostRack.h"

#include <atomic>
#include <memory>
#include <optional>

namespace vemla
{

/** The plug-in's audio processor: the root owner of everything that makes sound.

    The VST3 client and the standalone shell create it through createPluginFilter; both
    deliverables share this class and differ only in where the transport comes from: the
    host's play head in the plug-in, the `spela` and `tempo` parameters in the standalone
    program. Construction and destruction are cheap, because a host may build an instance
    only to ask it a few questions.
*/
class VemlaProcessor : public juce::AudioProcessor,
                       private juce::Timer
{
public:
    static constexpr int trackCount = vemla::trackCount;
    static constexpr int maxPins = 32;

    VemlaProcessor();
    ~VemlaProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // Hosts list the one program by name, and VST3 validators reject an unnamed one.
    const juce::String getProgramName (int) override { return getName(); }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** The parameter layout: the instrument's 107 host parameters. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** The conductor settings the parameters call for now. Safe on any thread. */
    ConductorSettings readConductorSettings() const;

    /** The instrument's host parameters. Message thread. */
    juce::AudioProcessorValueTreeState& parameterState() noexcept { return parameterTree; }
    const juce::AudioProcessorValueTreeState& parameterState() const noexcept { return parameterTree; }

    /** The snapshot the audio thread publishes at the end of every block; any thread reads it. */
    const DisplayState& display() const noexcept { return displayState; }

    /** A track's hit indicator since the last call (1 after a hit), reset to 0; 0 for a bad track. */
    float takeTrackActivity (int track) noexcept;

    /** The rack of hosted plug-ins on the six tracks. */
    HostRack& rack() noexcept { return hostRack; }

    //==============================================================================
    /** Track sounds: "synt", "vemla:<row>:<seed>", a sample name, or empty for the kit's sample.
        All of these run on the message thread. */
    void setTrackSound (int track, const juce::String& source);
    juce::String getTrackSoundSource (int track) const;
    juce::String getTrackSoundLabel (int track) const;
    void randomiseTrackSound (int track);
    void reloadTrackSounds();
    int resolveKitIndex() const;
    juce::String getCurrentKitName() const;
    static juce::String getTrackName (int track);

    /** The kit the track sounds were loaded for. */
    int loadedKitIndex() const { describeSoundsIfPending(); return loadedKit; }

    /** Brings the kit and sound labels the editor shows in step with the kit the settings
        call for; the 100 ms timer calls it. The audio thread switches the samples itself. */
    void followKit();

    //==============================================================================
    /** Ideas and the randomising actions the editor calls. Message thread only; every
        parameter they set reaches the host as a user's change, and the texts they return
        are already in the language shown. */
    void setParameterById (const juce::String& id, float plainValue);
    void randomiseLane (int lane);
    juce::String newLanes();
    IdeaRecord captureIdea();
    void applyIdea (const IdeaRecord& idea);
    void addIdea (IdeaRecord&& idea);
    juce::String stepIdea (int step);
    juce::String describeCurrentIdea();

    /** Ideas in the history, and the one in force (-1 when there is none). */
    int ideaCount() const noexcept;
    int currentIdeaIndex() const noexcept;

    /** A new song: seed, style, kit and key. Returns the new idea's caption. */
    juce::String newIdea();

    /** The same style and kit with a new pattern. Returns the new idea's caption. */
    juce::String similarIdea();

    /** One unexpected change while the song plays; returns the status text. */
    juce::String spark();

    //==============================================================================
    /** The active learned style's name, empty when none is active. */
    juce::String getLearnedStyleName() const;

    /** True from a state load until its deferred part (the rack, then a reload of the track
        sounds) has run on the message thread. */
    bool isRestorePending() const;

    /** Writes the first bars (64..2048) of the song the settings in force compose as a MIDI
        file, replacing it. Empty on success, else the text for the status line. */
    juce::String exportMidiFile (const juce::File& file, int bars);

    /** Learns a style from MIDI loops into the slot not in use and makes it active when it
        worked. Returns the text for the status line. */
    juce::String learnStyleFromMidi (const juce::Array<juce::File>& files);

    //==============================================================================
    /** Pins the bar playing now (GILLA); the audio thread serves the request at its next block. */
    void requestPin() noexcept { pinBarRequest.store (true); }

    /** Removes the latest pin (ÅNGRA); served by the audio thread like requestPin. */
    void requestUnpin() noexcept { unpinRequest.store (true); }

    /** The pins in force. */
    int pinCount() const noexcept { return pinsInForce.load (std::memory_order_relaxed); }

    /** Takes the pin lock from the message thread: one attempt, then 20 more, then one after
        each yield. The audio thread never waits for it. */
    void lockPins() noexcept;
    void unlockPins() noexcept;

    /** Hands a whole new pin list (e.g. from a restored state) to the audio thread, which
        takes it at its next block. Message thread; pins are sorted by bar and cut to 32. */
    void requestPinReplacement (const PinnedBar* pins, int count);

    //==============================================================================
    /** Test seam: a listener for the note events of every piece (tests and tools only): called on the
        audio thread with the piece's final events and the piece's position in the block. */
    using EventObserver = void (*) (void* context, const NoteEvent* events, int count,
                                    int piecePosition, int pieceLength);
    void setEventObserver (EventObserver observer, void* context) noexcept;

    /** Whether the song follows the own transport (`spela`, `tempo`) instead of the host's play
        head; true in the standalone program. */
    bool usesOwnTransport() const noexcept;

    /** Test seam: plays from the own transport (or the host's) whatever the wrapper is. */
    void setUsesOwnTransport (bool own) noexcept { ownTransport = own; }

    /** Test seam: tests reach the audio thread's bookkeeping through this class of their own. */
    friend struct ProcessorProbe;

private:
    static constexpr int maxPendingStutter = 128;

    /** Counts the changes of every parameter's value; a change is counted after the value is
        in place, so the audio thread that sees the new count also reads the new value. */
    class ParameterChangeCounter : public juce::AudioProcessorValueTreeState::Listener
    {
    public:
        void parameterChanged (const juce::String&, float) override { changes.fetch_add (1, std::memory_order_release); }
        std::uint32_t count() const noexcept { return changes.load (std::memory_order_acquire); }

    private:
        std::atomic<std::uint32_t> changes { 0 };
    };

    /** What the parameter translation reads besides the parameters themselves. */
    struct TranslationInputs
    {
        std::uint32_t parameterChanges = 0;
        int playedRoot = -1, learnedStyle = -1, learnedSerial = 0, pinCount = 0, pinSerial = 0;

        bool operator== (const TranslationInputs& o) const noexcept
        {
            return parameterChanges == o.parameterChanges && playedRoot == o.playedRoot && learnedStyle == o.learnedStyle
                && learnedSerial == o.learnedSerial && pinCount == o.pinCount && pinSerial == o.pinSerial;
        }
    };

    /** Turns the parameters into conductor, voice-bank and lane settings when one of them (or
        another input of the translation) changed since the last block; true when it did. */
    bool applyParameters();

    /** The translation itself; returns the played key it went by (-1 for the root choice). */
    int translateParameters();

    /** The voice bank's route to a track's hosted effect; the context is the rack. */
    static void runTrackEffect (void* context, int track, float* left, float* right, int numSamples);

    /** Applies the lanes that act on notes (Ton, Stutter) to the piece's events and sorts
        them again; returns the new event count. */
    int applyLanesToEvents (int count, int numSamples, double bpm);

    /** Serves the editor's pin requests when the pin lock is free; audio thread only. */
    void handlePinRequests();

    /** Publishes the display snapshot (all but the step, which every block publishes) at the
        end of a block that rendered a piece or translated the parameters: nothing it shows
        changes in other blocks. It shows the bar `shown` that `composer` made, with the plan
        of the cycle that bar lies in. */
    void publishDisplayState (const Conductor& composer, const BarPattern& shown);

    /** The bar the settings in force give at a song position (in quarter notes) while the
        transport stands, or the bar shown last when there is nothing to compose it with yet;
        audio thread only. */
    const BarPattern& barAtStandstill (double ppq) noexcept;

    /** Writes a note event as MIDI at a position in the block. */
    void sendEventAsMidi (juce::MidiBuffer& midi, const NoteEvent& event, int samplePosition);

    /** Writes a note-off for every note sent and not yet released. */
    void releaseHeldMidiNotes (juce::MidiBuffer& midi);

    //==============================================================================
    // Declared before the parameters it listens to, so it outlives them.
    ParameterChangeCounter parameterChanges;
    TranslationInputs translatedInputs;
    bool translationDue = true;       ///< translate at the next block whatever the inputs
    bool displayDue = true;           ///< publish the display snapshot at the end of the block

    juce::AudioProcessorValueTreeState parameterTree;
    DisplayState displayState;
    HostRack hostRack;
    Conductor conductor;
    VoiceBank bank;

    NoteEvent events[maxEventsPerPiece] {};
    float mixLeft[maxPieceSamples] {}, mixRight[maxPieceSamples] {};
    // Written (cleared first) only for a track that hosts an instrument, so left unwritten here:
    // every page a new processor touches costs a host that only scans the plug-in.
    float hostedLeft[trackCount][maxPieceSamples], hostedRight[trackCount][maxPieceSamples];

    double sampleRate = 44100.0;
    double lastTempo = -1.0;
    double standalonePosition = 0.0;
    bool wasPlaying = false;
    ConductorSettings lastSettings;
    bool lastSettingsValid = false;
    std::atomic<int> midiRootOverride { -1 };
    int lastRootIndex = -1;
    int keyNote = 43;                 ///< MIDI note of the key for BAS and STAB
    float swingAmount = 0.0f;         ///< the user's swing
    juce::AudioProcessLoadMeasurer loadMeasurer;

    // The transport as the conductor's bars are read: where the previous piece ended, so the
    // next one continues without rounding drift, and the bar shown and pinned.
    BarPattern shownBar;

    // Composes the bar the display shows while the transport stands, apart from the conductor
    // that plays: standing still, whatever it shows, never changes what plays next. Made by
    // prepareToPlay, so merely building a processor (as a host's scan does) does not touch it.
    std::unique_ptr<Conductor> standstillConductor;

    LearnedStyle learnedStyles[2];
    std::atomic<int> activeLearnedStyle { -1 };
    std::atomic<int> learnedStyleSerial { 0 };

    // The pins in force and the list a message-thread writer hands over, in one block that
    // nothing writes before a pin is stored: only the entries below each count are ever read,
    // and a processor that never pins never touches the block's pages.
    struct FreeStorage { void operator() (PinnedBar* p) const noexcept { ::operator delete (p); } };
    std::unique_ptr<PinnedBar, FreeStorage> pinStorage { static_cast<PinnedBar*> (::operator new (2 * maxPins * sizeof (PinnedBar))) };
    PinnedBar* const pinnedBars = pinStorage.get();
    int pinStamps[maxPins] {};
    std::atomic<int> pinsInForce { 0 };
    int pinStampCounter = 0;
    std::atomic<int> pinChangeCounter { 0 };
    std::atomic<bool> pinBarRequest { false }, unpinRequest { false }, clearPinsRequest { false };
    std::atomic<int> pinsLock { 0 };

    std::shared_ptr<int> aliveToken;

    LaneModulator lanes;
    NoteEvent lastTrackEvent[trackCount] {};
    NoteEvent pendingStutter[maxPendingStutter] {};
    int pendingStutterCount = 0;

    juce::String trackSoundSources[trackCount];
    // What the tracks play, for the labels; worked out on first use (loadedKit -1 until
    // then), because that needs the decoded samples and construction must not wait for them.
    mutable int loadedKit = -1;
    mutable juce::String loadedSoundNames[trackCount];

    IdeaHistory ideaHistory;

    /** Stores the settings in force into the idea in force (a first idea when there is none),
        so the arrows lead back to them after a new idea. */
    void keepCurrentIdea();
    juce::String currentStyleName() const;

    void timerCallback() override;

    //==============================================================================
    // The plug-in state.
    struct PendingRestore;

    /** What only the message thread reads safely, copied together for a save. */
    struct MessageThreadParts
    {
        juce::String trackSounds[trackCount];
        std::optional<LearnedStyle> learnedStyle;
        juce::ValueTree rack;
    };

    MessageThreadParts copyMessageThreadParts();
    MessageThreadParts takeMessageThreadParts();
    void rememberMessageThreadParts (const MessageThreadParts& parts);
    void refreshStateCopies();
    void applyRestoredParameters (const juce::ValueTree& stored);
    void putSoundsAndLearnedStyleInForce (PendingRestore& pending);
    void finishPendingRestore();

    juce::CriticalSection pendingRestoreLock;
    std::shared_ptr<PendingRestore> pendingRestore;     ///< a load's part still waiting for the message thread
    juce::CriticalSection stateCopyLock;
    MessageThreadParts lastMessageThreadParts;          ///< for a save the message thread cannot serve in time

    /** The plain values of every parameter, fetched once; read lock-free on the audio thread. */
    struct ParameterValues
    {
        std::atomic<float>* seed {}; std::atomic<float>* stil {}; std::atomic<float>* kaos {};
        std::atomic<float>* fras {}; std::atomic<float>* langd {}; std::atomic<float>* energiAuto {};
        std::atomic<float>* energi {}; std::atomic<float>* svang {}; std::atomic<float>* pump {};
        std::atomic<float>* rot {}; std::atomic<float>* volym {}; std::atomic<float>* tempo {};
        std::atomic<float>* spela {}; std::atomic<float>* kit {}; std::atomic<float>* midiUt {};
        std::atomic<float>* kanaler {}; std::atomic<float>* evighet {}; std::atomic<float>* stilVandring {};
        std::atomic<float>* tonVandring {};
        std::atomic<float>* level[trackCount] {}; std::atomic<float>* lock[trackCount] {};
        std::atomic<float>* echoSend[trackCount] {};
        std::atomic<float>* kross {}; std::atomic<float>* skev {}; std::atomic<float>* ekoTid {};
        std::atomic<float>* ekoFb {}; std::atomic<float>* ekoTon {}; std::atomic<float>* ekoNiv {};
        std::atomic<float>* lane[vemla::laneCount][8] {};
    };

    void fetchParameterPointers();

    /** Renders the next piece into mixLeft/mixRight: numSamples from songSample on when
        playing, tails only when not. blockPosition is where its first sample goes out. The
        piece runs with denormals flushed and its time counts toward the load shown. */
    void renderPiece (bool playing, std::int64_t songSample, int numSamples, int blockPosition);

    /** The piece itself: its events, macros, hosted instruments and mix. */
    void renderPieceSound (bool playing, std::int64_t songSample, int numSamples, int blockPosition);
    int generateEvents (std::int64_t pieceStart, int numSamples);

    /** Writes the events of the piece in force that fall into its samples [from, to) as
        MIDI, at their places in the block (the piece's sample `from` at blockPosition). */
    void sendPieceAsMidi (juce::MidiBuffer& midi, int from, int to, int blockPosition);

    /** Where playback starts or jumps: every clock that runs on by itself starts over, so
        the music from here on is the same however the host got here. */
    void restartPlayback();

    /** The bar a song sample lies in: the last bar whose first sample is at or before it. */
    int barAtSample (std::int64_t songSample) const noexcept;

    // Track sounds: the message thread chooses per track (chooseTrackSound), the audio
    // thread picks the kit per piece and puts both in force (putTrackSoundsInForce).
    TrackSoundChoice chooseTrackSound (int track, const juce::String& source);
    void describeLoadedSounds (int kitRow) const;
    void describeSoundsIfPending() const;
    void publishTrackSoundChoices();
    int kitForPiece (bool playing, std::int64_t songSample);
    void putTrackSoundsInForce (bool playing, std::int64_t songSample);

    /** The pin list a message-thread writer hands over, taken by the audio thread under the lock. */
    PinnedBar* const stagedPins = pinStorage.get() + maxPins;
    int stagedPinCount = 0;
    std::atomic<bool> replacePinsRequest { false };

    ParameterValues params;
    MidiNoteWriter midiWriter;
    bool midiWasOn = false;
    bool releaseMidiAtNextBlock = false;
    bool ownTransport = false;

    // While playing, pieces are cut at fixed song samples (multiples of 512), not where
    // the host cuts its blocks, so the music does not depend on the host's block size:
    // a piece that reaches past the block is rendered whole and its rest goes out in the
    // next block.
    SongClock songClock;
    int pieceLength = 0;          // samples of the piece in mixLeft/mixRight
    int pieceOutput = 0;          // of which this many have gone out
    int pieceEventCount = 0;      // the piece's final events, in `events`
    int pieceMidiCursor = 0;      // the first of them not yet sent as MIDI

    TrackSoundPlan soundPlan;
    TrackSoundPlan::Choices playedChoices;   // audio thread: the choices in force
    std::uint32_t playedPlanSerial = 0;
    int playedKit = -1;                      // audio thread: the kit row in force, -1 before the first piece
    bool kitDue = true;                      // audio thread: choose the kit at the next piece
    std::atomic<bool> restartRequested { false };   // a restored state: start the music over

    EventObserver eventObserver = nullptr;
    void* eventObserverContext = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VemlaProcessor)
};

} // namespace vemla
