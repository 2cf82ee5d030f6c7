// The screens at any pixel density. Every size and position of the screens is written for 96
// dots an inch (100%); at a denser display each is scaled by dpi / 96, and the pictures come
// drawn at a few scales, of which the one nearest above the display's is shown.
#pragma once

#include "ui/logic/screen/HotSpots.h"

namespace vorkal::ui {

// The density the screens' geometry is written for.
inline constexpr int kDesignDpi = 96;

// The scales, in percent, at which every picture is drawn and embedded.
inline constexpr int kPictureScales[] = {100, 125, 150, 200};

// A length at dpi, rounded to the nearest pixel (halves up).
int ScaleLength(int length, int dpi);

// A rectangle at dpi. Its edges are scaled, not its size, so rectangles that meet at 100% still
// meet and one that holds another still holds it.
Rect ScaleRect(const Rect& rect, int dpi);

// The picture scale for a display at dpi: the smallest that is not below the display's scale,
// so pictures are only ever reduced; the largest for displays beyond it.
int PictureScaleFor(int dpi);

// The resource of a picture at a scale, from its resource at 100%: each scale above 100% has
// its own block of identifiers.
int PictureResourceAt(int resourceAt100, int percent);

// The picture's size at 100% from its size at the scale it was drawn at.
int DesignLength(int lengthAtScale, int percent);

} // namespace vorkal::ui
