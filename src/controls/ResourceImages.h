#pragma once
// The program's own images, drawn in code and looked up by the resource numbers the windows are
// specified with: 128 the program icon, 132 the strip of 18 x 18 module and point images of the
// point tree (background cyan), 146 the strip of 16 x 16 link images (background in the mask
// colour 0x800080).

#include <QColor>
#include <QIcon>
#include <QImage>

namespace resource_images {

constexpr int kProgramIcon = 128;
constexpr int kPointTreeImages = 132;
constexpr int kPointTreeImageSize = 18;
constexpr int kLinkImages = 146;
// The background colour of image strips, which is drawn transparent.
inline QColor MaskColour() { return QColor(0x80, 0x00, 0x80); }

}  // namespace resource_images

// The image of that resource number; a null image for an unknown number.
QImage LoadResourceImage(int resourceId);
// Image index of a strip cut into square images of the size, the background colour drawn
// transparent; a null icon outside the strip.
QIcon StripIcon(int resourceId, int index, int size, const QColor& background);
// The program icon, for window icons.
QIcon ProgramIcon();
