#pragma once

#include <QRect>
#include <QSize>

namespace masterdata {

// Where the picture panel goes in its pane: the picture keeps its shape,
// fills the pane's width or height less a margin of 12 pixels and is
// centred in the other direction. Without a picture (an empty size) the
// panel fills the pane less the margin.
QRect FitPicture(const QSize &pane, const QSize &picture);

} // namespace masterdata
