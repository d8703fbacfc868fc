#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

#include "conductor/NoteEvent.h"
#include "conductor/PatternRecords.h"
#include "rack/MacroMapping.h"

namespace vemla
{
    /** Hosts other makers' VST3 plug-ins on the six tracks: per track one instrument
        position, which plays the track's notes instead of the built-in voice, and one
        effect position, which processes the track's sound.

        Loading, unloading, knob maps, windows and state run on the message thread; only
        processInstrument and processEffect run on the audio thread, and they never wait:
        a slot whose lock the message thread holds is skipped for that piece.
    */
    class HostRack
    {
    public:
        static constexpr int numTracks = vemla::trackCount;
        static constexpr int numMacros = 4;
        static constexpr int blockSizeForPlugins = 512;
        static constexpr int maxPendingNoteOffs = 128;

        class PluginWindow;

        /** One position of one track: the loaded plug-in, its scratch buffers, its knob
            maps and its window. The instrument position also listens to its plug-in's
            parameters to learn a knob map from the next one the user turns. */
        class Slot : public juce::AudioProcessorParameter::Listener
        {
        public:
            Slot() = default;
            ~Slot() override;

            /** Completes a pending learn with the parameter that changed. */
            void parameterValueChanged (int parameterIndex, float newValue) override;
            void parameterGestureChanged (int, bool) override {}

            /** Detaches the slot from every parameter it listens to. */
            void stopListening();

            HostRack* owner = nullptr;                           ///< whose change counter a learn raises
            std::unique_ptr<juce::AudioPluginInstance> instance; ///< null = empty slot
            juce::PluginDescription description;                 ///< meaningful only while instance is set
            MacroMapping macros[numMacros];                      ///< M1..M4; write through HostRack::setMacro
            juce::SpinLock lock;                                 ///< the audio thread only ever tries it
            juce::AudioBuffer<float> buffer;                     ///< max(ins, outs, 2) x 512 scratch
            juce::MidiBuffer midi;                               ///< MIDI for one piece, storage kept
            PendingNoteOff pendingOffs[maxPendingNoteOffs];      ///< note-offs beyond the last piece
            int numPendingOffs = 0;
            std::atomic<int> learnMacro { -1 };                  ///< -1 idle, 0..3 the map being learned
            std::unique_ptr<PluginWindow> window;                ///< the open plug-in window, if any
            std::unique_ptr<juce::MemoryBlock> undoState;        ///< state before the last randomisation
            juce::Array<juce::AudioProcessorParameter*> listenedParameters;

        private:
            friend class HostRack;

            bool isOwnEcho() const;

            // The thread running this slot's plug-in right now, and the thread writing its
            // parameters or state on the rack's behalf: changes reported on either are the
            // rack's own echoes (map sends, dice, undo) and never complete a learn.
            std::atomic<juce::Thread::ThreadID> processingThread { nullptr };
            std::atomic<juce::Thread::ThreadID> rackWriterThread { nullptr };

            // Whether a plug-in sits here: set with the instance under the lock, read by the
            // audio thread without it, so an empty slot costs no lock attempt.
            std::atomic<bool> occupied { false };

            // Set under the lock while the rack prepares the plug-in or gives it a state
            // outside the lock (those calls may wait for the message thread); the audio
            // thread leaves a suspended slot alone, as it does a busy one.
            bool suspended = false;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slot)
        };

        HostRack();
        ~HostRack();

        //==============================================================================
        /** Prepares every loaded plug-in for the host's sample rate and 512-sample pieces.
            Any thread: only the message thread changes the slots, so elsewhere this holds
            the message manager's lock while it prepares (hosted plug-ins take it anyway). */
        void prepare (double newSampleRate);

        /** Creates a plug-in from a description (with its saved state, which may be empty)
            and puts it into a slot; position false = instrument, true = effect.
            Returns an empty text on success, else the reason for the status line. */
        juce::String loadPluginIntoSlot (int track, const juce::PluginDescription& description,
                                         const juce::MemoryBlock& state, bool position);

        /** Loads the instrument class a plug-in file declares (else its first class). */
        juce::String loadInstrumentFromFile (int track, const juce::String& path);

        /** Loads the effect class a plug-in file declares (else its first class). */
        juce::String loadEffectFromFile (int track, const juce::String& path);

        /** Empties a slot (counted as a change even when it was empty); a learn waiting
            for its plug-in's knobs ends with it. */
        void unloadSlot (int track, bool position);

        /** The loaded plug-in's name, empty when the position is empty. */
        juce::String getInstrumentName (int track) const;
        juce::String getEffectName (int track) const;

        /** Paths of this maker's other plug-ins that are installed, in list order. */
        juce::StringArray findSuggestedPlugins (bool effects) const;

        /** The paths of the named bundles ("<name>.vst3") found in the folders, each name
            at most once, first folder first. */
        static juce::StringArray findPluginsInFolders (const juce::StringArray& names,
                                                       const juce::Array<juce::File>& folders);

        static bool isTrack (int track) noexcept { return track >= 0 && track < numTracks; }

        /** A slot by track (0..5) and position; the track must be valid. */
        Slot& getSlot (int track, bool position);
        const Slot& getSlot (int track, bool position) const;

