/*
 * Runs the track strips' sound, FX and macro menus. Each show call snapshots a model of what the
 * track holds, builds the menu from it and hands that same model to the result handler, so an id
 * is resolved against the list the user saw. Choices are carried out through the processor's track
 * sounds or the host rack, followed by a status report and a strip refresh through the lent
 * actions. Menu and file-chooser callbacks hold a weak reference and do nothing once this object
 * is destroyed. Ids shared by both plug-in positions are tried first, in handlePluginMenuResult.
 */
#include "editor/TrackMenus.h"

#include "editor/FileChoosers.h"
#include "editor/MacroMenu.h"
#include "editor/MenuAtButton.h"
#include "editor/MenuIds.h"
#include "language/Translation.h"
#include "processor/KitTable.h"
#include "processor/TrackSoundSource.h"
#include "voices/AcidPatchTable.h"
#include "voices/SampleBank.h"

namespace vemla
{
    namespace
    {
        // Strengths passed to randomiseParameters: the nudge id uses the smaller one, the dice id
        // the larger.
        constexpr float kNudgeAmount = 0.25f;
        constexpr float kWildAmount = 1.0f;
        // Acid seeds run 1..999: nextInt(999) gives 0..998 and one is added, so a seed is never 0.
        constexpr int kHighestAcidSeed = 999;

        // An id belongs to a family when it lies in [first, first + size); a size of 0 matches
        // nothing, e.g. an empty sample list.
        bool isInFamily (int id, int first, int size) { return id >= first && id < first + size; }

        juce::String shownTrackName (int track) { return tr (trackName (track)); }
    }

    // Holds references to the processor, the rack and the panel's chooser slot, so all three must
    // outlive this object; either action may be empty.
    TrackMenus::TrackMenus (VemlaProcessor& p, HostRack& r, std::unique_ptr<juce::FileChooser>& chooserSlot,
                            std::function<void (const juce::String&)> statusAction,
                            std::function<void()> refreshAction)
        : processor (p), rack (r), chooser (chooserSlot),
          setStatus (std::move (statusAction)), refreshStrips (std::move (refreshAction))
    {
    }

    TrackMenus::~TrackMenus() = default;

    // Both helpers check for an empty std::function, so a caller can pass no action and the menus
    // still work.
    void TrackMenus::report (const juce::String& text) const
    {
        if (setStatus)
            setStatus (text);
    }

    void TrackMenus::refresh() const
    {
        if (refreshStrips)
            refreshStrips();
    }

    //==============================================================================
    SoundMenuModel TrackMenus::soundMenuModel (int track) const
    {
        // Filled at click time; the instrument counts as loaded only for a valid track whose
        // instrument slot holds an instance, whatever name getInstrumentName returns.
        SoundMenuModel model;
        model.track = track;
        model.kitName = processor.getCurrentKitName();
        model.soundSource = processor.getTrackSoundSource (track);
        model.instrumentName = rack.getInstrumentName (track);
        model.instrumentLoaded = HostRack::isTrack (track) && rack.getSlot (track, false).instance != nullptr;
        model.canUndo = rack.canUndoRandomise (track, false);
        model.sampleNames = SampleBank::instance().getSampleNames();
        model.plugins = PluginChoices::read (rack, false);
        return model;
    }

    EffectMenuModel TrackMenus::effectMenuModel (int track) const
    {
        // The same snapshot for the effect position (true), with no sample list.
        EffectMenuModel model;
        model.track = track;
        model.effectName = rack.getEffectName (track);
        model.effectLoaded = HostRack::isTrack (track) && rack.getSlot (track, true).instance != nullptr;
        model.canUndo = rack.canUndoRandomise (track, true);
        model.plugins = PluginChoices::read (rack, true);
        return model;
    }

    template <typename Handler>
    void TrackMenus::showMenu (juce::PopupMenu menu, juce::Component& button, Handler handler)
    {
        // The weak reference is checked when the menu returns, and the handler receives the live
        // object instead of capturing this.
        showMenuAtButton (std::move (menu), button,
                          [self = juce::WeakReference<TrackMenus> (this), handler] (int result)
                          {
                              if (self != nullptr)
                                  handler (*self, result);
                          });
    }

    void TrackMenus::showSoundMenu (int track, juce::Component& button)
    {
        if (! HostRack::isTrack (track))
            return;

        auto model = soundMenuModel (track);
        // The model is captured by value, so the handler resolves sample and plug-in ids against
        // this snapshot even if the bank or rack changes while the menu is open.
        showMenu (buildSoundMenu (model), button, [track, model] (TrackMenus& menus, int result)
        {
            menus.handleSoundMenuResult (track, model, result);
        });
    }

