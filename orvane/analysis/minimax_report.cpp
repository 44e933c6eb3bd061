/*
 * Builds the pieces of the MiniMax report from values gathered elsewhere. FormatRecord cleans each
 * text with FieldText and joins it into one comma-separated line, and ComposeReport adds the
 * header lines. The two name builders reuse SplitStarName's parts and print the time less 2400000
 * with three decimals.
 */
#include "orvane/analysis/minimax_report.h"

#include "platform/text.h"

namespace orvane {

namespace minimax {

namespace {

// The result is a reference, so the fallback must outlive the call; a function-local static holds
// it rather than a temporary.
const std::string& OrNotAvailable(const std::string& time) {
    static const std::string na = kNotAvailable;
    return time.empty() ? na : time;
}

} // namespace

StarName SplitStarName(std::string_view name) {
    StarName star;
    star.constellation = std::string(name.substr(0, 3));
    // substr(0, 3) clamps for short names, while the size guard keeps substr(4) off names shorter
    // than five characters, whose designation stays empty.
    if (name.size() > 4) star.designation = std::string(name.substr(4));
    return star;
}

std::string FieldText(std::string_view text) {
    std::string field(text);
    for (char& c : field) {
        if (c == ',') c = ';';
        if (c == '\r' || c == '\n') c = ' ';
    }
    return field;
}

// Example: 2459000.123456 gives "59000.12346"; 10 is only a minimum width, so longer values are
// not cut.
std::string TimeText(double time) { return platform::format("%10.5f", time - 2400000); }

std::string FormatRecord(const Record& r) {
    // Each free text is cleaned before joining, so a comma inside one cannot split the last field.
    const std::string text = FieldText(r.telescope) + " " + FieldText(r.focalLength) + " " + FieldText(r.comment);
    return platform::format("%s,%s,%c,%s,%s,%6.5f,na,%s,%5.3f,CCD,%s,%s,%i,%s,na,%s",
                            FieldText(r.constellation).c_str(), FieldText(r.designation).c_str(), r.maximum ? 'X' : 'N',
                            FieldText(OrNotAvailable(r.jdText)).c_str(), FieldText(OrNotAvailable(r.hjdText)).c_str(),
                            r.error, FieldText(OrNotAvailable(r.secondary)).c_str(), r.magnitude,
                            FieldText(r.camera).c_str(), FieldText(r.filter).c_str(), r.pointsRead,
                            FieldText(r.observer).c_str(), text.c_str());
}

std::string ComposeReport(const std::vector<Record>& records) {
    // CR LF goes before each record, so an empty list yields only the two header lines.
    std::string report = "#TYPE= BAVMiniMax\r\n#DELIM=,";
    for (const Record& record : records) report += "\r\n" + FormatRecord(record);
    return report;
}

std::string ReportFileName(const StarName& star, double t, const std::string& filterTag, const std::string& observer,
                           const std::string& typeLetters, const std::string& sourceTag) {
    return platform::format("%s_%s_%5.3f_%s_%s_%s_%s_MiniMax.txt", star.constellation.c_str(), star.designation.c_str(),
                            t - 2400000, filterTag.c_str(), observer.c_str(), typeLetters.c_str(), sourceTag.c_str());
}

std::string PictureName(const std::string& folder, const StarName& star, double t, const std::string& filterTag,
                        const std::string& observer, const std::string& extension) {
    // Without a filter tag the underscore before the observer is dropped as well.
    if (filterTag.empty())
        return platform::format("%s%s_%s_%5.3f_%s%s", folder.c_str(), star.constellation.c_str(),
                                star.designation.c_str(), t - 2400000, observer.c_str(), extension.c_str());
    return platform::format("%s%s_%s_%5.3f_%s_%s%s", folder.c_str(), star.constellation.c_str(),
                            star.designation.c_str(), t - 2400000, filterTag.c_str(), observer.c_str(),
                            extension.c_str());
}

} // namespace minimax

} // namespace orvane
