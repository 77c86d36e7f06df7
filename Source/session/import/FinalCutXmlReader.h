#pragma once

#include "session/import/MarkerCollection.h"

#include <optional>
#include <vector>

/*  Final Cut Pro 7 XML (<xmeml>), as Premiere Pro and Resolve write "FCP XML". Internal to the
    import folder.
*/
namespace spanmark::markers
{

/** Reads the first sequence: its own markers (<in> in frames from the sequence start) are the
    locators, the boundaries of the clips on its video tracks the cuts. The sequence's <timecode>
    is the start, its <rate> the frame rate. Markers of clips and files are not hits. A DOCTYPE
    is never fetched and entities are not expanded: a file that declares entities, or nests
    elements deeper than any editor does, is not read. Reasons are given per sequence marker.
*/
void readFinalCutXml (const juce::String& text, HitPointImport& result, Collected& collected);

//==============================================================================
/** The texts the reader takes from a sequence, each the trimmed text of the first child of that
    name (tag names compared ignoring case, as juce::XmlElement does).
*/
struct FinalCutSequence
{
    struct Marker
    {
        juce::String in, name, comment;
    };

    /** A <clipitem> or <transitionitem> of a video track. */
    struct Item
    {
        bool transition = false;
        juce::String name, start, end;
    };

    juce::String start; /**< <timecode><string> */
    juce::String displayFormat; /**< <timecode><displayformat> */
    bool hasRate = false; /**< Whether the sequence has a <rate>. */
    juce::String timebase, ntsc; /**< <rate><timebase>, <rate><ntsc> */
    std::vector<Marker> markers; /**< The sequence's own <marker> children. */
    std::vector<std::vector<Item>> videoTracks; /**< <media><video><track>… */
};

/** What the one-pass scanner found. */
struct FinalCutScan
{
    /** False when the text is not in the plain form the scanner reads (malformed, or using what
        XML allows but editors do not write); the text is then read through juce::XmlDocument.
    */
    bool handled = false;
    std::optional<FinalCutSequence> sequence; /**< Empty when the <xmeml> holds no sequence. */
};

/** Finds the sequence in one pass over the text, without building a tree: the first <sequence>
    nearest the root, as a breadth-first search of juce::XmlDocument's tree finds it, with the
    same texts. Expects text that passed the reader's checks (entities, references, depth).
*/
FinalCutScan scanFinalCutSequence (View text);

/** The same, through juce::XmlDocument's tree; empty when the document does not parse, its root
    is not <xmeml>, or it holds no sequence.
*/
std::optional<FinalCutSequence> parseFinalCutSequence (View text);

} // namespace spanmark::markers