    void TrackMenus::showEffectMenu (int track, juce::Component& button)
    {
        if (! HostRack::isTrack (track))
            return;

        auto model = effectMenuModel (track);
        showMenu (buildEffectMenu (model), button, [track, model] (TrackMenus& menus, int result)
        {
            menus.handleEffectMenuResult (track, model, result);
        });
    }

    void TrackMenus::showMacroMenu (int track, int macro, juce::Component& button)
    {
        // Macros need a loaded instrument; a track without one, or an index outside
        // 0..numMacros-1, shows nothing.
        if (! HostRack::isTrack (track) || ! juce::isPositiveAndBelow (macro, HostRack::numMacros)
            || rack.getSlot (track, false).instance == nullptr)
            return;

        // A free macro skips the menu: the click arms a learn on the rack, says so in the status
        // line and refreshes so the M button starts blinking.
        if (! rack.getMacro (track, macro).isMapped())
        {
            rack.beginLearn (track, macro);
            report (macroLearnStatus (macro, rack.getInstrumentName (track)));
            refresh();
            return;
        }

        showMenu (buildMacroMenu (rack.getMacroParameterName (track, macro)), button,
                  [track, macro] (TrackMenus& menus, int result) { menus.handleMacroMenuResult (track, macro, result); });
    }

    //==============================================================================
    void TrackMenus::unloadInstrumentIfLoaded (int track)
    {
        // Choosing a built-in sound first unloads any plug-in instrument, since a loaded
        // instrument's name replaces the sound label on the strip.
        if (rack.getSlot (track, false).instance != nullptr)
            rack.unloadSlot (track, false);
    }

    juce::String TrackMenus::trackSoundReport (int track) const
    {
        return shownTrackName (track) + ": " + processor.getTrackSoundLabel (track);
    }

    void TrackMenus::handleSoundMenuResult (int track, const SoundMenuModel& shown, int result)
    {
        // An invalid track stops before any rack call; shared plug-in ids are handled first and
        // end here when matched.
        if (! HostRack::isTrack (track) || handlePluginMenuResult (track, false, shown.plugins, result))
            return;

        if (result == menuIds::removePlugin)
        {
            rack.unloadSlot (track, false);
            refresh();
        }
        else if (result == menuIds::fromKit || result == menuIds::ownSynth)
        {
            unloadInstrumentIfLoaded (track);
            // fromKit stores an empty sound source, which the strip reads as the kit's own sample;
            // ownSynth stores the synth text.
            processor.setTrackSound (track, result == menuIds::ownSynth ? TrackSoundSource::syntText : juce::String());
            refresh();
        }
        else if (isInFamily (result, menuIds::firstAcidRow, kNumAcidPatches))
        {
            unloadInstrumentIfLoaded (track);
            // Each pick gets a fresh random seed, so the same acid row can give another variant;
            // the row index is the id's offset from firstAcidRow.
            const int seed = 1 + juce::Random::getSystemRandom().nextInt (kHighestAcidSeed);
            processor.setTrackSound (track, TrackSoundSource::acidSource (result - menuIds::firstAcidRow, seed));
            report (trackSoundReport (track) + tr (". Tärningen ger nya varianter."));
            refresh();
        }
        else if (result == menuIds::randomSound)
        {
            unloadInstrumentIfLoaded (track);
            processor.randomiseTrackSound (track);
            report (trackSoundReport (track));
            refresh();
        }
        else if (isInFamily (result, menuIds::firstSample, shown.sampleNames.size()))
        {
            unloadInstrumentIfLoaded (track);
            processor.setTrackSound (track, shown.sampleNames[result - menuIds::firstSample]);
            report (trackSoundReport (track));
            refresh();
        }
        else if (result == menuIds::loadFile)
        {
            // The chooser opens and this returns; the load happens later in the chooser's
            // callback.
            choosePluginFile (track, false);
        }
    }

    void TrackMenus::handleEffectMenuResult (int track, const EffectMenuModel& shown, int result)
    {
        if (! HostRack::isTrack (track) || handlePluginMenuResult (track, true, shown.plugins, result))
            return;

        if (result == menuIds::removePlugin)
        {
            rack.unloadSlot (track, true);
            refresh();
        }
        else if (result == menuIds::showWindow)
        {
            // Opens the effect position's plug-in window; nothing loaded changes, so no refresh
            // follows.
            rack.showPluginWindow (track, true);
        }
        else if (result == menuIds::loadFile)
        {
            choosePluginFile (track, true);
        }
    }

