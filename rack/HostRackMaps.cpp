/*
 * Handles the knob maps M1..M4 of each track's instrument slot and the rack's parameter dice.
 * beginLearn clears a map and arms learnMacro; the slot's parameter listener then turns the next
 * change that is not the rack's own echo into a map through macroWindowAround, raising
 * completedLearns and changeCounter. Every map write takes the slot's spin lock so the audio
 * thread never reads a half-written map, and setMacro and autoMapMacros refresh the fallback state
 * tree. randomiseParameters keeps one state snapshot, which undoRandomise hands back while the
 * slot is suspended.
 */
#include "rack/HostRack.h"

#include "rack/MacroRules.h"
#include "rack/RackThreadMarks.h"

#include <cmath>

namespace vemla
{
    namespace
    {
        // Name length asked of each parameter before its name is matched against the auto-map and
        // exclusion rules.
        constexpr int kLongestName = 64;
        constexpr int kShownNameLength = 24;
        // A reported value this close to a map's lastSent counts as the rack's echo; for example,
        // with lastSent 0.5 a report of 0.50005 is ignored.
        constexpr float kEchoTolerance = 1.0e-4f;

        bool isMacro (int k) { return k >= 0 && k < HostRack::numMacros; }
    }

    //==============================================================================
    void HostRack::Slot::parameterValueChanged (int parameterIndex, float newValue)
    {
        // Leaves early when no learn is pending, when the change is reported on the thread
        // processing or writing this plug-in, or when the value is NaN or infinite.
        if (learnMacro.load() < 0 || isOwnEcho() || ! std::isfinite (newValue))
            return;

        {
            const juce::SpinLock::ScopedLockType hold (lock);

            // A mapped parameter reporting the very value its map last sent is the plug-in
            // echoing the rack, perhaps late: not the user's turn.
            for (auto& map : macros)
                if (map.parameterIndex == parameterIndex && std::abs (newValue - map.lastSent) < kEchoTolerance)
                    return;

            // Claim the learn, so two changes reported at once cannot both complete it.
            int k = learnMacro.load();
            // Sets learnMacro to -1 only if it still holds k, so a second report racing this one
            // finds -1 and returns; a value outside 0..3 also ends here.
            if (! isMacro (k) || ! learnMacro.compare_exchange_strong (k, -1))
                return;

            // The map is built around the value clamped to 0..1; a report of 1.2 becomes 1.0.
            macros[k] = macroWindowAround (parameterIndex, juce::jlimit (0.0f, 1.0f, newValue), newValue);
        }

        // Raised after the spin lock is released; owner is set for every slot by the rack's
        // constructor.
        if (owner != nullptr)
        {
            ++owner->completedLearns;
            ++owner->changeCounter;
        }
    }

    //==============================================================================
    void HostRack::writeMacroUnderLock (Slot& slot, int macro, const MacroMapping& mapping)
    {
        const juce::SpinLock::ScopedLockType hold (slot.lock);
        slot.macros[macro] = mapping;
    }

    MacroMapping HostRack::getMacro (int track, int macro) const
    {
        if (! isTrack (track) || ! isMacro (macro))
            return {};

        auto& slot = getSlot (track, false);
        const juce::SpinLock::ScopedLockType hold (slot.lock);
        return slot.macros[macro];
    }

    void HostRack::setMacro (int track, int macro, const MacroMapping& mapping)
    {
        if (! isTrack (track) || ! isMacro (macro))
            return;

        // Maps live only on instrument slots, hence position false.
        writeMacroUnderLock (getSlot (track, false), macro, mapping);
        refreshLastState();
    }

    void HostRack::resetMacro (int track, int macro)
    {
        setMacro (track, macro, {});
    }

    void HostRack::beginLearn (int track, int macro)
    {
        if (! isTrack (track) || ! isMacro (macro))
            return;

        // Clearing first means a map being learned is never half old; resetMacro also refreshes
        // the saved state.
        resetMacro (track, macro);
        // Replaces any learn pending on another macro of this track, so a track learns one map at
        // a time.
        getSlot (track, false).learnMacro.exchange (macro);
    }

    void HostRack::cancelLearn (int track)
    {
        if (isTrack (track))
            getSlot (track, false).learnMacro.exchange (-1);
    }

