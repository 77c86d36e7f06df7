#include "ui/main/MainComponent.h"

#include "engine/Timeline.h"
#include "theme/Theme.h"
#include "ui/app/WindowFitting.h"
#include "ui/app/Zoom.h"
#include "ui/main/MainBackdrop.h"
#include "ui/main/MainLayout.h"
#include "ui/main/OverBackdropImage.h"

#include <initializer_list>
#include <utility>

namespace spanmark
{
//==============================================================================
MainComponent::MainComponent (const juce::File& appDataFolder)
    : sessionController (appState, appDataFolder)
    , desktopZoom (zoomForDesktopDpi (readDesktopDpi()))
    , zoom (sessionController.getRememberedZoom() > 0 ? sessionController.getRememberedZoom() : desktopZoom)
{
    installTheme();
    headerPanel.setLogo (logoImage);

    for (auto* panel : std::initializer_list<juce::Component*> { &headerPanel, &segmentList, &timingPanel, &musicalPanel, &resultPanel, &commandPanel })
        addAndMakeVisible (panel);

    // The result box and the segment rows sit straight on the backdrop: each is kept as one
    // opaque image of the backdrop with it painted over, so a repaint copies it once.
    OverBackdropImage::install (resultPanel.getResultBox(), *this, backdrop);
    segmentList.setRowPreparer ([this] (juce::Component& row)
                                { OverBackdropImage::install (row, *this, backdrop); });

    // Added after the panels, so that it comes after their controls.
    keepingNotice.setColour (juce::Label::textColourId, theme::palette::warning);
    keepingNotice.setFont (theme::sansFont (13.0f, juce::Font::bold));
    keepingNotice.setJustificationType (juce::Justification::centred);
    keepingNotice.setTitle ("Recovery copy");
    keepingNotice.setDescription ("Says why the copy of the session kept for recovery could not be written");
    addChildComponent (keepingNotice);

    sessionController.getLastSessionKeeper().onProblemChanged = [this] (const juce::String& problem)
    { showKeepingProblem (problem); };

    appState.addChangeListener (this);

    setSize (defaultContentWidth, defaultContentHeight);
    refreshFromState();

    setUpKeyboardOrder();
    installCommands();
}

MainComponent::~MainComponent()
{
    // Hidden first: while the members go, the theme puts the previous default look-and-feel
    // back, and the window that holds this component repaints at once; it must not paint a
    // component whose controls are already gone.
    setVisible (false);

    // The import window uses this component's look-and-feel and session: it goes first.
    delete importWindow.getComponent();
    findTempoWindow.reset();
    barMapWindow.reset();

    if (shortcutTopLevel != nullptr)
        shortcutTopLevel->removeKeyListener (commandTable.getCommandManager().getKeyMappings());

    sessionController.getLastSessionKeeper().onProblemChanged = nullptr;
    appState.removeChangeListener (this);
    removeKeyListener (commandTable.getCommandManager().getKeyMappings());
    setLookAndFeel (nullptr);
}

//==============================================================================
void MainComponent::showFindTempo()
{
    if (findTempoWindow == nullptr)
        findTempoWindow = std::make_unique<FindTempoWindow> (appState, appLookAndFeel);

    findTempoWindow->showAndFocus();
}

void MainComponent::showBarMap()
{
    if (barMapWindow == nullptr)
        barMapWindow = std::make_unique<BarMapWindow> (appState, appLookAndFeel, [this]
                                                       { return sessionController.getSessionFile().getFileName(); });

    barMapWindow->showAndFocus();
}

//==============================================================================
void MainComponent::installTheme()
{
    setLookAndFeel (&appLookAndFeel);
    setOpaque (true);

    interTypeface = embeddedTheme.getInterTypeface();
    jetBrainsMonoTypeface = embeddedTheme.getJetBrainsMonoTypeface();
    embeddedTheme.installInto (appLookAndFeel);

    logoImage = embeddedTheme.getLogoImage();
}

void MainComponent::setUpKeyboardOrder()
{
    // Tab goes through the window as it reads: the inputs from the top row down, the result
    // while it scrolls, the command buttons, then the segment list with its own controls; each
    // panel orders its own controls. Explicit orders are needed because the list, at the far
    // left, would otherwise come first.
    int order = 0;

    for (auto* panel : std::initializer_list<juce::Component*> { &timingPanel, &musicalPanel, &resultPanel, &commandPanel, &segmentList })
        panel->setExplicitFocusOrder (++order);
}

//==============================================================================
void MainComponent::resized()
{
    const auto layout = computeMainLayout (getLocalBounds());

    headerPanel.setLayout (layout);
    segmentList.setBounds (layout.segmentList);
    timingPanel.setLayout (layout);
    musicalPanel.setLayout (layout);
    commandPanel.setLayout (layout);
    resultPanel.setLayout (layout);

    // In the header's top margin, above the title.
    keepingNotice.setBounds (layout.headerPanel.withHeight (20).reduced (28, 0));
}

void MainComponent::showKeepingProblem (const juce::String& problem)
{
    keepingNotice.setText (problem.isEmpty() ? juce::String() : "Spanmark could not keep a copy of this session for recovery: " + problem + ".",
                           juce::dontSendNotification);
    keepingNotice.setVisible (problem.isNotEmpty());
}

//==============================================================================
void MainComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &appState)
        refreshFromState();
}

void MainComponent::refreshFromState()
{
    const auto& segment = appState.getSelectedSegment();

    // The writes below must not come back as edits.
    segmentEditing.beginRefresh();

    timingPanel.showSegment (segment, appState.startsAtChainEnd (appState.getSelectedIndex()));
    musicalPanel.showSegment (segment);
    commandPanel.showSegment (segment);

    // The session's rule, as the segment list uses it: comparing the frame-rounded labels would
    // miss a span less than a frame negative.
    headerPanel.showTimeDifference (appState.getSelectedDurationText(), hasNegativeSpan (segment));

    resultPanel.showResult (appState.calculateSelected());

    if (getWidth() > 0 && getHeight() > 0)
        resized();

    resultPanel.updateViewport();
    segmentList.refresh();
    commandTable.commandStatesChanged();

    // Each control repaints itself when what it shows changes; the backdrop depends on the
    // size alone, so a change of session repaints only what it changes.
    segmentEditing.endRefresh();
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    backdrop.paint (g, getLocalBounds());

    if (onFirstPaint != nullptr)
        std::exchange (onFirstPaint, nullptr)();
}
} // namespace spanmark
