/*
 * Checks that the main window's layout keeps every control usable from the minimum content size up
 * and breaks one pixel below it, and that the window's content viewport sizes its content and
 * shows scroll bars as the cases expect. problemsAt resizes a MainComponent, then sets the
 * selected segment's two switches off and then on through the app state. For each state it walks
 * the visible component tree with collectProblems, which reports empty or out-of-parent bounds,
 * text that textProblem finds too wide, and overlapping siblings. Last, it checks each viewport
 * among the controls against resultViewportNeeds.
 */
#include "MainComponentControls.h"
#include "TestHelpers.h"
#include "theme/JuceCompat.h"
#include "ui/app/WindowContentViewport.h"
#include "ui/app/WindowFitting.h"
#include "ui/main/MainComponent.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    /** The result shows its title, headline and first line (20 + 22 + 52 + 10 + 22 pixels down
        the box) without scrolling.
    */
    constexpr int resultViewportNeeds = 126;

    // Measures in whole pixels through the theme's compatibility wrapper, so results compare
    // directly with integer widths.
    int textWidth (const juce::Font& font, const juce::String& text)
    {
        return theme::compat::getStringWidthInt (font, text);
    }

    // Names a component in problem messages by the text it shows. A combo box gives only its first
    // item followed by "...", and any other type falls back to the implementation-defined typeid
    // name.
    juce::String describe (const juce::Component& c)
    {
        if (auto* button = dynamic_cast<const juce::Button*> (&c))
            return "button \"" + button->getButtonText() + "\"";

        if (auto* label = dynamic_cast<const juce::Label*> (&c))
            return "label \"" + label->getText() + "\"";

        if (auto* editor = dynamic_cast<const juce::TextEditor*> (&c))
            return "editor \"" + editor->getTextToShowWhenEmpty() + "\"";

        if (auto* combo = dynamic_cast<const juce::ComboBox*> (&c))
            return "combo \"" + combo->getItemText (0) + "...\"";

        return juce::String (typeid (c).name());
    }

    /** Why a control cannot be used at its size: a text it cannot show whole. */
    juce::String textProblem (juce::Component& c)
    {
        // Measures with the component's own look-and-feel, the one that also supplies its fonts
        // when drawing.
        auto& lf = c.getLookAndFeel();

        if (auto* label = dynamic_cast<juce::Label*> (&c))
        {
            // The label's text gets its width less the left and right border.
            const auto room = label->getWidth() - label->getBorderSize().getLeftAndRight();

            if (label->getText().isNotEmpty() && textWidth (lf.getLabelFont (*label), label->getText()) > room)
                return "its text needs more than " + juce::String (room) + " pixels";
        }
        else if (auto* button = dynamic_cast<juce::TextButton*> (&c))
        {
            // As LookAndFeel_V2::drawButtonText indents the text.
            const auto font = lf.getTextButtonFont (*button, button->getHeight());
            // Worked example: a 100x24 button with a 15-pixel font gives corner 12 and indent
            // min(9, 2 + 6) = 8, so room is 100 - 16 = 84.
            const auto corner = juce::jmin (button->getHeight(), button->getWidth()) / 2;
            const auto indent = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 2 + corner / 2);
            const auto room = button->getWidth() - 2 * indent;

            if (textWidth (font, button->getButtonText()) > room)
                return "its text needs more than " + juce::String (room) + " pixels";
        }
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (&c))
        {
            // The left indent is taken off both sides.
            const auto room = editor->getWidth() - editor->getBorder().getLeftAndRight() - 2 * editor->getLeftIndent();

            // Both the typed text and the placeholder are checked, since either can be on screen;
            // the first one too wide is reported.
            for (const auto& text : { editor->getText(), editor->getTextToShowWhenEmpty() })
                if (textWidth (editor->getFont(), text) > room)
                    return "\"" + text + "\" needs more than " + juce::String (room) + " pixels";
        }
        else if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
        {
            // A scratch label lets the look-and-feel place the text area just as it does inside
            // the combo, so room is the width the item text really gets.
            juce::Label shown;
            lf.positionComboBoxText (*combo, shown);
            const auto room = shown.getWidth() - shown.getBorderSize().getLeftAndRight();

            // Every item is checked, not only the selected one, because any item can be chosen.
            for (int i = 0; i < combo->getNumItems(); ++i)
                if (textWidth (lf.getComboBoxFont (*combo), combo->getItemText (i)) > room)
                    return "\"" + combo->getItemText (i) + "\" needs more than " + juce::String (room) + " pixels";
        }

        // An empty string means no problem; other component types are never reported here.
        return {};
    }

    /** Everything that makes a control unusable at the parent's current size: a control outside
        its parent or with no area, a text it cannot show, controls on top of each other (the
        arrows that sit on their editors aside). A viewport's content is not looked into: it
        scrolls.
    */
    void collectProblems (juce::Component& parent, const juce::String& path, juce::StringArray& problems)
    {
        // Hidden children and tooltip windows are left out, so they count for neither bounds nor
        // overlap.
        juce::Array<juce::Component*> children;

        for (auto* child : parent.getChildren())
            if (child->isVisible() && dynamic_cast<juce::TooltipWindow*> (child) == nullptr)
                children.add (child);

        for (auto* child : children)
        {
            // The path grows with depth, e.g. "1000x700 > label "Name" at ..." followed by the
            // child's bounds, so each message locates the control.
            const auto where = path + " > " + describe (*child) + " at " + child->getBounds().toString();

            // contains needs the whole child inside the parent; isEmpty catches a zero width or
            // height.
            if (child->getBounds().isEmpty() || ! parent.getLocalBounds().contains (child->getBounds()))
                problems.add (where + ": outside its parent or empty");

            if (const auto problem = textProblem (*child); problem.isNotEmpty())
                problems.add (where + ": " + problem);

            // Comparing the pointers reports each overlapping pair once, from one side only; a
            // pair is skipped when either member is an arrow button.
            for (auto* other : children)
                if (child < other && child->getBounds().intersects (other->getBounds())
                    && dynamic_cast<juce::ArrowButton*> (child) == nullptr
                    && dynamic_cast<juce::ArrowButton*> (other) == nullptr)
                    problems.add (where + ": overlaps " + describe (*other) + " at " + other->getBounds().toString());

            // Viewports are not descended into, since their content may exceed them and scroll.
            if (dynamic_cast<juce::Viewport*> (child) == nullptr)
                collectProblems (*child, where, problems);
        }
    }

    /** The problems at a size, with the switches off and then on (their texts differ). */
    juce::StringArray problemsAt (MainComponent& main, int width, int height)
    {
        // Both switch states are checked at the same size.
        main.setSize (width, height);
        juce::StringArray problems;

        for (const auto on : { false, true })
        {
            // Both switches take the same value, so the two passes cover all off and all on.
            main.getAppState().updateSelectedSegment ([on] (SegmentData& segment)
                                                      {
                                                          segment.musicalMode = on;
                                                          segment.durationInput = on; });
            // Dispatches the queued state change before the component tree is inspected.
            main.getAppState().dispatchPendingMessages();
            // Both passes append to one list, so a fault present in both states is reported twice.
            collectProblems (main, juce::String (width) + "x" + juce::String (height), problems);
        }

        // Runs after the loop, so viewport heights are checked only with the switches on.
        for (auto* control : test::controlsOf (main))
            if (auto* viewport = dynamic_cast<juce::Viewport*> (control))
                if (viewport->getHeight() < resultViewportNeeds)
                    problems.add ("the result shows " + juce::String (viewport->getHeight()) + " of the "
                                  + juce::String (resultViewportNeeds) + " pixels it needs");

        return problems;
    }

    //==============================================================================
    TEST (MainComponentMinimumSize, EveryControlIsUsableFromTheMinimumSizeUp)
    {
        // One component is reused, resized through the sizes in increasing order.
        MainComponent main;

        for (const auto& size : { juce::Point<int> (minimumContentWidth, minimumContentHeight),
                                  juce::Point<int> (1000, 700),
                                  juce::Point<int> (defaultContentWidth, defaultContentHeight),
                                  juce::Point<int> (1800, 1600) })
        {
            SCOPED_TRACE (size.toString());
            // Joining into one string makes a failure print every problem at once.
            EXPECT_EQ (problemsAt (main, size.x, size.y).joinIntoString ("\n"), "");
        }
    }

    TEST (MainComponentMinimumSize, OnePixelLessEitherWayBreaksTheLayout)
    {
        MainComponent main;
        // Shrinks each dimension alone, so each must break the layout by itself.
        EXPECT_FALSE (problemsAt (main, minimumContentWidth - 1, minimumContentHeight).isEmpty());
        EXPECT_FALSE (problemsAt (main, minimumContentWidth, minimumContentHeight - 1).isEmpty());
    }

    //==============================================================================
    TEST (WindowContentViewport, ShowsTheContentAtItsSizeAndScrollsBelowTheMinimum)
    {
        auto owned = std::make_unique<juce::Component>();
        // The reference stays valid after ownership moves into the viewport, letting the test read
        // the content's size.
        auto& content = *owned;
        WindowContentViewport viewport (std::move (owned), 1000, 700);
        const auto bar = viewport.getScrollBarThickness();

        struct Case
        {
            int width, height, contentWidth, contentHeight;
            bool across, down;
        };

        // Worked example: at 900x800 the width is under 1000, so the content keeps 1000 and a
        // horizontal bar appears, taking bar pixels off the height the content fills. In the fifth
        // row, the 699 height brings the vertical bar, which leaves 999 pixels across, so it
        // scrolls across too.
        const Case cases[] = {
            { 1280, 860, 1280, 860, false, false },
            { 1000, 700, 1000, 700, false, false },
            { 900, 800, 1000, 800 - bar, true, false },
            { 1100, 600, 1100 - bar, 700, false, true },
            { 1000 + bar - 1, 699, 1000, 700, true, true }, // the vertical bar makes it scroll across too
            { 600, 400, 1000, 700, true, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
            viewport.setSize (c.width, c.height);
            EXPECT_EQ (content.getWidth(), c.contentWidth);
            EXPECT_EQ (content.getHeight(), c.contentHeight);
            EXPECT_EQ (viewport.getHorizontalScrollBar().isVisible(), c.across);
            EXPECT_EQ (viewport.getVerticalScrollBar().isVisible(), c.down);
        }

        // The viewport is expected not to take keyboard focus itself.
        EXPECT_FALSE (viewport.getWantsKeyboardFocus());
    }
} // namespace
} // namespace spanmark