    //==============================================================================
    int HostRack::autoMapMacros (int track)
    {
        if (! isTrack (track))
            return 0;

        auto& slot = getSlot (track, false);
        if (slot.instance == nullptr)
            return 0;

        const auto parameters = slot.instance->getParameters();

        juce::Array<MacroCandidate> candidates;
        for (auto* p : parameters)
            candidates.add ({ p->getName (kLongestName), p->isAutomatable(), p->isDiscrete(), p->isMetaParameter() });

        // Current parameter index of each macro, each read under the lock; the chooser answers -1
        // for macros it leaves alone.
        std::array<int, numMacros> mapped {};
        for (int k = 0; k < numMacros; ++k)
            mapped[(size_t) k] = getMacro (track, k).parameterIndex;

        const auto chosen = chooseAutoMapParameters (candidates, mapped);

        int count = 0;
        for (int k = 0; k < numMacros; ++k)
        {
            const int index = chosen[(size_t) k];
            if (index < 0)
                continue;

            // Unlike a learn, the map is built around the parameter's present value, with -1 as
            // the third argument.
            writeMacroUnderLock (slot, k, macroWindowAround (index, parameters[index]->getValue(), -1.0f));
            ++count;
        }

        // Only a run that writes at least one map counts as a change.
        if (count > 0)
        {
            ++changeCounter;
            refreshLastState();
        }

        return count;
    }

    int HostRack::randomiseParameters (int track, bool position, float amount)
    {
        if (! isTrack (track))
            return 0;

        auto& slot = getSlot (track, position);
        if (slot.instance == nullptr)
            return 0;

        // Taken before any write and replacing the previous snapshot, so undo reaches back exactly
        // one randomisation.
        auto before = std::make_unique<juce::MemoryBlock>();
        slot.instance->getStateInformation (*before);
        slot.undoState = std::move (before);

        if (! std::isfinite (amount))
            amount = 0.0f;

        auto& random = juce::Random::getSystemRandom();
        // Writes made while this mark is set are seen by the listener as the rack's own, so a
        // pending learn cannot take them.
        const ScopedThreadMark writing (slot.rackWriterThread);
        int count = 0;

        for (auto* p : slot.instance->getParameters())
        {
            if (! p->isAutomatable() || p->isMetaParameter()
                || isExcludedParameterName (lowerCaseParameterName (p->getName (kLongestName))))
                continue;

            const float v = p->getValue();
            float newValue;

            if (! p->isDiscrete() && ! p->isBoolean())
            {
                const float r = random.nextFloat();
                // Moves by a uniform offset within plus or minus amount, then clamps; v 0.9,
                // amount 0.25, r 1.0 gives 1.15, stored as 1.0.
                newValue = juce::jlimit (0.0f, 1.0f, v + (2.0f * r - 1.0f) * amount);
            }
            else
            {
                // A discrete or boolean parameter changes with a chance of about amount / 2;
                // amount 1.0 touches roughly half of them.
                if (random.nextFloat() > amount * 0.5f)
                    continue;

                // Picks one of at least two evenly spaced steps; with 4 steps the value is 0, 1/3,
                // 2/3 or 1.
                const int steps = juce::jmax (p->getNumSteps(), 2);
                newValue = (float) random.nextInt (steps) / (float) (steps - 1);
            }

            p->beginChangeGesture();
            p->setValueNotifyingHost (newValue);
            p->endChangeGesture();
            ++count;
        }

        const juce::SpinLock::ScopedLockType hold (slot.lock);
        // Forgets every map's last sent value, as undoRandomise does, so an old value no longer
        // passes for an echo.
        for (auto& map : slot.macros)
            map.lastSent = -1.0f;

        return count;
    }

    bool HostRack::canUndoRandomise (int track, bool position) const
    {
        if (! isTrack (track))
            return false;

        const auto& slot = getSlot (track, position);
        return slot.instance != nullptr && slot.undoState != nullptr;
    }

    bool HostRack::undoRandomise (int track, bool position)
    {
        if (! canUndoRandomise (track, position))
            return false;

        auto& slot = getSlot (track, position);

        // Moved out, so a second undo finds no snapshot and returns false.
        const auto state = std::move (slot.undoState);

        // The audio thread leaves the slot alone while the plug-in takes its old state back,
        // without the slot's lock held across the plug-in's call; the parameter changes that
        // reports on this thread are the rack's own.
        const ScopedThreadMark writing (slot.rackWriterThread);
        setSuspended (slot, true);
        slot.instance->setStateInformation (state->getData(), (int) state->getSize());

        // The mapped parameters follow their macros again from the next piece.
        {
            const juce::SpinLock::ScopedLockType hold (slot.lock);
            for (auto& map : slot.macros)
                map.lastSent = -1.0f;
        }

        setSuspended (slot, false);
        return true;
    }

    juce::String HostRack::getMacroParameterName (int track, int macro) const
    {
        if (! isTrack (track))
            return {};

        const auto& slot = getSlot (track, false);
        if (slot.instance == nullptr || ! isMacro (macro))
            return {};

        // The index is checked against the plug-in's current parameter count, since an unset map
        // holds a negative index.
        const int index = getMacro (track, macro).parameterIndex;
        const auto& parameters = slot.instance->getParameters();

        if (index < 0 || index >= parameters.size())
            return {};

        return parameters.getUnchecked (index)->getName (kShownNameLength).substring (0, kShownNameLength);
    }
}