    // position false is the instrument and true the effect, matching rack.getSlot. Any id inside
    // the favourites or suggestions family returns true even when its index is past the shown
    // list, so it never falls through to the position-specific ids.
    bool TrackMenus::handlePluginMenuResult (int track, bool position, const PluginChoices& shown, int result)
    {
        if (isInFamily (result, menuIds::firstFavourite, menuIds::familySize))
        {
            const int i = result - menuIds::firstFavourite;
            if (i >= shown.favourites.size())
                return true;

            const auto& favourite = shown.favourites.getReference (i);
            // A favourite loads the shown entry; after a successful instrument load the macros are
            // auto-mapped, while an effect load skips that.
            const auto error = rack.loadPluginIntoSlot (track, favourite, {}, position);

            if (error.isEmpty() && ! position)
                rack.autoMapMacros (track);

            report (error.isEmpty() ? favourite.name + tr (" laddad.") : error);
            refresh();
            return true;
        }

        if (isInFamily (result, menuIds::firstSuggestion, menuIds::familySize))
        {
            const int i = result - menuIds::firstSuggestion;
            // Suggestions are file paths and go through the same loading as a chosen file, which
            // reports and refreshes itself.
            if (i < shown.suggestions.size())
                loadPluginFile (track, position, juce::File (shown.suggestions[i]));

            return true;
        }

        if (result == menuIds::nudgeKnobs || result == menuIds::randomiseKnobs)
        {
            const bool nudge = result == menuIds::nudgeKnobs;
            // n is the count of parameters the rack reports it changed; it leads the status line.
            const int n = rack.randomiseParameters (track, position, nudge ? kNudgeAmount : kWildAmount);
            report (juce::String (n) + tr (" rattar ") + tr (nudge ? "knuffade" : "slumpade")
                    + tr (". Ångra finns i menyn."));
            return true;
        }

        if (result == menuIds::undoRandomise)
        {
            rack.undoRandomise (track, position);
            report (tr ("Slumpen ångrad."));
            return true;
        }

        if (result == menuIds::autoMapMacros)
        {
            // Auto-mapping always targets the instrument, whichever menu sent the id; a count of 0
            // gives a different message.
            const int n = rack.autoMapMacros (track);
            report (n > 0 ? juce::String (n) + tr (" rattar kopplade till M1–M4.")
                          : tr ("Hittade inga lediga rattar med kända namn. Koppla själv med M1–M4."));
            refresh();
            return true;
        }

        return false;
    }

    void TrackMenus::handleMacroMenuResult (int track, int macro, int result)
    {
        // Relearn arms a new learn and remove clears the map; any other id, including the 0 of a
        // dismissed menu, only refreshes.
        if (result == menuIds::relearnMacro)
            rack.beginLearn (track, macro);
        else if (result == menuIds::removeMacro)
            rack.resetMacro (track, macro);

        refresh();
    }

    //==============================================================================
    void TrackMenus::choosePluginFile (int track, bool position)
    {
        if (! HostRack::isTrack (track))
            return;

        launchChooser (chooser, pluginChooserSettings (track, position),
                       [self = juce::WeakReference<TrackMenus> (this), track, position] (const juce::FileChooser& fc)
                       {
                           // A cancelled chooser yields an empty path, which is ignored; the weak
                           // reference drops the result if this object is gone.
                           const auto file = fc.getResult();
                           if (self != nullptr && file.getFullPathName().isNotEmpty())
                               self->loadPluginFile (track, position, file);
                       });
    }

    void TrackMenus::loadPluginFile (int track, bool position, const juce::File& file)
    {
        const auto path = file.getFullPathName();
        // position picks the effect or instrument loader; a non-empty returned string is the error
        // text.
        const auto error = position ? rack.loadEffectFromFile (track, path) : rack.loadInstrumentFromFile (track, path);

        if (error.isNotEmpty())
        {
            report (error);
            refresh();
            return;
        }

        const auto name = file.getFileNameWithoutExtension();

        if (position)
        {
            report (name + tr (" ligger nu efter ") + shownTrackName (track)
                    + tr (". FX-menyn: VISA, knuffa eller slumpa rattarna."));
        }
        else
        {
            // Only an instrument load auto-maps macros, and the report differs by whether any knob
            // got mapped.
            const int n = rack.autoMapMacros (track);
            report (name + tr (" spelar nu ") + shownTrackName (track)
                    + (n > 0 ? ". " + juce::String (n)
                                   + tr (" rattar kopplade till M1–M4 automatiskt: dirigenten och banorna rör dem.")
                             : tr (". Tryck M1–M4 och vrid en ratt för att koppla dirigenten.")));
        }

        refresh();
    }
}
