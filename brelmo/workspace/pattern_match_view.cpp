// Finding the selected stars again by the figure they form: the triangle and quadrangle votes of the menu,
// the triangulation and the wide search of the capture.

#include "brelmo/app/command_ids.h"
#include "brelmo/workspace/brelmo_view.h"

namespace brelmo {

int CBrelmoView::MATCH_selTriangle() { return -1; }
int CBrelmoView::MATCH_selQuad() { return -1; }
int CBrelmoView::MATCH_selTriangle2(int) { return -1; }
int CBrelmoView::Triangulation() { return 0; }
int CBrelmoView::wideSearch(int, int) { return 0; }

} // namespace brelmo
