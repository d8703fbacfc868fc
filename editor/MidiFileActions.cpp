/*
 * Runs two chains of asynchronous steps on the message thread. The first goes from the bar-count
 * menu to the save chooser, then to the replace question or straight to the export. The second
 * goes from the loop chooser to style learning. Each step holds a weak reference to this object
 * and does nothing once it is gone, and results reach the user only through the status callback.
 */
#include "editor/MidiFileActions.h"

#include "editor/FileChoosers.h"
#include "editor/MenuAtButton.h"
#include "language/Translation.h"

namespace vemla
{
    // The processor and the chooser slot are held by reference, so both must outlive this object.
    MidiFileActions::MidiFileActions (VemlaProcessor& p, std::unique_ptr<juce::FileChooser>& chooserSlot,
                                      std::function<void (const juce::String&)> statusAction)
        : processor (p), chooser (chooserSlot), setStatus (std::move (statusAction))
    {
    }

    MidiFileActions::~MidiFileActions() = default;

    void MidiFileActions::report (const juce::String& text) const
    {
        if (setStatus)
            setStatus (text);
    }

    int MidiFileActions::currentSeed() const
    {
        // A state without a "seed" parameter gives 0, and the cast drops any fraction.
        if (auto* seed = processor.parameterState().getRawParameterValue ("seed"))
            return (int) seed->load();

        return 0;
    }

    double MidiFileActions::currentTempo() const
    {
        return processor.display().bpm.load();
    }

    //==============================================================================
    void MidiFileActions::showMidiExportMenu (juce::Component& button)
    {
        // Kept for the replace question several steps later; the safe pointer turns null if the
        // button is deleted first.
        anchor = &button;
        showMenuAtButton (buildBarCountMenu (currentTempo()), button,
                          [self = juce::WeakReference<MidiFileActions> (this)] (int result)
                          {
                              // Dismissal gives id 0 and so 0 bars, as does any id outside 1..6,
                              // and then no chooser opens.
                              const int bars = exportBarsForMenuId (result);
                              if (self != nullptr && bars > 0)
                                  self->chooseMidiExportFile (bars);
                          });
    }

    void MidiFileActions::chooseMidiExportFile (int bars)
    {
        launchChooser (chooser, midiExportChooserSettings (currentSeed(), bars),
                       [self = juce::WeakReference<MidiFileActions> (this), bars] (const juce::FileChooser& fc)
                       {
                           if (self != nullptr)
                               self->saveMidiExport (bars, fc.getResult());
                       });
    }

    void MidiFileActions::saveMidiExport (int bars, const juce::File& chosen)
    {
        const auto target = exportTargetFor (chosen);

        // An empty target means the chooser was cancelled, so there is no export and no report.
        if (target.file == juce::File())
            return;

        if (target.askBeforeReplacing)
            askBeforeReplacing (bars, target.file);
        else
            writeMidiExport (bars, target.file);
    }

    void MidiFileActions::askBeforeReplacing (int bars, const juce::File& file)
    {
        // Assigning here destroys any earlier question still held, so only one exists at a time.
        replaceQuestion = std::make_unique<juce::AlertWindow> (tr ("Spara MIDI"),
                                                               tr ("Det finns redan en fil som heter ") + file.getFileName()
                                                                   + tr (". Vill du ersätta den?"),
                                                               juce::MessageBoxIconType::WarningIcon, anchor.getComponent());
        // Answer 1 replaces; escape or Avbryt give 0, which the callback ignores.
        replaceQuestion->addButton (tr ("Ersätt"), 1, juce::KeyPress (juce::KeyPress::returnKey));
        replaceQuestion->addButton (tr ("Avbryt"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

        if (anchor != nullptr)
            replaceQuestion->setLookAndFeel (&anchor->getLookAndFeel());

        // The alert is not deleted on dismissal because replaceQuestion keeps owning it; without
        // an anchor left it keeps the default look.
        replaceQuestion->enterModalState (true, juce::ModalCallbackFunction::create (
            [self = juce::WeakReference<MidiFileActions> (this), bars, file] (int answer)
            {
                if (self != nullptr && answer == 1)
                    self->writeMidiExport (bars, file);
            }));
    }

    void MidiFileActions::writeMidiExport (int bars, const juce::File& file)
    {
        const auto error = processor.exportMidiFile (file, bars);
        // An empty error text means success.
        report (error.isEmpty() ? tr ("Sparad: ") + file.getFileName() : error);
    }

    //==============================================================================
    void MidiFileActions::chooseMidiLoops()
    {
        launchChooser (chooser, midiLoopsChooserSettings(),
                       [self = juce::WeakReference<MidiFileActions> (this)] (const juce::FileChooser& fc)
                       {
                           if (self != nullptr)
                               self->learnFromMidiFiles (fc.getResults());
                       });
    }

    void MidiFileActions::learnFromMidiFiles (const juce::Array<juce::File>& files)
    {
        // A cancelled chooser gives no files, and the status line then keeps its text.
        if (files.isEmpty())
            return;

        report (processor.learnStyleFromMidi (files));
    }
}
