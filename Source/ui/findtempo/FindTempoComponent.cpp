/*
 * A dialog that searches for tempos whose beats line up with the session's timeline hit points,
 * and lets the user apply one. The option fields and the per-hit settings feed recompute.
 * recompute builds a Search from the current hits and options and runs it as a SearchJob on a
 * thread pool. The result comes back on the message thread through showSearch, which fills the
 * candidates table, the picture and the hits table. Only the search held in pending is ever shown.
 * While the component is inactive, changes only set the stale flag, and the search runs when
 * setActive (true) comes.
 */
#include "ui/findtempo/FindTempoComponent.h"

#include "engine/Timecode.h"
#include "theme/Theme.h"
#include "ui/findtempo/FindTempoTables.h"

namespace spanmark
{
namespace palette = theme::palette;
using namespace findTempoTables;

namespace
{
    // Tempo steps in BPM, indexed by the step combo's item id minus one (ids 1 to 4).
    const double steps[] = { 0.001, 0.01, 0.1, 1.0 };
    // Sits past the four fixed steps; choosing it asks for frame-click tempos instead of a fixed
    // step.
    constexpr int frameClicksStepId = 5;

    /** A beat as written in the hits table: "3", "2.5", "2.25". */
    juce::String beatText (double beat)
    {
        // Formatted to two places, then trimmed from the end while a point remains: "3.00" loses
        // both zeros and then the point.
        auto text = juce::String (beat, 2);

        while (text.containsChar ('.') && (text.endsWithChar ('0') || text.endsWithChar ('.')))
            text = text.dropLastCharacters (1);

        return text;
    }

    // Two places with an explicit sign: 1.5 gives "+1.50" and -0.25 gives "-0.25".
    juce::String signedFrames (double frames)
    {
        const auto text = juce::String (frames, 2);
        return text.startsWithChar ('-') ? text : "+" + text;
    }

