// The master picture of a series, the shift of the current picture against it, Peer Flip, the near-star
// look-ups and the analysis file of the star lists.

#include "brelmo/app/command_ids.h"
#include "brelmo/workspace/brelmo_view.h"

namespace brelmo {

int CBrelmoView::SetMasterPicture() { return -1; }

float CBrelmoView::PicMatch() { return -1; }

void CBrelmoView::MirrorMasterList() {}

void CBrelmoView::OnPeerFlip() {}

void CBrelmoView::OnSaveStarlist() {}

int CBrelmoView::FindStarAt(int, int, int) const { return kNoFoundStar; }

int CBrelmoView::FindMasterStarAt(int, int, int) const { return kNoMasterStar; }

float CBrelmoView::StarDistance(int, int) const { return 0; }
float CBrelmoView::MasterDistance(int, int) const { return 0; }
float CBrelmoView::SelStarDistance(int, int) const { return 0; }

} // namespace brelmo
