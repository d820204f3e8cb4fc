/*
 * Accepts points strictly inside the unturned picture rectangle first, then falls back on the
 * inherited test.
 */
#include "SceneObjects/ISpyLenta.h"

bool ISpyLenta::HitTest(const IPoint& p)
{
    const IPoint q = p - position;
    if (q.x > 0 && q.y > 0 && q.x < ISpyItem::pictureWidth() && q.y < ISpyItem::pictureHeight())
        return true;
    return ISpyPurchaseSetkaWithMoving::HitTest(p);
}
