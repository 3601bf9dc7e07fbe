/*
 * Works out by proportion alone where a picture panel sits inside its pane.
 */
#include "masterdata/PictureFit.h"

#include <cmath>

namespace masterdata {

QRect FitPicture(const QSize &pane, const QSize &picture)
{
    // An empty size leaves here, so the division by the picture's width below never meets zero.
    if (picture.isEmpty())
        return {5, 5, pane.width() - 12, pane.height() - 12};
    // A pane of width 0 counts as 100 wide, since the width is a divisor below.
    const int paneWidth = pane.width() == 0 ? 100 : pane.width();
    const double ratio = double(picture.height()) / picture.width();
    if (double(pane.height()) / paneWidth >= ratio) {
        const int width = paneWidth - 12;
        const int height = int(std::lround(ratio * width));
        return {5, (pane.height() - height) / 2, width, height};
    }
    // The pane is flatter than the picture, so height decides: pane 200x100 with a square picture
    // gives 88x88 at x 56, y 5.
    const int height = pane.height() - 12;
    const int width = int(std::lround(height / ratio));
    return {(paneWidth - width) / 2, 5, width, height};
}

} // namespace masterdata