    // Only a field with at least one digit is read, so an empty field or a lone "." gives fallback
    // instead of zero.
    double parsedOr (const juce::TextEditor& editor, double fallback)
    {
        const auto text = editor.getText().trim();
        return text.containsAnyOf ("0123456789") ? text.getDoubleValue() : fallback;
    }
} // namespace

//==============================================================================
FindTempoComponent::FindTempoComponent (AppState& state)
    : appState (state)
{
    setTitle ("Find Tempo");
    setOpaque (true);
    // The component takes no focus itself; its child controls carry the explicit focus order set
    // below.
    setWantsKeyboardFocus (false);

    theme::styleSectionLabel (meterLabel, "METER");
    theme::styleSectionLabel (firstBeatLabel, "FIRST HIT ON BEAT");
    theme::styleSectionLabel (gridLabel, "GRID");
    theme::styleSectionLabel (toleranceLabel, "TOLERANCE (FRAMES)");
    theme::styleSectionLabel (minTempoLabel, "MIN TEMPO");
    theme::styleSectionLabel (maxTempoLabel, "MAX TEMPO");
    theme::styleSectionLabel (stepLabel, "STEP");

    styleEditor (meterEditor, "0123456789");
    styleEditor (toleranceEditor, "0123456789.");
    styleEditor (minTempoEditor, "0123456789.");
    styleEditor (maxTempoEditor, "0123456789.");

    // Starts from the selected segment's numerator, raised to at least 1 so the first-beat list is
    // never empty.
    meterEditor.setText (juce::String (juce::jmax (1, appState.getSelectedSegment().timeSigNumerator)), false);
    toleranceEditor.setText ("1.00", false);
    minTempoEditor.setText ("60.000", false);
    maxTempoEditor.setText ("180.000", false);

    // Grid item ids are the HitGrid value plus one; makeHitList and getReportText subtract one to
    // get the grid back.
    for (int i = 0; i < 4; ++i)
        gridCombo.addItem (gridNames[i], i + 1);

    gridCombo.setSelectedId (static_cast<int> (HitGrid::Beats) + 1, juce::dontSendNotification);

    // Each step label has as many decimals as the step needs: 0.001 gets 3, 0.01 gets 2, 0.1 gets
    // 1 and 1 gets none.
    for (int i = 0; i < 4; ++i)
        stepCombo.addItem (juce::String (steps[i], i == 3 ? 0 : (i == 2 ? 1 : (i == 1 ? 2 : 3))) + " BPM", i + 1);

    stepCombo.addItem ("Frame clicks", frameClicksStepId);
    // Id 1 is the 0.001 BPM step.
    stepCombo.setSelectedId (1, juce::dontSendNotification);

    // The first-beat choices depend on the meter text set above, so they can only be filled after
    // it.
    updateFirstBeatChoices();
    firstBeatCombo.setSelectedId (1, juce::dontSendNotification);

    struct Titled
    {
        juce::Component& component;
        const char* title;
        const char* id;
    };

    // Gives each interactive child its accessible title, component id and place in the tab order;
    // focus order runs from 1 in the order listed.
    const Titled titled[] = {
        { meterEditor, "Meter (beats per bar)", "meter" },
        { firstBeatCombo, "First hit on beat", "firstBeat" },
        { gridCombo, "Default grid", "grid" },
        { toleranceEditor, "Tolerance in frames", "tolerance" },
        { minTempoEditor, "Minimum tempo", "minTempo" },
        { maxTempoEditor, "Maximum tempo", "maxTempo" },
        { stepCombo, "Tempo step", "step" },
        { candidatesTable, "Candidate tempos", "candidates" },
        { picture, "Candidate picture", "picture" },
        { hitsTable, "Hits", "hits" },
        { applyButton, "Apply to Timeline", "apply" },
        { copyButton, "Copy", "copy" },
        { closeButton, "Close", "close" },
    };

    auto order = 0;

    for (const auto& t : titled)
    {
        t.component.setTitle (t.title);
        t.component.setComponentID (t.id);
        t.component.setExplicitFocusOrder (++order);
        addAndMakeVisible (t.component);
    }

    // The picture is clicked rather than tabbed to; its clicks arrive through onHitClicked.
    picture.setWantsKeyboardFocus (false);

    for (auto* label : { &meterLabel, &firstBeatLabel, &gridLabel, &toleranceLabel, &minTempoLabel, &maxTempoLabel, &stepLabel })
        addAndMakeVisible (label);

    for (auto* combo : { &firstBeatCombo, &gridCombo, &stepCombo })
    {
        combo->setJustificationType (juce::Justification::centred);
        combo->setColour (juce::ComboBox::backgroundColourId, palette::fieldBackground);
        combo->setColour (juce::ComboBox::textColourId, palette::textPrimary);
        combo->setColour (juce::ComboBox::outlineColourId, palette::outline);
        // Any combo change, including the first beat and the step, starts a new search.
        combo->onChange = [this]
        { recompute(); };
    }

    // A meter change first rebuilds the first-beat list, so the search reads a first beat that
    // fits the new meter.
    meterEditor.onTextChange = [this]
    {
        updateFirstBeatChoices();
        recompute();
    };

    for (auto* editor : { &toleranceEditor, &minTempoEditor, &maxTempoEditor })
        editor->onTextChange = [this]
        { recompute(); };

    messageLabel.setColour (juce::Label::textColourId, palette::warning);
    messageLabel.setFont (theme::sansFont (14.0f, juce::Font::plain));
    messageLabel.setComponentID ("message");
    addAndMakeVisible (messageLabel);

    // Over the candidates while a search is under way; the old results stay readable beneath.
    searchingLabel.setText (juce::String::fromUTF8 ("Searching\xe2\x80\xa6"), juce::dontSendNotification);
    searchingLabel.setComponentID ("searching");
    searchingLabel.setJustificationType (juce::Justification::centred);
    searchingLabel.setFont (theme::sansFont (15.0f, juce::Font::bold));
    searchingLabel.setColour (juce::Label::textColourId, palette::textPrimary);
    searchingLabel.setColour (juce::Label::backgroundColourId, palette::panelRaised.withAlpha (0.92f));
    searchingLabel.setColour (juce::Label::outlineColourId, palette::outline);
    // Lets clicks through to the candidates table beneath it.
    searchingLabel.setInterceptsMouseClicks (false, false);
    // Added hidden; recompute shows it, and showSearch or setActive (false) hides it.
    addChildComponent (searchingLabel);

    // The models refer back to this component, so they are made here, once the tables exist.
    candidatesModel = std::make_unique<CandidatesModel> (*this);
    hitsModel = std::make_unique<HitsModel> (*this);
    candidatesTable.setModel (candidatesModel.get());
    hitsTable.setModel (hitsModel.get());
    styleTable (candidatesTable);
    styleTable (hitsTable);

    addCandidateColumns (candidatesTable.getHeader());
    addHitColumns (hitsTable.getHeader());

    // A click on a hit in the picture selects the same row in the hits table and marks that hit in
    // the picture.
    picture.onHitClicked = [this] (int hit)
    {
        hitsTable.selectRow (hit);
        picture.setSelectedHit (hit);
    };

    applyButton.setColour (juce::TextButton::buttonColourId, palette::accentDeep);
    applyButton.setColour (juce::ComboBox::outlineColourId, palette::accent);

    for (auto* button : { &copyButton, &closeButton })
    {
        button->setColour (juce::TextButton::buttonColourId, palette::panel);
        button->setColour (juce::ComboBox::outlineColourId, palette::outline);
    }

    applyButton.onClick = [this]
    { applyHighlighted(); };
    copyButton.onClick = [this]
    { juce::SystemClipboard::copyTextToClipboard (getReportText()); };
    closeButton.onClick = [this]
    {
        if (onClose != nullptr)
            onClose();
    };

    // From here on, every state change starts a search; the destructor removes this listener
    // first.
    appState.addChangeListener (this);
    setSize (1180, 760);
}

FindTempoComponent::~FindTempoComponent()
{
    appState.removeChangeListener (this);
    // The tables let go of their models before the unique_ptr members that own them are destroyed
    // after this body.
    candidatesTable.setModel (nullptr);
    hitsTable.setModel (nullptr);
}

//==============================================================================
void FindTempoComponent::styleEditor (juce::TextEditor& editor, const juce::String& allowedCharacters)
{
    theme::styleFieldEditor (editor, allowedCharacters, 10);
    editor.setFont (theme::monoFont (17.0f, juce::Font::plain));
}

void FindTempoComponent::updateFirstBeatChoices()
{
    // Reads the meter as a whole number from 1 to 64, or 4 when there are no digits: "7.9" gives 7
    // and "0" gives 1.
    const auto beats = juce::jlimit (1, 64, static_cast<int> (parsedOr (meterEditor, 4.0)));

    // An unchanged count leaves the list and its selection as they are.
    if (firstBeatCombo.getNumItems() == beats)
        return;

    // With nothing selected getSelectedId returns 0, which becomes beat 1. A beat past the new
    // meter is brought down, so beat 6 becomes 3 for a meter of 3.
    const auto previous = juce::jmax (1, firstBeatCombo.getSelectedId());
    firstBeatCombo.clear (juce::dontSendNotification);

    for (int beat = 1; beat <= beats; ++beat)
        firstBeatCombo.addItem (juce::String (beat), beat);

    firstBeatCombo.setSelectedId (juce::jmin (previous, beats), juce::dontSendNotification);
}

//==============================================================================
FindTempoOptions FindTempoComponent::getOptions() const
{
    FindTempoOptions options;
    options.beatsPerBar = juce::jlimit (1, 64, static_cast<int> (parsedOr (meterEditor, 4.0)));
    options.firstHitBeat = juce::jmax (1, firstBeatCombo.getSelectedId());
    options.toleranceFrames = parsedOr (toleranceEditor, 1.0);
    options.minTempo = parsedOr (minTempoEditor, FindTempoOptions().minTempo);
    options.maxTempo = parsedOr (maxTempoEditor, FindTempoOptions().maxTempo);

    const auto stepId = stepCombo.getSelectedId();
    options.frameClickTempos = stepId == frameClicksStepId;
    // The step is filled even when frame clicks are chosen: id 5 clamps to index 3, the 1 BPM
    // step.
    options.tempoStep = steps[juce::jlimit (0, 3, stepId - 1)];
    return options;
}

FindTempoComponent::HitSettings& FindTempoComponent::settingsFor (int hitIndex)
{
    // An index outside the current hits gets a freshly reset scratch entry, so a setter on it
    // changes nothing that a search reads.
    if (hitIndex < 0 || hitIndex >= static_cast<int> (hitKeys.size()))
    {
        outOfRange = {};
        return outOfRange;
    }

    // Settings are found by the hit's key, not its position; a key seen for the first time gets
    // default settings.
    return settings[hitKeys[static_cast<size_t> (hitIndex)]];
}

void FindTempoComponent::setHitGrid (int hitIndex, std::optional<HitGrid> grid)
{
    // Each per-hit change starts a new search at once.
    settingsFor (hitIndex).grid = grid;
    recompute();
}

void FindTempoComponent::setHitRequired (int hitIndex, bool required)
{
    settingsFor (hitIndex).required = required;
    recompute();
}

void FindTempoComponent::setHitIncluded (int hitIndex, bool included)
{
    settingsFor (hitIndex).included = included;
    recompute();
}

//==============================================================================
/** Runs one search on the pool's thread and hands its results to the message thread. */
class FindTempoComponent::SearchJob final : public juce::ThreadPoolJob
{
public:
    SearchJob (std::shared_ptr<Search> searchToRun, FindTempoComponent& component)
        : juce::ThreadPoolJob ("Find Tempo")
        , search (std::move (searchToRun))
        , owner (&component)
    {
    }

