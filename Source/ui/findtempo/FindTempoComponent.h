#pragma once

#include "engine/FindTempo.h"
#include "session/model/AppState.h"
#include "ui/findtempo/FindTempoPictureComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace spanmark
{
/** The content of the Find Tempo window: the options row, the candidate tempos, a picture of
    the highlighted candidate and the table of hits with their per-hit settings, and the Apply to
    Timeline, Copy and Close buttons.

    It follows the session while it is active (its window shown): every change message and every
    option change starts a new search on a worker thread, which stops the one before it; the old
    results stay, under "Searching…", until the new ones arrive. While inactive nothing is
    searched; the search runs when it becomes active again. Per-hit settings (grid, required,
    included) are kept per segment, so they survive edits of the timeline.
*/
class FindTempoComponent final : public juce::Component
    , public juce::ChangeListener
{
public:
    /** Builds the window content for a session that must outlive it, with the meter of the
        session's selected segment.
    */
    explicit FindTempoComponent (AppState& state);
    ~FindTempoComponent() override;

    //==============================================================================
    /** The options the controls hold now. */
    FindTempoOptions getOptions() const;

    /** The hits as searched: the timeline's hits with the default grid and per-hit settings. */
    const std::vector<TempoHit>& getHits() const noexcept { return hits; }

    /** The candidates shown, best first. */
    const std::vector<TempoCandidate>& getCandidates() const noexcept { return candidates; }

    /** The row of the highlighted candidate, or -1 when there is none. */
    int getHighlightedCandidate() const noexcept { return highlighted; }

    /** Highlights a candidate row (clamped); the picture and the hits table follow it. */
    void highlightCandidate (int row);

    /** The line under the options: empty, or why there is nothing to show. */
    juce::String getMessage() const;

    /** Overrides a hit's grid (or, with an empty grid, returns it to the default). */
    void setHitGrid (int hitIndex, std::optional<HitGrid> grid);

    /** Marks a hit required or not. */
    void setHitRequired (int hitIndex, bool required);

    /** Includes or ignores a hit. */
    void setHitIncluded (int hitIndex, bool included);

    /** Applies the highlighted candidate's tempo and the meter to the timeline. */
    void applyHighlighted();

    /** The plain-text report Copy puts on the clipboard: the options, the candidate list and the
        hits table of the highlighted candidate.
    */
    juce::String getReportText() const;

    /** Starts a new search with the session and the controls as they are now (or, while
        inactive, leaves it for when it becomes active). Its results replace the shown ones when
        it ends, unless a newer search has been started by then.
    */
    void recompute();

    /** Whether the content searches (its window is shown); a component starts active, with no
        search done until recompute() is called.
    */
    void setActive (bool shouldBeActive);

    /** Whether a search is under way whose results are not shown yet. */
    bool isSearching() const noexcept { return pending != nullptr; }

    /** Waits for the search under way, if any, and shows its results at once. */
    void waitForSearch();

    /** The candidate picture. */
    FindTempoPictureComponent& getPicture() noexcept { return picture; }

    /** Called when Close (or Escape) asks the window to go. */
    std::function<void()> onClose;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    // The tables' models (FindTempoTables.h).
    class CandidatesModel;
    class HitsModel;
    class SearchJob;

    /** The hits of one search, with what the tables show beside them. */
    struct HitList
    {
        std::vector<TempoHit> hits;
        std::vector<juce::String> names;
        std::vector<juce::String> keys;
        size_t anchorIndex = 0;
        int includedHits = 0;
    };

    /** One search: made on the message thread, run by a SearchJob, shown on the message thread. */
    struct Search
    {
        HitList hitList;
        FindTempoOptions options;
        std::vector<TempoCandidate> result;
        std::atomic<bool> finished { false };
        juce::WaitableEvent ended;
    };

    HitList makeHitList();
    void showSearch (Search& search);

    /** The settings of one hit, kept across recomputations. */
    struct HitSettings
    {
        std::optional<HitGrid> grid;
        bool required = false;
        bool included = true;
    };

    void styleEditor (juce::TextEditor& editor, const juce::String& allowedCharacters);
    void updateFirstBeatChoices();
    void showHighlighted();
    HitSettings& settingsFor (int hitIndex);
    juce::String landingText (size_t hitIndex) const;
    juce::String framesOffText (size_t hitIndex) const;
    juce::String resultText (size_t hitIndex) const;
    juce::String hitsText (const TempoCandidate& candidate) const;
    juce::String clickText (double tempo) const;

    AppState& appState;

    std::vector<TempoHit> hits;
    std::vector<juce::String> hitNames;
    std::vector<juce::String> hitKeys;
    size_t anchorIndex = 0;
    int includedHits = 0;
    std::map<juce::String, HitSettings> settings;
    HitSettings outOfRange; // what settingsFor gives for an index outside the list
    std::vector<TempoCandidate> candidates;
    int highlighted = -1;

    juce::Label meterLabel, firstBeatLabel, gridLabel, toleranceLabel, minTempoLabel, maxTempoLabel, stepLabel;
    juce::TextEditor meterEditor, toleranceEditor, minTempoEditor, maxTempoEditor;
    juce::ComboBox firstBeatCombo, gridCombo, stepCombo;
    juce::Label messageLabel;

    std::unique_ptr<CandidatesModel> candidatesModel;
    std::unique_ptr<HitsModel> hitsModel;
    juce::TableListBox candidatesTable;
    juce::TableListBox hitsTable;
    FindTempoPictureComponent picture;

    juce::TextButton applyButton { "Apply to Timeline" };
    juce::TextButton copyButton { "Copy" };
    juce::TextButton closeButton { "Close" };
    juce::Label searchingLabel;

    bool active = true;
    bool stale = true; // the shown results do not follow the session and the controls
    std::shared_ptr<Search> pending; // the search under way, if any
    juce::ThreadPool searchPool { 1 }; // last, so that its job has stopped before the rest goes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FindTempoComponent)
};
} // namespace spanmark
