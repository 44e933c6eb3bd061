/*
 * Turns the framework's file-dialog requests into a QFileDialog, and its answers back into paths.
 * qtFileFilter splits a '|'-separated filter into description and pattern pairs and rebuilds each
 * one as a Qt name filter, with patterns normalised by qtPatterns. runFileDialog sets the folder,
 * then either the initial name or a wildcard filter, then the file mode and, for saving, the
 * default suffix. It then runs the dialog modally and completes each saved path with the default
 * extension.
 */
#include "platform/qt/qt_file_dialog.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/files.h"
#include "platform/text.h"

namespace platform {

namespace {

// The description without a trailing "(*.txt)" group; the group is rebuilt from the patterns.
std::string descriptionWithoutPatterns(std::string description) {
    description = trim(description);
    // Only a trailing parenthesised group that contains a '*' counts as patterns: "Text (*.txt)"
    // becomes "Text", while "Notes (draft)" stays whole.
    if (!description.empty() && description.back() == ')') {
        std::size_t open = description.rfind('(');
        if (open != std::string::npos && description.find('*', open) != std::string::npos)
            description = trim(std::string_view(description).substr(0, open));
    }
    return description;
}

QString qtPatterns(const std::string& patterns) {
    QStringList result;
    // For example, "*.txt; *.*;*.txt" becomes "*.txt *": pieces are trimmed, "*.*" is mapped to
    // "*", and duplicates and empty pieces are dropped.
    for (const QString& piece : QString::fromStdString(patterns).split(';', Qt::SkipEmptyParts)) {
        QString pattern = piece.trimmed();
        if (pattern == "*.*") pattern = "*";
        if (!pattern.isEmpty() && !result.contains(pattern)) result << pattern;
    }
    return result.join(' ');
}

} // namespace

QString qtFileFilter(const std::string& filter) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Uses <= so that a trailing empty field is kept: "A|*.a||" splits into "A", "*.a", "", "",
    // and the empty third field then ends the pairs.
    while (start <= filter.size()) {
        std::size_t bar = filter.find('|', start);
        if (bar == std::string::npos) bar = filter.size();
        fields.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    QStringList filters;
    // Pairs of description and patterns; an empty description ends the list ("||").
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (trim(fields[i]).empty()) break;
        const QString patterns = qtPatterns(fields[i + 1]);
        // A pair whose patterns are all empty is skipped without ending the list.
        if (patterns.isEmpty()) continue;
        const std::string description = descriptionWithoutPatterns(fields[i]);
        // A description that is only a pattern group, such as "(*.txt)", becomes empty and gives
        // "(*.txt)" without a leading blank.
        filters << QString::fromStdString(description) + (description.empty() ? "(" : " (") + patterns + ")";
    }
    return filters.join(";;");
}

std::string bareExtension(const std::string& extension) {
    std::string bare = trim(extension);
    while (!bare.empty() && bare.front() == '.') bare.erase(0, 1);
    // For example, " .txt" becomes "txt", while "*.txt" or "a b" give "" because wildcards,
    // slashes and inner blanks make no extension.
    if (bare.find_first_of("*?/\\ ") != std::string::npos) return {};
    return bare;
}

std::string withDefaultExtension(const std::string& path, const std::string& extension) {
    const std::string bare = bareExtension(extension);
    const std::string name = fileNameOf(path);
    // Tests fileNameOf(path) rather than the whole path; a name that already has any dot, even a
    // leading one, is returned unchanged, as is an empty name or extension.
    if (bare.empty() || name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + bare;
}

std::string initialNameFilter(const std::string& initialName) {
    // For example, "*.csv" gives "*.csv|*.csv||", which qtFileFilter turns into "*.csv (*.csv)".
    if (initialName.find_first_of("*?") == std::string::npos) return {};
    return initialName + "|" + initialName + "||";
}

std::vector<std::string> runFileDialog(const FileDialogRequest& request, const std::string& currentFolder,
                                       QWidget* parent) {
    QFileDialog dialog(parent, QString::fromStdString(request.title));
    const std::string folder = toSlashes(request.initialFolder.empty() ? currentFolder : request.initialFolder);
    dialog.setDirectory(QString::fromStdString(folder));
    const std::string nameFilter = initialNameFilter(request.initialName);
    // A wildcard initial name is never selected as a file; it becomes the filter instead, but only
    // when the request brings no filter of its own.
    if (!request.initialName.empty() && nameFilter.empty())
        dialog.selectFile(QString::fromStdString(resolveAgainst(folder, toSlashes(request.initialName))));
    const QString filters = qtFileFilter(request.filter.empty() ? nameFilter : request.filter);
    if (!filters.isEmpty()) dialog.setNameFilter(filters);

    switch (request.kind) {
        case FileDialogRequest::Kind::Open:
            // With mustExist unset, an Open dialog also accepts a name that does not exist yet.
            dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
            break;
        case FileDialogRequest::Kind::OpenMultiple: dialog.setFileMode(QFileDialog::ExistingFiles); break;
        case FileDialogRequest::Kind::Save:
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            if (const std::string suffix = bareExtension(request.defaultExtension); !suffix.empty()) {
                // The dialog completes a name typed without an extension itself, so that its question before
                // replacing a file sees the completed name. Qt's own dialog does that; a desktop's native one
                // would ask about the name as typed and then write over the completed one.
                dialog.setDefaultSuffix(QString::fromStdString(suffix));
                dialog.setOption(QFileDialog::DontUseNativeDialog);
            }
            break;
    }
    // Anything other than acceptance, such as Escape or the close button, yields an empty list.
    if (dialog.exec() != QDialog::Accepted) return {};

    std::vector<std::string> chosen;
    for (const QString& file : dialog.selectedFiles()) {
        std::string path = file.toStdString();
        // When Qt has already added the suffix, the name has a dot and stays as it is; only a name
        // still without one is completed here.
        if (request.kind == FileDialogRequest::Kind::Save) path = withDefaultExtension(path, request.defaultExtension);
        chosen.push_back(std::move(path));
    }
    return chosen;
}

} // namespace platform
