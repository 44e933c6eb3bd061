/*
 * Tests the platform text helpers: printf-style formatting into a std::string, bounded copying,
 * scanners that take an int, double, float or token from the front of a string_view and advance it
 * past what they read, case-insensitive search, trimming, Windows-1252 and UTF-8 conversion and
 * validation, and line-end handling. Each scanner skips leading whitespace and leaves the view at
 * the first unread character, so successive calls read the fields of one line in turn. A failed
 * scan leaves the view unchanged. The German-locale fixture shows that format and the scanners
 * keep a decimal point while the C library itself switches to a comma.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <iconv.h>
#include <limits>
#include <string>

namespace {

using platform::format;

TEST(TextFormat, FormatsLikePrintfAtAnyLength) {
    // %.2e rounds 12345.0 to 1.23e+04, %5s pads on the left and %-3d pads on the right.
    EXPECT_EQ(format("%d|%5s|%-3d|%.2e", 42, "ab", 7, 12345.0), "42|   ab|7  |1.23e+04");
    EXPECT_EQ(format("%s", ""), "");
    // A 5000-character argument checks that the result is not cut short at any fixed length.
    const std::string longText(5000, 'x');
    EXPECT_EQ(format("<%s>", longText.c_str()), "<" + longText + ">");
}

TEST(TextFormat, CopyTextTruncatesAndAlwaysTerminates) {
    char buffer[6] = {'#', '#', '#', '#', '#', '#'};
    // Size 4 leaves room for 3 characters plus the terminator, so "abcdef" becomes "abc" and the
    // bytes from index 4 on keep their '#'.
    platform::copyText(buffer, 4, "abcdef");
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], '#'); // nothing written past the given size

    // Size 1 leaves room only for the terminator, which gives an empty string.
    platform::copyText(buffer, 1, "abc");
    EXPECT_STREQ(buffer, "");

    buffer[0] = '#';
    // Size 0 must write nothing, not even a terminator.
    platform::copyText(buffer, 0, "abc");
    EXPECT_EQ(buffer[0], '#');

    platform::copyText(buffer, sizeof buffer, "ab");
    EXPECT_STREQ(buffer, "ab");
}

// Restores the process locale when the test ends, whatever happens.
class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // A nullptr argument only queries the locale. The returned text is copied into saved_
        // because a later setlocale call may overwrite it.
        saved_ = std::setlocale(LC_ALL, nullptr);
        // GTEST_SKIP in SetUp skips the test body, but TearDown still runs and restores saved_.
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "German locale not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(GermanLocale, NumbersUseADecimalPoint) {
    char plain[32];
    std::snprintf(plain, sizeof plain, "%5.3f", 1.5);
    // This assertion proves the locale is really active, so the decimal points expected below come
    // from the helpers and not from an unchanged C library.
    ASSERT_STREQ(plain, "1,500") << "the locale should switch the C library to a decimal comma";

    EXPECT_EQ(format("%5.3f", 1.5), "1.500");
    EXPECT_EQ(format("%g", 0.25), "0.25");

    std::string_view in = "3.25 rest";
    double value = 0;
    ASSERT_TRUE(platform::scanDouble(in, value));
    EXPECT_EQ(value, 3.25);
    EXPECT_EQ(in, " rest");

    float single = 0;
    std::string_view floatIn = "0,5";
    ASSERT_TRUE(platform::scanFloat(floatIn, single));
    // Only '0' is read, and the view stops at the comma.
    EXPECT_EQ(single, 0.0f); // a comma ends the number, as in the C locale
    EXPECT_EQ(floatIn, ",5");

    EXPECT_EQ(platform::atofC("2.75"), 2.75);
}

TEST(TextScan, IntegersLikePercentD) {
    struct Case {
        std::string_view input;
        bool ok;
        int value;
        std::string_view rest;
    };
    // Each case gives the input, the expected success, the value and the unread rest. Out-of-range
    // numbers clamp to the int limits and still succeed. A sign with no digit, whitespace alone or
    // empty input fail, and the view keeps its whole input.
    const Case cases[] = {
        {"  42 rest", true, 42, " rest"},
        {"\r\n\t-7", true, -7, ""},
        {"+3x", true, 3, "x"},
        {"12.5", true, 12, ".5"},
        {"99999999999", true, std::numeric_limits<int>::max(), ""},
        {"-99999999999", true, std::numeric_limits<int>::min(), ""},
        {"x1", false, 0, "x1"},
        {"  -", false, 0, "  -"},
        {"   ", false, 0, "   "},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        std::string_view in = c.input;
        int value = 0;
        EXPECT_EQ(platform::scanInt(in, value), c.ok) << c.input;
        EXPECT_EQ(value, c.value) << c.input;
        EXPECT_EQ(in, c.rest) << c.input;
    }
}

TEST(TextScan, DoublesLikePercentLf) {
    struct Case {
        std::string_view input;
        bool ok;
        double value;
        std::string_view rest;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Overflowing exponents give plus or minus infinity and an underflow gives 0, all counted as
    // success. A leading or trailing dot alone with digits is accepted. "+-1" and a lone "." fail,
    // and in " ." not even the leading blank is consumed. The long Julian date checks full double
    // precision.
    const Case cases[] = {
        {"3.25", true, 3.25, ""},
        {"  -1e3x", true, -1000.0, "x"},
        {".5 7", true, 0.5, " 7"},
        {"+2.", true, 2.0, ""},
        {"2451545.0123456789", true, 2451545.0123456789, ""},
        {"1e999", true, infinity, ""},
        {"-1e999", true, -infinity, ""},
        {"1e-999", true, 0.0, ""},
        {"abc", false, 0, "abc"},
        {"+-1", false, 0, "+-1"},
        {" .", false, 0, " ."},
        {"\n", false, 0, "\n"},
    };
    for (const Case& c : cases) {
        std::string_view in = c.input;
        double value = 0;
        EXPECT_EQ(platform::scanDouble(in, value), c.ok) << c.input;
        EXPECT_EQ(value, c.value) << c.input;
        EXPECT_EQ(in, c.rest) << c.input;
    }

    std::string_view in = " 0.1";
    float single = 0;
    // scanFloat also skips the leading blank, and it must yield exactly the float literal 0.1f.
    ASSERT_TRUE(platform::scanFloat(in, single));
    EXPECT_EQ(single, 0.1f);
}

TEST(TextScan, TokensLikePercentSWithABound) {
    std::string_view in = "  abcdefg next";
    char small[4] = {'#', '#', '#', '#'};
    // Bound 3 stores at most 2 characters plus the terminator, so small[3] keeps its '#'. The rest
    // of the long token, "cdefg", is still consumed, so the next scan starts at the following
    // field.
    ASSERT_TRUE(platform::scanToken(in, small, 3));
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(small[3], '#');
    EXPECT_EQ(in, " next"); // the rest of the long token is skipped

    std::string token;
    ASSERT_TRUE(platform::scanToken(in, token));
    EXPECT_EQ(token, "next");
    // At the end of the input both overloads report failure.
    EXPECT_FALSE(platform::scanToken(in, token));
    EXPECT_FALSE(platform::scanToken(in, small, sizeof small));

    std::string_view untouched = "abc";
    // Bound 0 fails and consumes nothing, since not even the terminator fits.
    EXPECT_FALSE(platform::scanToken(untouched, small, 0));
    EXPECT_EQ(untouched, "abc");
}

TEST(TextScan, ReadsTheFieldsOfALineInTurn) {
    // A tab, several blanks and a trailing CR LF all act as separators between fields.
    std::string_view line = "  12\t2451545.5  V-band \r\n";
    int count = 0;
    double jd = 0;
    std::string name;
    ASSERT_TRUE(platform::scanInt(line, count));
    ASSERT_TRUE(platform::scanDouble(line, jd));
    ASSERT_TRUE(platform::scanToken(line, name));
    EXPECT_EQ(count, 12);
    EXPECT_EQ(jd, 2451545.5);
    EXPECT_EQ(name, "V-band");
    EXPECT_FALSE(platform::scanInt(line, count));
    // The failed int scan after the last field leaves the trailing blank and line end unconsumed.
    EXPECT_EQ(line, " \r\n");
}

TEST(TextScan, AtofAndAtoiTakeTheLeadingNumber) {
    // Both functions ignore text after the leading number and give 0 when no number leads. "7.9"
    // truncates to 7.
    EXPECT_EQ(platform::atofC("  1.5e2abc"), 150.0);
    EXPECT_EQ(platform::atofC("abc"), 0.0);
    EXPECT_EQ(platform::atofC(""), 0.0);
    EXPECT_EQ(platform::atoiC(" -12abc"), -12);
    EXPECT_EQ(platform::atoiC("7.9"), 7);
    EXPECT_EQ(platform::atoiC("x7"), 0);
}

TEST(TextCase, SearchAndCompareIgnoreAsciiCase) {
    // The result is the byte offset of the first match, or npos when there is none. An empty
    // needle matches at 0, even in an empty string.
    EXPECT_EQ(platform::findNoCase("Hello World", "WORLD"), 6u);
    // The 'X' at offset 1 is followed by 'b', so the first match starts at the lowercase 'x' at 3.
    EXPECT_EQ(platform::findNoCase("aXbxc", "XC"), 3u);
    EXPECT_EQ(platform::findNoCase("abc", ""), 0u);
    EXPECT_EQ(platform::findNoCase("", ""), 0u);
    EXPECT_EQ(platform::findNoCase("ab", "abc"), std::string::npos);
    EXPECT_EQ(platform::findNoCase("abc", "abd"), std::string::npos);

    EXPECT_TRUE(platform::equalsNoCase("Settings", "sETTINGS"));
    EXPECT_FALSE(platform::equalsNoCase("Settings", "Setting"));
    EXPECT_FALSE(platform::equalsNoCase("a[", "A{")); // '[' and '{' differ by the case bit but are no letters

    // Only ASCII letters change, and the two-byte UTF-8 sequence passes through untouched.
    EXPECT_EQ(platform::toLower("AbC-\xC3\x84Z"), "abc-\xC3\x84z");
}

TEST(TextTrim, RemovesBlanksTabsAndLineEnds) {
    EXPECT_EQ(platform::trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(platform::trim("ab"), "ab");
    EXPECT_EQ(platform::trim(" \r\n\t"), "");
    EXPECT_EQ(platform::trim(""), "");
}

TEST(TextEncoding, Windows1252DegreeSignAndUmlautsRoundTrip) {
    // Every byte from 0x80 upward in ansi becomes a two- or three-byte sequence in utf8, while the
    // ASCII bytes stay as they are.
    const std::string ansi = "12\xB0 Gr\xFC\xDF\x65 \xC4\xD6\xDC \x80";
    const std::string utf8 = "12\xC2\xB0 Gr\xC3\xBC\xC3\x9F"
                             "e \xC3\x84\xC3\x96\xC3\x9C \xE2\x82\xAC";
    EXPECT_EQ(platform::windows1252ToUtf8(ansi), utf8);
    EXPECT_EQ(platform::utf8ToWindows1252(utf8), ansi);

    EXPECT_FALSE(platform::isValidUtf8(ansi));
    // toUtf8 converts text that is not valid UTF-8 from Windows-1252 and passes valid UTF-8
    // through unchanged.
    EXPECT_EQ(platform::toUtf8(ansi), utf8);
    EXPECT_EQ(platform::toUtf8(utf8), utf8);
}

TEST(TextEncoding, EveryWindows1252ByteMatchesIconv) {
    // iconv_open returns (iconv_t)-1 when the system has no such conversion, so the test skips
    // instead of failing.
    iconv_t converter = iconv_open("UTF-8", "WINDOWS-1252");
    if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv has no Windows-1252";
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        char in[1] = {static_cast<char>(byte)};
        char out[8] = {};
        char* inPtr = in;
        char* outPtr = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            continue; // one of the few bytes that Windows-1252 leaves undefined
        // outLeft counts the unused room, so the converted bytes are the first sizeof out -
        // outLeft.
        const std::string expected(out, sizeof out - outLeft);
        const std::string single(1, static_cast<char>(byte));
        EXPECT_EQ(platform::windows1252ToUtf8(single), expected) << "byte " << byte;
        EXPECT_EQ(platform::utf8ToWindows1252(expected), single) << "byte " << byte;
    }
    iconv_close(converter);
}

TEST(TextEncoding, UnmappableAndInvalidBecomeQuestionMarks) {
    EXPECT_EQ(platform::utf8ToWindows1252("a\xE6\xBC\xA2"
                                          "b"),
              "a?b"); // a CJK character
    EXPECT_EQ(platform::utf8ToWindows1252("a\xF0\x9F\x98\x80"
                                          "b"),
              "a?b"); // beyond the BMP
    EXPECT_EQ(platform::utf8ToWindows1252("a\xB0"
                                          "b"),
              "a?b");                                           // a stray 1252 byte
    EXPECT_EQ(platform::utf8ToWindows1252("a\xE2\x82"), "a??"); // cut-off sequence
}

TEST(TextEncoding, Utf8Validation) {
    struct Case {
        std::string_view text;
        bool valid;
    };
    // The valid cases cover sequences of one to four bytes, up to the highest code point. The
    // invalid ones cover each rule a validator must enforce: no lone continuation byte, no
    // overlong form, no surrogate, nothing above U+10FFFF, no truncation and no non-continuation
    // byte inside a sequence.
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xC2\xB0", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xB0", false},             // lone continuation byte
        {"\xC0\xAF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xE2\x82", false},         // truncated
        {"\xC3\x28", false},         // bad continuation
        {"\xFF", false},
    };
    // PrintToString escapes the bytes, so a failure message shows an invalid sequence readably.
    for (const Case& c : cases)
        EXPECT_EQ(platform::isValidUtf8(c.text), c.valid) << testing::PrintToString(std::string(c.text));
}

TEST(TextLines, ToCrLfConvertsOnlyLoneLineFeeds) {
    // An LF already preceded by CR is kept as it is, so no doubled CR appears. A lone CR is not
    // treated as a line end.
    EXPECT_EQ(platform::toCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(platform::toCrLf("\n\n"), "\r\n\r\n");
    EXPECT_EQ(platform::toCrLf("a\rb"), "a\rb");
    EXPECT_EQ(platform::toCrLf(""), "");
}

TEST(TextLines, SplitLinesAcceptsLfAndCrLf) {
    using Lines = std::vector<std::string_view>;
    // A final line end adds no empty line, but empty lines in between are kept. A CR not followed
    // by LF stays inside its line.
    EXPECT_EQ(platform::splitLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(platform::splitLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(platform::splitLines("\n\r\nx\n"), (Lines{"", "", "x"}));
    EXPECT_EQ(platform::splitLines("a\rb\n"), (Lines{"a\rb"}));
    // Empty input yields no lines at all, not one empty line.
    EXPECT_EQ(platform::splitLines(""), Lines{});
}

} // namespace