    // Runs on a pool thread and writes only the Search it shares with the component.
    JobStatus runJob() override
    {
        // findTempo is given shouldExit, so it can stop early once the pool asks this job to exit.
        search->result = findTempo (search->hitList.hits, search->options, [this]
                                    { return shouldExit(); });
        // A search stopped early is marked unfinished, so its partial result is never shown.
        search->finished = ! shouldExit();
        // ended is signalled in both cases, so waitForSearch never blocks on a stopped search.
        search->ended.signal();

        if (search->finished)
        {
            // The shared_ptr keeps the Search alive until the message thread runs this. The
            // SafePointer is null by then if the component was deleted.
            juce::MessageManager::callAsync ([target = owner, done = search]
                                             {
                                                 // Shown only if it is still the latest search of a component still there.
                                                 if (target != nullptr && target->pending == done)
                                                     target->showSearch (*done); });
        }

        return jobHasFinished;
    }

private:
    std::shared_ptr<Search> search;
    juce::Component::SafePointer<FindTempoComponent> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchJob)
};

FindTempoComponent::HitList FindTempoComponent::makeHitList()
{
    HitList list;
    list.hits = appState.getTimelineHits();
    const auto segmentIndices = appState.getTimelineHitSegments();
    const auto& segments = appState.getSegments();
    // The grid combo's id minus one, clamped to the four grids; a hit with a grid of its own
    // ignores it.
    const auto defaultGrid = static_cast<HitGrid> (juce::jlimit (0, 3, gridCombo.getSelectedId() - 1));
    auto anchorFound = false;

    for (size_t i = 0; i < list.hits.size(); ++i)
    {
        // segmentIndices runs parallel to hits and gives the segment each hit belongs to.
        const auto& segment = segments[static_cast<size_t> (segmentIndices[i])];
        // The first hit is its segment's start, named by startName or "Start". Every later hit is
        // a segment's end and takes that segment's name.
        const auto isStart = i == 0;
        list.names.push_back (isStart ? (segment.startName.isNotEmpty() ? segment.startName : juce::String ("Start")) : segment.name);
        // Keys such as "42:start" and "42:end" tie a hit's settings to its segment and to which
        // end of it the hit is.
        list.keys.push_back (juce::String (segment.id) + (isStart ? ":start" : ":end"));

        const auto& own = settings[list.keys.back()];
        list.hits[i].grid = own.grid.value_or (defaultGrid);
        list.hits[i].required = own.required;
        list.hits[i].included = own.included;

        // The anchor is the first included hit. With none included, anchorIndex stays as HitList
        // sets it and includedHits stays 0.
        if (own.included)
        {
            ++list.includedHits;

            if (! anchorFound)
            {
                list.anchorIndex = i;
                anchorFound = true;
            }
        }
    }

    return list;
}

