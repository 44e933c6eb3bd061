/*
 * Tests the GCVS and VSX catalogue look-ups: sexagesimal parsing, GCVS coordinate fields, the
 * match window around a target, look-up by name, and VSX query and hit parsing. Catalogue lines
 * are built by placing texts at fixed columns with ColumnLine. CoordinateLine and NameLine lay out
 * the fields that each GCVS look-up reads. Each test catalogue starts with kHeader and then has
 * one or more data lines, each ending in a newline.
 */
#include "orvane/files/catalogue_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

using namespace orvane;

namespace {

// A fixed-column line with texts put at their positions.
class ColumnLine {
public:
    ColumnLine& at(std::size_t position, const std::string& text) {
        // The line grows with spaces only when the text runs past its end, so fields can be placed
        // in any order. For example, at(8, "V1143") on an empty line gives eight spaces and then
        // V1143, 13 characters in all.
        if (line_.size() < position + text.size()) line_.resize(position + text.size(), ' ');
        // Exactly text.size() characters are overwritten, so a later call at an overlapping
        // position replaces part of an earlier field.
        line_.replace(position, text.size(), text);
        return *this;
    }
    const std::string& str() const { return line_; }

private:
    std::string line_;
};

// A GCVS line as the look-up by coordinates reads it: "hhmmss" and "±ddmmss".
std::string CoordinateLine(const std::string& desig, const std::string& con, const std::string& ra,
                           const std::string& de, const std::string& epoch = "2452500.12",
                           const std::string& period = "1.2345") {
    // The RA gets ".0" appended, so "193443" fills columns 20 to 27 as "193443.0". That is the
    // raText checked in SeveralMatchesAndTheResultLine.
    return ColumnLine()
        .at(0, "0100001")
        .at(8, desig)
        .at(14, con)
        .at(20, ra + ".0")
        .at(28, de)
        .at(37, "EA")
        .at(49, "9.5")
        .at(74, epoch)
        .at(94, period)
        .str();
}

// A GCVS line as the look-up by name reads it.
std::string NameLine(int number, const std::string& desig, const std::string& con, const std::string& period) {
    // The number is written as plain decimal digits from column 0, so 100001 fills six columns.
    return ColumnLine()
        .at(0, std::to_string(number))
        .at(8, desig)
        .at(14, con)
        .at(41, "EA/DM")
        .at(53, "5.87")
        .at(63, "6.20")
        .at(91, "42852.9301")
        .at(111, period)
        .str();
}

// Every catalogue below starts with this line, ahead of its data lines.
const std::string kHeader = "GCVS export\n";

} // namespace

TEST(CatalogueCoordinates, SexagesimalTextsKeepTheirSign) {
    // The sign applies to the whole value: -05:30:00 is -(5 + 0.5) = -5.5, not -5 + 0.5.
    EXPECT_DOUBLE_EQ(*ParseSexagesimal("-05:30:00"), -5.5);
    // The minus is kept even when the degree field is zero: -00:30:00 gives -0.5.
    EXPECT_DOUBLE_EQ(*ParseSexagesimal("-00:30:00"), -0.5);
    EXPECT_DOUBLE_EQ(*ParseSexagesimal("+38:34:37"), 38 + 34 / 60.0 + 37 / 3600.0);
    EXPECT_DOUBLE_EQ(*ParseSexagesimal("08:13:49.8"), 8 + 13 / 60.0 + 49.8 / 3600.0);
    // Rejected inputs are empty text, non-digits, two fields, minutes of 61, negative seconds,
    // four fields, and spaces used as separators.
    for (const char* bad : {"", "abc", "12:30", "12:61:00", "12:30:-5", "1:2:3:4", "12 30 00"})
        EXPECT_FALSE(ParseSexagesimal(bad)) << bad;

    // GCVS's "hhmmss.s ±ddmmss" is sexagesimal too, north, south and just south of the equator.
    struct Case {
        const char* field;
        double ra;
        double de;
    };
    // The second field has a space before the declination. The third sits just south of the
    // equator and must give -0.5, not +0.5.
    const Case cases[] = {
        {"193442.5+383437", 19 + 34 / 60.0 + 42.5 / 3600, 38 + 34 / 60.0 + 37 / 3600.0},
        {"052938.7 -053000", 5 + 29 / 60.0 + 38.7 / 3600, -5.5},
        {"000000.0-003000", 0, -0.5},
    };
    for (const Case& c : cases) {
        const std::optional<SkyPosition> at = GcvsFieldPosition(c.field);
        ASSERT_TRUE(at) << c.field;
        EXPECT_NEAR(at->raHours, c.ra, 1e-9) << c.field;
        EXPECT_NEAR(at->deDegrees, c.de, 1e-9) << c.field;
    }
}

