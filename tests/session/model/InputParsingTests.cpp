/*
 * Checks how typed text becomes numbers: whole numbers read like atoi but held at the int limits,
 * decimals that take a comma as the point and stay finite however many digits or exponent digits
 * they have, and typed readers that hold the result between given bounds. Most tests run a table
 * of cases through one reader, and each failure names the text that failed.
 */
#include "session/model/InputParsing.h"

#include <gtest/gtest.h>

#include <limits>

namespace spanmark
{
namespace
{
    // Leading whitespace is skipped, digits are read up to the first other character, and text
    // with no digits reads 0. A value past the int range stops at the limit instead of wrapping,
    // so "2147483648" gives intMax, not intMin.
    TEST (InputParsing, WholeNumbersFollowAtoiAndSaturate)
    {
        struct Case
        {
            const char* text;
            int expected;
        };

        constexpr auto intMax = std::numeric_limits<int>::max();
        constexpr auto intMin = std::numeric_limits<int>::min();

        const Case cases[] = {
            { "", 0 },
            { "   ", 0 },
            { "12", 12 },
            { "  7  ", 7 },
            { "007", 7 },
            { "12abc", 12 },
            { "abc", 0 },
            { "-3", -3 },
            { "+4", 4 },
            { "2147483647", intMax },
            { "2147483648", intMax },
            { "99999999999999999999999", intMax },
            { "-2147483648", intMin },
            { "-2147483649", intMin },
        };

        // Streaming the text into the failure message tells which row failed, since every row
        // reports from this one line.
        for (const auto& c : cases)
            EXPECT_EQ (readWholeNumber (c.text), c.expected) << "text \"" << c.text << "\"";
    }

    TEST (InputParsing, PaddedWholeNumbersAreReadFromTheTrimmedCopy)
    {
        // Trimming makes a new string; reading from it after it was gone was a use after free
        // (found by fuzzing, seen by the sanitizer build).
        struct Case
        {
            juce::String text;
            int expected;
        };

        // Tabs, carriage returns and line feeds count as padding too, and 200 spaces on each side
        // still leave the ten digits of intMax read exactly.
        const Case cases[] = {
            { "  12abc ", 12 },
            { "\t-42\n", -42 },
            { " +7", 7 },
            { juce::String::repeatedString (" ", 200) + "2147483647" + juce::String::repeatedString (" ", 200), std::numeric_limits<int>::max() },
            { " \r\n ", 0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (readWholeNumber (c.text), c.expected) << "text \"" << c.text << "\"";
    }

    TEST (InputParsing, DecimalNumbersReadTheTrimmedTextAndStayFinite)
    {
        EXPECT_EQ (readDecimalNumber (""), 0.0);
        // Text of only a point or only a comma has no digits and reads 0, like empty text.
        EXPECT_EQ (readDecimalNumber ("."), 0.0);
        EXPECT_EQ (readDecimalNumber (" 120.5 "), 120.5);
        EXPECT_EQ (readDecimalNumber ("12."), 12.0);
        EXPECT_EQ (readDecimalNumber (".5"), 0.5);
        EXPECT_EQ (readDecimalNumber ("97,5"), 97.5); // a decimal comma is the decimal point
        EXPECT_EQ (readDecimalNumber (",25"), 0.25);
        EXPECT_EQ (readDecimalNumber (","), 0.0);

        const auto huge = juce::String::repeatedString ("9", 400);
        // Four hundred nines is about 1e400, beyond the largest double (near 1.8e308), so the
        // reader gives that largest double instead of infinity.
        EXPECT_EQ (readDecimalNumber (huge), std::numeric_limits<double>::max());
    }

    TEST (InputParsing, DecimalExponentsOfAnyLengthReadAsTheirValue)
    {
        // An exponent of ten or more digits overflowed the int in which the reader gathers it
        // (found by fuzzing).
        struct Case
        {
            const char* text;
            double expected;
        };

        constexpr auto max = std::numeric_limits<double>::max();

        // Exponent digits past any int still count: leading zeros leave 5, a huge positive
        // exponent holds at plus or minus max, and a huge negative one gives 0. Text after the
        // number is ignored, and an e with no digits is dropped, which leaves 7.
        const Case cases[] = {
            { "2.5e3", 2500.0 },
            { "1E-2", 0.01 },
            { "1e00000000000000000005", 1.0e5 },
            { "1e2130847483648", max },
            { "-1e2130847483648", -max },
            { "1e-2130847483648", 0.0 },
            { "-.5e+99999999999999999999 tail", -max },
            { "7e", 7.0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (readDecimalNumber (c.text), c.expected) << "text \"" << c.text << "\"";
    }
    TEST (InputParsing, TypedNumbersAreHeldAtTheirLimits)
    {
        const auto nines = juce::String::repeatedString ("9", 400);

        // Typed readers hold the value at the bound passed in: a tempo stops at 10000 and a
        // duration at 2147483648 hours in seconds. A whole number stays between its minimum and
        // maxTypedWholeNumber, so "0" with minimum 1 gives 1.
        EXPECT_EQ (readTypedDecimal (nines, maxTypedTempoBpm), 10000.0);
        EXPECT_EQ (readTypedDecimal ("97,5", maxTypedTempoBpm), 97.5);
        EXPECT_EQ (readTypedDecimal (nines, maxTypedDurationSeconds), 2147483648.0 * 3600.0);
        EXPECT_EQ (readTypedWholeNumber (nines, 1, maxTypedWholeNumber), 100000);
        EXPECT_EQ (readTypedWholeNumber ("100000", 0, maxTypedWholeNumber), 100000);
        EXPECT_EQ (readTypedWholeNumber ("0", 1, maxTypedWholeNumber), 1);
        EXPECT_EQ (readTypedWholeNumber ("-5", 0, maxTypedWholeNumber), 0);
    }
}
}