void FindTempoComponent::recompute()
{
    // Marked stale first, so a change that comes while inactive is remembered for setActive.
    stale = true;

    if (! active)
        return;

    // The search under way is asked to stop; the pool deletes it when it has.
    searchPool.removeAllJobs (true, 0);

    // Each search gets a fresh Search. The stopped job keeps its own, which can no longer reach
    // the screen because pending now points elsewhere.
    auto search = std::make_shared<Search>();
    search->hitList = makeHitList();
    search->options = getOptions();
    pending = search;
    stale = false;

    // Covers the candidates until showSearch hides it.
    searchingLabel.setVisible (true);
    // The true argument lets the pool delete the job when it ends.
    searchPool.addJob (new SearchJob (std::move (search), *this), true);
}

void FindTempoComponent::setActive (bool shouldBeActive)
{
    if (active == shouldBeActive)
        return;

    active = shouldBeActive;

    if (active)
    {
        // A change that came while hidden runs now; otherwise the results on screen are still
        // current.
        if (stale)
            recompute();

        return;
    }

    // Hidden: the search under way is dropped and run again when shown.
    if (pending != nullptr)
    {
        searchPool.removeAllJobs (true, 0);
        pending = nullptr;
        stale = true;
        searchingLabel.setVisible (false);
    }
}