        //==============================================================================
        /** Whether a track's instrument position holds a plug-in; any thread, never waits. */
        bool hostsInstrument (int track) const noexcept
        {
            return isTrack (track) && instrumentSlots[track].occupied.load (std::memory_order_relaxed);
        }

        /** Whether any track's effect position holds a plug-in; any thread, never waits. */
        bool hostsAnyEffect() const noexcept
        {
            for (const auto& slot : effectSlots)
                if (slot.occupied.load (std::memory_order_relaxed))
                    return true;
            return false;
        }

        /** Audio thread: plays the track's notes of this piece on its instrument plug-in and
            adds its sound to the track buffers. False when the slot is empty or busy. */
        bool processInstrument (int track, const NoteEvent* events, int numEvents,
                                const float* macroValues, float* left, float* right, int numSamples);

        /** Audio thread: replaces the track's sound by the output of its effect plug-in;
            leaves it untouched when the slot is empty or busy. */
        void processEffect (int track, float* left, float* right, int numSamples);

        //==============================================================================
        /** Knob maps M1..M4 of a track's instrument. Writes take the slot lock so the audio
            thread never sees a half-written map. */
        MacroMapping getMacro (int track, int macro) const;
        void setMacro (int track, int macro, const MacroMapping& mapping);
        void resetMacro (int track, int macro);

        /** Resets map k and makes the next parameter change of the plug-in learn it. */
        void beginLearn (int track, int macro);
        void cancelLearn (int track);

        /** Maps unmapped macros by parameter names; returns how many were mapped. */
        int autoMapMacros (int track);

        /** Moves the slot's parameters at random by up to amount (1.0 wild, 0.25 nudge),
            keeping the previous state for one undo; returns how many were written. */
        int randomiseParameters (int track, bool position, float amount);

        /** Gives the plug-in back the state it had before the last randomisation. */
        bool undoRandomise (int track, bool position);
        bool canUndoRandomise (int track, bool position) const;

        /** The mapped parameter's name (at most 24 characters), empty when unmapped. */
        juce::String getMacroParameterName (int track, int macro) const;

        //==============================================================================
        /** The "RACK" tree: which plug-in sits where, with its state and knob maps.
            Built on the message thread; asked from another thread, it waits up to two
            seconds for the message thread and else gives the rack as last changed there. */
        juce::ValueTree saveState();

        /** Message thread: empties the rack and loads what a "RACK" tree names, skipping
            entries that are damaged or cannot be loaded. */
        void restoreState (const juce::ValueTree& rack);

        //==============================================================================
        /** Shows the slot plug-in's editor (or a generic one) in its own window. */
        void showPluginWindow (int track, bool position);
        void closePluginWindow (int track, bool position);

        //==============================================================================
        /** Incremented after every load, unload, completed learn and successful auto-map. */
        std::atomic<juce::uint32> changeCounter { 0 };

        /** Incremented only when a pending learn takes a knob, so the editor can tell a
            completed learn from the other changes. */
        std::atomic<juce::uint32> completedLearns { 0 };

        /** The processor's play head for the current block; every hosted plug-in sees it
            through the rack's own forwarding play head, so a plug-in loaded before the
            first block still finds the transport. */
        std::atomic<juce::AudioPlayHead*> playHead { nullptr };

    private:
        /** A play head that lives as long as the rack and asks the processor's current one. */
        class ForwardingPlayHead : public juce::AudioPlayHead
        {
        public:
            explicit ForwardingPlayHead (HostRack& r) : rack (r) {}
            juce::Optional<PositionInfo> getPosition() const override;

        private:
            HostRack& rack;
        };

        juce::String loadFromFile (int track, const juce::String& path, bool position);

        /** Prepares a slot's plug-in for the current rate without holding the slot's lock.
            Runs where nothing else changes the slots: on the message thread, or holding
            the message manager's lock. */
        void prepareLoadedSlot (Slot&);
        static void setSuspended (Slot&, bool);
        bool holdsAnyPlugin() const noexcept;
        juce::ValueTree buildStateTree();

        /** Keeps the tree an unanswered state request falls back on in step with the
            plug-ins the rack holds, so a project saved then never loses them. */
        void refreshLastState();

        void closeWindowIfStill (int track, bool position, PluginWindow* window);
        void writeMacroUnderLock (Slot&, int macro, const MacroMapping&);

        juce::AudioPluginFormatManager formatManager;
        Slot instrumentSlots[numTracks];
        Slot effectSlots[numTracks];
        ForwardingPlayHead forwardingPlayHead { *this };
        // Written by whichever thread prepares the processor, read by loads on the message
        // thread: a load that races a prepare sees the new rate or is seen by the prepare.
        std::atomic<double> sampleRate { 44100.0 };

        // Deferred work (window closes, state requests) holds a weak copy and does nothing
        // once the rack is gone.
        std::shared_ptr<HostRack*> liveness = std::make_shared<HostRack*> (this);

        juce::CriticalSection lastStateLock;
        juce::ValueTree lastState { "RACK" };
        int lastStateHolds = 0;   ///< > 0 while a restore or the destructor runs

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostRack)
    };
}