TEST(CatalogueCoordinates, TheWindowAroundTheTarget) {
    struct Case {
        const char* ra;
        const char* de;
        const char* lineRa;
        const char* lineDe;
        double tolerance;
        bool match;
    };
    // RA wraps at 24 h, so 23:59:50 and 00:00:20 fall inside each other's window. Declinations of
    // opposite sign never match, even ones just north and south of 0. A 10" declination offset
    // fails at tolerance 0.002 and passes at 0.006.
    const Case cases[] = {
        {"23:59:50", "+10:00:00", "000020", "+100000", 0.002, true}, // across 0 h
        {"00:00:20", "+10:00:00", "235950", "+100000", 0.002, true},
        {"05:00:00", "-05:30:00", "050000", "-053000", 0.002, true},
        {"05:00:00", "-05:30:00", "050000", "-043000", 0.002, false},
        {"05:00:00", "-00:30:00", "050000", "+003000", 0.002, false},
        {"05:00:00", "-00:30:00", "050000", "-003000", 0.002, true},
        {"10:00:00", "+20:00:00", "100112", "+200000", 0.002, true}, // 0.02 h off
        {"10:00:00", "+20:00:00", "100200", "+200000", 0.002, false},
        {"10:00:00", "+20:00:00", "100000", "+200010", 0.002, false}, // 10" off
        {"10:00:00", "+20:00:00", "100000", "+200010", 0.006, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ra) + " " + c.de + " / " + c.lineRa + " " + c.lineDe);
        const std::string catalogue = kHeader + CoordinateLine("V1143", "CYG", c.lineRa, c.lineDe) + "\n";
        const SkyPosition target{*ParseSexagesimal(c.ra), *ParseSexagesimal(c.de)};
        const GcvsCoordinateMatch match = FindGcvsByCoordinates(catalogue, target, c.tolerance);
        // A miss gives count 0 and starName "no GCVS".
        EXPECT_EQ(match.count, c.match ? 1 : 0);
        EXPECT_EQ(match.starName, c.match ? "V1143 CYG" : "no GCVS");
    }
}

TEST(CatalogueCoordinates, SeveralMatchesAndTheResultLine) {
    // The two stars differ by 1 s in RA. V1144 has an empty epoch and period, and the final short
    // line must not count as a match.
    const std::string catalogue = kHeader +
                                  CoordinateLine("V1143", "CYG", "193442", "+383437", "2452500.12", "7.6407") + "\n" +
                                  CoordinateLine("V1144", "CYG", "193443", "+383437", "", "") + "\n" + "short line\n";
    const GcvsCoordinateMatch match =
        FindGcvsByCoordinates(catalogue, {*ParseSexagesimal("19:34:42"), *ParseSexagesimal("+38:34:37")}, 0.002);
    EXPECT_EQ(match.count, 2);
    EXPECT_EQ(match.starName, "V1143 CYG oder V1144 CYG found=1 ++");
    // The type, maximum magnitude, designation and raText all come from V1144, the last matching
    // line. Its empty epoch and period show as "?".
    EXPECT_EQ(match.gcvsLine, "EA max=9.5mag  E=?  P=?");
    EXPECT_EQ(match.designation, "V1144");
    EXPECT_EQ(match.raText, "193443.0");
}

