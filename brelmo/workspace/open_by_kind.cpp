// Öffnen and the recent files of the picture window: the file is read by the open command of its kind.

#include "brelmo/picture/picture_kind.h"
#include "brelmo/workspace/brelmo_view.h"

namespace brelmo {

bool CBrelmoView::onOpenDocument(const std::string& path) {
    switch (PictureFileKindOf(path)) {
        case PictureFileKind::Fit: return OpenFitFile(path);
        case PictureFileKind::Bmp: return OpenBmpFile(path);
        case PictureFileKind::Jpg: return OpenJpgFile(path);
        case PictureFileKind::Pgm: return OpenPgmFile(path);
        case PictureFileKind::Raw: return OpenRawFile(path);
    }
    return false;
}

} // namespace brelmo
