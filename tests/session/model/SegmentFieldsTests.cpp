#include "session/io/SessionFile.h"
#include "session/model/AppState.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

/*  The one list of a segment's input fields (SegmentData::inputFields() and inputFieldNames):
    every field in it counts as a change, is one undo step, and is saved and read back. A field
    added to SegmentData but to neither list stops the build at the static_assert after the struct.
*/
namespace spanmark
{
namespace
{
    // The field counter behind that static_assert, on structs whose count is known.
    struct OneField
    {
        int a = 0;
    };

    struct ThreeFields
    {
        int a = 0;
        juce::String b;
        double c = 0.0;
    };

    static_assert (detail::aggregateFieldCount<OneField>() == 1);
    static_assert (detail::aggregateFieldCount<ThreeFields>() == 3);

    //==============================================================================
    /** Another value the editors accept, so that saving and reading keep it as it is. */
    void changeValue (int& value) { value *= 2; }
    void changeValue (double& value) { value += 1.5; }
    void changeValue (bool& value) { value = ! value; }
    void changeValue (CalcMode& value) { value = static_cast<CalcMode> ((static_cast<int> (value) + 1) % 4); }

    void changeValue (juce::String& value)
    {
        // The last digit counted up keeps a timecode a timecode and a rate a rate ("24" to "25").
        const auto last = value.getLastCharacter();

        if (juce::CharacterFunctions::isDigit (last))
            value = value.dropLastCharacters (1) + juce::String ((last - '0' + 1) % 10);
        else
            value << "x";
    }

    template <size_t index>
    SegmentData withInputFieldChanged()
    {
        SegmentData segment;
        changeValue (std::get<index> (segment.inputFields()));
        return segment;
    }

    template <size_t... indices>
    std::vector<SegmentData> eachInputFieldChanged (std::index_sequence<indices...>)
    {
        return { withInputFieldChanged<indices>()... };
    }

    /** For each input field, in list order, a default segment with that field alone changed. */
    std::vector<SegmentData> eachInputFieldChanged()
    {
        return eachInputFieldChanged (std::make_index_sequence<segmentInputFieldCount>());
    }

    juce::String fieldName (size_t index)
    {
        return SegmentData::inputFieldNames[index];
    }
} // namespace

//==============================================================================
TEST (SegmentFields, EveryInputFieldHasANameOfItsOwn)
{
    for (size_t i = 0; i < segmentInputFieldCount; ++i)
    {
        EXPECT_TRUE (fieldName (i).containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) << i;

        for (size_t j = 0; j < i; ++j)
            EXPECT_NE (fieldName (i), fieldName (j));
    }
}

TEST (SegmentFields, EveryInputFieldCountsAsAChange)
{
    const SegmentData original;
    const auto changed = eachInputFieldChanged();

    for (size_t i = 0; i < changed.size(); ++i)
    {
        SCOPED_TRACE (fieldName (i));
        EXPECT_FALSE (sameInput (changed[i], original));
        EXPECT_TRUE (sameInput (changed[i], changed[i]));
    }
}

TEST (SegmentFields, ResolvedFieldsAreNotInput)
{
    const SegmentData original;
    auto resolved = original;
    resolved.resolvedStart = "01:00:00:00";
    resolved.resolvedEnd = "01:00:05:00";
    resolved.resolvedDuration = 5.0;

    EXPECT_TRUE (sameInput (resolved, original));
    EXPECT_EQ (sessionToJson ({ resolved }, 0), sessionToJson ({ original }, 0));
}

TEST (SegmentFields, EveryInputFieldIsSavedUnderItsNameAndReadBack)
{
    const auto original = sessionToJson ({ SegmentData() }, 0);
    const auto changed = eachInputFieldChanged();

    for (size_t i = 0; i < changed.size(); ++i)
    {
        SCOPED_TRACE (fieldName (i));
        const auto json = sessionToJson ({ changed[i] }, 0);

        EXPECT_NE (json, original);
        EXPECT_TRUE (json.contains ("\"" + fieldName (i) + "\": ")) << json;

        const auto read = sessionFromJson (json, "Fields.spanmark");
        ASSERT_TRUE (read.ok) << read.message;
        EXPECT_TRUE (sameInput (read.segments, { changed[i] })) << json;

        // A document without the field is refused, naming it; only the start name, which files
        // written before it existed lack, may be left out, and then it is empty.
        const auto without = json.replace ("\"" + fieldName (i) + "\": ", "\"unknown\": ");

        if (fieldName (i) == "startName")
        {
            const auto older = sessionFromJson (without, "Fields.spanmark");
            ASSERT_TRUE (older.ok) << older.message;
            EXPECT_TRUE (older.segments[0].startName.isEmpty());
            EXPECT_TRUE (sameInput (older.segments, { SegmentData() }));
            continue;
        }

        EXPECT_EQ (sessionFromJson (without, "Fields.spanmark").message,
                   "Fields.spanmark is damaged: the " + fieldName (i) + " of segment 1 is missing.");
    }
}

TEST (SegmentFields, EveryInputFieldIsOneUndoStep)
{
    const auto changed = eachInputFieldChanged();

    for (size_t i = 0; i < changed.size(); ++i)
    {
        SCOPED_TRACE (fieldName (i));
        AppState state;
        const auto original = state.getSegments();

        state.updateSegment (0, [&] (SegmentData& s)
                             { s.inputFields() = changed[i].inputFields(); });

        EXPECT_TRUE (sameInput (state.getSegments(), { changed[i] }));
        ASSERT_TRUE (state.undo());
        EXPECT_TRUE (sameInput (state.getSegments(), original));
        ASSERT_TRUE (state.redo());
        EXPECT_TRUE (sameInput (state.getSegments(), { changed[i] }));
    }
}

} // namespace spanmark