void FindTempoComponent::waitForSearch()
{
    // Blocks the calling thread until the latest search ends, then shows it at once. The callback
    // posted for it later finds pending cleared and does nothing.
    if (const auto search = pending)
    {
        search->ended.wait (-1);

        if (search->finished)
            showSearch (*search);
    }
}

void FindTempoComponent::showSearch (Search& search)
{
    // Clearing pending turns any later callback for this search into a no-op; that matters because
    // the results are moved out of it below.
    pending = nullptr;
    searchingLabel.setVisible (false);

    hits = std::move (search.hitList.hits);
    hitNames = std::move (search.hitList.names);
    hitKeys = std::move (search.hitList.keys);
    anchorIndex = search.hitList.anchorIndex;
    includedHits = search.hitList.includedHits;
    candidates = std::move (search.result);
    // Keeps the previous highlight where it still fits: with 5 candidates, 7 becomes 4 and -1
    // becomes 0.
    highlighted = candidates.empty() ? -1 : juce::jlimit (0, static_cast<int> (candidates.size()) - 1, juce::jmax (0, highlighted));

    messageLabel.setText (getMessage(), juce::dontSendNotification);
    applyButton.setEnabled (highlighted >= 0);

    candidatesTable.updateContent();

    // Selects the row without scrolling and replaces any other selection.
    if (highlighted >= 0)
        candidatesTable.selectRow (highlighted, true, true);
    else
        candidatesTable.deselectAllRows();

    candidatesTable.repaint();
    // Redraws the picture and the hits table for the highlight just set.
    showHighlighted();
}

void FindTempoComponent::highlightCandidate (int row)
{
    if (candidates.empty())
        return;

    // A row past either end is clamped to the list.
    highlighted = juce::jlimit (0, static_cast<int> (candidates.size()) - 1, row);

    if (candidatesTable.getSelectedRow() != highlighted)
        candidatesTable.selectRow (highlighted, true, true);

    showHighlighted();
}

void FindTempoComponent::showHighlighted()
{
    // Meter and first beat come from the fields as they read now, not from the search that
    // produced the candidates.
    const auto options = getOptions();
    // With no highlight, an empty TempoCandidate is drawn.
    const auto candidate = highlighted >= 0 ? candidates[static_cast<size_t> (highlighted)] : TempoCandidate {};
    picture.setPicture (hits, candidate, anchorIndex, options.beatsPerBar, options.firstHitBeat);

    hitsTable.updateContent();
    hitsTable.repaint();
}