TEST(CatalogueByName, WholeWordsAndTheLastMatchWins) {
    const std::string catalogue = kHeader + NameLine(100001, "V1143", "CYG", "7.6407") + "\n" +
                                  NameLine(100002, "V1", "CYG", "") + "\n" + NameLine(100003, "V1143", "AQL", "1.5") +
                                  "\n" + "0100004 V1143 CYG\n";
    const GcvsNameMatch v1143 = FindGcvsByName(catalogue, "CYG", "V1143");
    EXPECT_TRUE(v1143.found);
    EXPECT_EQ(v1143.number, 100004); // the last matching line wins, a short one too
    EXPECT_FALSE(v1143.period);      // and it gives no period

    // The query is in lower case but still matches the upper-case line, and the full line gives
    // period, epoch, type and magnitude.
    const GcvsNameMatch first = FindGcvsByName(kHeader + NameLine(100001, "V1143", "CYG", "7.6407"), "cyg", "v1143");
    ASSERT_TRUE(first.period);
    EXPECT_DOUBLE_EQ(*first.period, 7.6407);
    EXPECT_DOUBLE_EQ(first.epoch, 42852.9301);
    EXPECT_EQ(first.type, "EA/DM");
    EXPECT_DOUBLE_EQ(first.magnitude1, 5.87);

    const GcvsNameMatch v1 = FindGcvsByName(catalogue, "CYG", "V1");
    EXPECT_TRUE(v1.found);
    EXPECT_EQ(v1.number, 100002);
    EXPECT_FALSE(FindGcvsByName(catalogue, "CYG", "V11").found);
    EXPECT_FALSE(FindGcvsByName(catalogue, "CYG", "").found);
}

TEST(CatalogueVsx, QueryAndHitPositions) {
    const VsxQuery cyg = VsxQueryOf("CYG V1143");
    EXPECT_EQ(cyg.constellation, "CYG");
    // V1143 gains a trailing space. The six-character V12345 keeps none and gets constellation
    // "XXX". A text with no designation is not valid.
    EXPECT_EQ(cyg.designation, "V1143 ");
    const VsxQuery longer = VsxQueryOf("SGR V12345");
    EXPECT_EQ(longer.constellation, "XXX");
    EXPECT_EQ(longer.designation, "V12345");
    EXPECT_FALSE(VsxQueryOf("CYG").valid);

    const std::string hit = ColumnLine().at(0, "00012345").at(8, "V1143 Cyg").str();
    // A name at column 8 in mixed case is a hit. The same designation with CYG at column 45 is
    // not, an invalid query never hits, and the longer query finds its designation at column 20.
    EXPECT_TRUE(IsVsxHit(hit, cyg));
    EXPECT_FALSE(IsVsxHit(ColumnLine().at(0, "00012345").at(8, "V1143").at(45, "CYG").str(), cyg));
    EXPECT_FALSE(IsVsxHit(hit, VsxQueryOf("CYG")));
    EXPECT_TRUE(IsVsxHit(ColumnLine().at(0, "ASAS J1").at(20, "V12345").str(), longer));

    const std::string full = ColumnLine()
                                 .at(0, "V1143 Cyg")
                                 .at(41, "293.67708 +38.57694")
                                 .at(62, "EA/DM")
                                 .at(95, "5.87")
                                 .at(138, "2442852.9301")
                                 .at(158, "7.6407")
                                 .str();
    const VsxEntry e = VsxEntryOf(full);
    EXPECT_EQ(e.name, "V1143 Cyg");
    EXPECT_EQ(e.type, "EA/DM");
    EXPECT_DOUBLE_EQ(e.ra, 293.67708);
    EXPECT_DOUBLE_EQ(e.de, 38.57694);
    EXPECT_DOUBLE_EQ(e.period, 7.6407);
    EXPECT_DOUBLE_EQ(e.epoch, 2442852.9301);
    // Cut to 70 characters, the line loses the magnitude at column 95 and the period at column
    // 158, and both read as 0.
    const VsxEntry cut = VsxEntryOf(full.substr(0, 70));
    EXPECT_EQ(cut.period, 0);
    EXPECT_EQ(cut.magnitude, 0);
}
