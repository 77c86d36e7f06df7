/*
 * Tests check the bundled HTML manual in the resources directory. It must parse as XML with an
 * html root and balanced tag names, every href must point to an id in the same document, and it
 * must reference no outside resources and carry the expected title. Each test reads the file again
 * through the helpers, and a recursive visitor walks the parsed element tree.
 */
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <functional>

namespace spanmark
{
namespace
{
    juce::File manualFile()
    {
        // SPANMARK_RESOURCES_DIR is a macro that must expand to a directory path string when this
        // file is compiled.
        return juce::File (SPANMARK_RESOURCES_DIR).getChildFile ("spanmark_manual.html");
    }

    juce::String manualText()
    {
        return manualFile().loadFileAsString();
    }

    // Visits each element before its children, depth first, so the recursion is as deep as the
    // markup is nested.
    void forEachElement (const juce::XmlElement& element, const std::function<void (const juce::XmlElement&)>& visit)
    {
        visit (element);

        for (auto* child : element.getChildIterator())
            forEachElement (*child, visit);
    }

    TEST (UserManual, IsWellFormedMarkup)
    {
        ASSERT_TRUE (manualFile().existsAsFile()) << manualFile().getFullPathName();

        // JUCE's parser skips the DOCTYPE but does not compare a closing tag's name with the
        // element it closes, so the names are matched here with a small stack.
        juce::XmlDocument document (manualText());
        const auto root = document.getDocumentElement();
        ASSERT_NE (root, nullptr) << document.getLastParseError();
        EXPECT_TRUE (root->hasTagName ("html"));

        auto text = manualText();

        // Comments are cut out first so tags inside them are not counted, one comment per pass.
        while (text.contains ("<!--"))
            text = text.upToFirstOccurrenceOf ("<!--", false, false) + text.fromFirstOccurrenceOf ("-->", false, false);

        juce::StringArray open;

        for (auto start = text.indexOfChar ('<'); start >= 0; start = text.indexOfChar (start + 1, '<'))
        {
            const auto end = text.indexOfChar (start, '>');
            ASSERT_GT (end, start);
            const auto tag = text.substring (start + 1, end);

            // Declarations such as the DOCTYPE start with "!" and never open or close anything.
            if (tag.startsWith ("!"))
                continue;

            // Examples: "/p" gives "p", "a href=..." gives "a", and "br/" gives "br".
            const auto name = tag.trimCharactersAtStart ("/").initialSectionNotContaining (" \t\r\n/");

            if (tag.startsWith ("/"))
            {
                ASSERT_FALSE (open.isEmpty()) << "stray </" << name << ">";
                // The closing name must match the innermost open tag, so "<p><b></p>" fails
                // because "b" is on top.
                ASSERT_EQ (open[open.size() - 1], name);
                open.remove (open.size() - 1);
            }
            else if (! tag.endsWith ("/"))
            {
                // Tags ending in "/" never get here, so "<br/>" is not pushed, but a bare "<br>"
                // stays open and fails the final check.
                open.add (name);
            }
        }

        EXPECT_TRUE (open.isEmpty()) << open.joinIntoString (" ");
    }

    TEST (UserManual, EveryInternalLinkHasItsTarget)
    {
        const auto root = juce::XmlDocument::parse (manualText());
        ASSERT_NE (root, nullptr);

        juce::StringArray ids, targets;

        forEachElement (*root, [&] (const juce::XmlElement& element)
                        {
                            if (element.hasAttribute ("id"))
                                ids.add (element.getStringAttribute ("id"));

                            if (element.hasAttribute ("href"))
                                targets.add (element.getStringAttribute ("href")); });

        // Requires more than ten links so the loop below cannot pass just because it finds almost
        // none.
        EXPECT_GT (targets.size(), 10);

        for (const auto& target : targets)
        {
            // Every href must be a fragment, and its id is looked up after the "#" is removed.
            ASSERT_TRUE (target.startsWith ("#")) << target;
            EXPECT_TRUE (ids.contains (target.substring (1))) << target;
        }
    }

    TEST (UserManual, IsSelfContainedAndTitled)
    {
        const auto text = manualText();

        // This is a case-insensitive search of the whole text, so even prose that contains "http"
        // fails.
        for (auto* external : { "src=", "http", "<script", "<link", "@import", "url(" })
            EXPECT_FALSE (text.containsIgnoreCase (external)) << external;

        const auto root = juce::XmlDocument::parse (text);
        ASSERT_NE (root, nullptr);

        const auto* head = root->getChildByName ("head");
        ASSERT_NE (head, nullptr);
        const auto* title = head->getChildByName ("title");
        ASSERT_NE (title, nullptr);
        EXPECT_EQ (title->getAllSubText().trim(), "Spanmark User Manual");
    }
}
}
