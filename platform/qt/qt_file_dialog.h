#pragma once

// File dialogs: the framework's requests shown with QFileDialog.

#include <QString>
#include <string>
#include <vector>

#include "platform/host.h"

class QWidget;

namespace platform {

// "Text (*.txt)|*.txt|All Files (*.*)|*.*||" becomes "Text (*.txt);;All Files (*)". The patterns after each
// '|' decide what a filter shows; "*.*" becomes "*", because on Linux a name need not have a dot.
QString qtFileFilter(const std::string& filter);

// A default extension as a dialog adds it: without blanks and leading dots; "" for none or a pattern ("*.txt").
std::string bareExtension(const std::string& extension);

// The path with ".extension" appended when its file name has no extension; extension may start with a dot.
std::string withDefaultExtension(const std::string& path, const std::string& extension);

// An initial name with wildcards ("*.csv") as a framework filter ("*.csv|*.csv||"): the dialog then lists the
// files it matches, as the Windows dialog did, instead of showing the pattern as a file name. "" for a plain name.
std::string initialNameFilter(const std::string& initialName);

// Shows the dialog; the chosen paths, none when cancelled. An empty initial folder means currentFolder.
std::vector<std::string> runFileDialog(const FileDialogRequest& request, const std::string& currentFolder,
                                       QWidget* parent);

} // namespace platform