juce::String FindTempoComponent::getMessage() const
{
    // Fewer than two included hits leave nothing to measure against the anchor.
    if (includedHits < 2)
        return "Find Tempo needs at least two hit points on the timeline.";

    if (candidates.empty())
        return "No tempo in the range catches a hit within the tolerance.";

    return {};
}

//==============================================================================
juce::String FindTempoComponent::clickText (double tempo) const
{
    // The anchor's frame-rate label sets the rate for the click text; "24" is used when there is
    // no anchor hit.
    const auto label = anchorIndex < hits.size() ? hits[anchorIndex].frameRateLabel : juce::String ("24");
    return frameClickText (tempo, findFrameRate (label));
}

juce::String FindTempoComponent::hitsText (const TempoCandidate& candidate) const
{
    // The anchor is not counted: with 5 included hits, a candidate catching 3 reads "3 of 4 hits".
    return juce::String (candidate.hitsCaught) + " of " + juce::String (juce::jmax (0, includedHits - 1)) + " hits";
}

juce::String FindTempoComponent::landingText (size_t hitIndex) const
{
    // An ignored hit, or a state with no highlight, shows an empty cell.
    if (highlighted < 0 || ! hits[hitIndex].included)
        return {};

    const auto& landing = candidates[static_cast<size_t> (highlighted)].landings[hitIndex];
    return "Bar " + juce::String (landing.bar) + ", beat " + beatText (landing.beat);
}

juce::String FindTempoComponent::framesOffText (size_t hitIndex) const
{
    if (highlighted < 0 || ! hits[hitIndex].included)
        return {};

    return signedFrames (candidates[static_cast<size_t> (highlighted)].landings[hitIndex].framesOff);
}

juce::String FindTempoComponent::resultText (size_t hitIndex) const
{
    // Order matters: an ignored hit reads "Ignored" even with no highlight, and the anchor is
    // never reported as caught or missed.
    if (! hits[hitIndex].included)
        return "Ignored";

    if (highlighted < 0)
        return {};

    if (hitIndex == anchorIndex)
        return "Anchor";

    return candidates[static_cast<size_t> (highlighted)].landings[hitIndex].caught ? "Caught" : "Missed";
}

void FindTempoComponent::applyHighlighted()
{
    // Applies the highlighted tempo with the meter as the field reads now.
    if (highlighted >= 0)
        appState.applyTempo (candidates[static_cast<size_t> (highlighted)].tempo, getOptions().beatsPerBar);
}

juce::String FindTempoComponent::getReportText() const
{
    // The header restates the options as getOptions reads them, with the step shown as the combo
    // shows it.
    const auto options = getOptions();
    juce::String text;
    text << "Find Tempo\n";
    text << "Meter: " << options.beatsPerBar << " beats per bar, first hit on beat " << options.firstHitBeat << "\n";
    text << "Default grid: " << gridName (static_cast<HitGrid> (juce::jlimit (0, 3, gridCombo.getSelectedId() - 1))) << "\n";
    text << "Tolerance: " << juce::String (options.toleranceFrames, 2) << " frames\n";
    text << "Tempos: " << juce::String (options.minTempo, 3) << " to " << juce::String (options.maxTempo, 3) << " BPM, ";
    text << (options.frameClickTempos ? juce::String ("frame clicks") : "step " + stepCombo.getText()) << "\n";

    const auto message = getMessage();

    // A message means fewer than two included hits or no candidates, so the report ends here. Past
    // this point there is at least one candidate.
    if (message.isNotEmpty())
        return text << "\n"
                    << message << "\n";

    // Tab-separated, so the rows paste into a spreadsheet as columns.
    text << "\nRank\tTempo\tClick\tHits\tBy chance\tRMS frames off\n";

    for (size_t i = 0; i < candidates.size(); ++i)
        text << juce::String (i + 1) << "\t" << juce::String (candidates[i].tempo, 3) << "\t" << clickText (candidates[i].tempo) << "\t"
             << hitsText (candidates[i]) << "\t" << juce::String (candidates[i].expectedByChance, 1) << "\t" << juce::String (candidates[i].rmsFramesOff, 2)
             << "\n";

    text << "\nHits at " << juce::String (candidates[static_cast<size_t> (highlighted)].tempo, 3) << " BPM\n";
    text << "Hit\tTimecode\tGrid\tRequired\tIncluded\tLands\tFrames off\tResult\n";

    // One row per hit in timeline order, each timecode at that hit's own frame rate.
    for (size_t i = 0; i < hits.size(); ++i)
        text << hitNames[i] << "\t" << secondsToTimecode (hits[i].seconds, findFrameRate (hits[i].frameRateLabel)) << "\t" << gridName (hits[i].grid)
             << "\t" << (hits[i].required ? "Yes" : "No") << "\t" << (hits[i].included ? "Yes" : "No") << "\t" << landingText (i) << "\t"
             << framesOffText (i) << "\t" << resultText (i) << "\n";

    return text;
}

//==============================================================================
void FindTempoComponent::paint (juce::Graphics& g)
{
    // A vertical gradient over the full height, from the top colour to the background.
    g.setGradientFill (juce::ColourGradient (palette::backgroundTop, 0.0f, 0.0f, palette::background, 0.0f, (float) getHeight(), false));
    g.fillAll();

    // The card behind the options row; its width never goes below zero in a narrow window.
    theme::drawCard (g, juce::Rectangle<int> (12, 10, juce::jmax (0, getWidth() - 24), 78).toFloat(), palette::panelRaised, palette::panel, palette::outline, 11.0f, 1.0f);
}

void FindTempoComponent::resized()
{
    auto bounds = getLocalBounds().reduced (16, 12);

    auto options = bounds.removeFromTop (74).reduced (12, 8);
    juce::Label* labels[] = { &meterLabel, &firstBeatLabel, &gridLabel, &toleranceLabel, &minTempoLabel, &maxTempoLabel, &stepLabel };
    juce::Component* controls[] = { &meterEditor, &firstBeatCombo, &gridCombo, &toleranceEditor, &minTempoEditor, &maxTempoEditor, &stepCombo };
    // A width of 0 gives the last column, the step, all the space that remains.
    const int widths[] = { 80, 130, 150, 150, 120, 120, 0 };

    for (size_t i = 0; i < 7; ++i)
    {
        auto column = widths[i] > 0 ? options.removeFromLeft (widths[i]) : options;
        // The 14-pixel gap after the last column comes out of space already handed to it, so it
        // has no effect there.
        options.removeFromLeft (14);
        labels[i]->setBounds (column.removeFromTop (20));
        controls[i]->setBounds (column.removeFromTop (36));
    }

    bounds.removeFromTop (6);
    messageLabel.setBounds (bounds.removeFromTop (24));

    // The buttons row is taken from the bottom before the tables, so the tables get whatever
    // height is left.
    auto buttons = bounds.removeFromBottom (44).reduced (0, 4);
    applyButton.setBounds (buttons.removeFromLeft (180));
    buttons.removeFromLeft (14);
    copyButton.setBounds (buttons.removeFromLeft (110));
    closeButton.setBounds (buttons.removeFromRight (110));
    bounds.removeFromBottom (8);

    candidatesTable.setBounds (bounds.removeFromLeft (470));
    // Centres the searching label over the candidates table.
    searchingLabel.setBounds (candidatesTable.getBounds().withSizeKeepingCentre (180, 40));
    bounds.removeFromLeft (14);
    picture.setBounds (bounds.removeFromTop (140));
    bounds.removeFromTop (10);
    hitsTable.setBounds (bounds);
}

bool FindTempoComponent::keyPressed (const juce::KeyPress& key)
{
    // Escape closes the dialog like the Close button, and the key is consumed even when no onClose
    // is set.
    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose != nullptr)
            onClose();

        return true;
    }

    return false;
}

void FindTempoComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only changes from the session start a search.
    if (source == &appState)
        recompute();
}
} // namespace spanmark
