/*
 * Converts between 96-dpi lengths, display pixels and picture scales in integer arithmetic.
 * ScaleLength and DesignLength both widen to long long before multiplying and round through
 * RoundedDivision.
 */
#include "ui/logic/screen/DpiScale.h"

#include "assets/resource.h"

namespace vorkal::ui {

namespace {

// Rounds numerator / denominator to the nearest integer, halves away from zero, for
// denominators above zero.
int RoundedDivision(long long numerator, long long denominator) {
    const long long half = denominator / 2;
    // Division truncates toward zero, so half is added to the magnitude and the sign put back: 475
    // at 120 dpi is 57000 / 96 = 593.75, and (57000 + 48) / 96 gives 594.
    return static_cast<int>(numerator >= 0 ? (numerator + half) / denominator
                                           : -((-numerator + half) / denominator));
}

} // namespace

int ScaleLength(int length, int dpi) {
    return RoundedDivision(static_cast<long long>(length) * dpi, kDesignDpi);
}

Rect ScaleRect(const Rect& rect, int dpi) {
    const int left = ScaleLength(rect.left, dpi);
    const int top = ScaleLength(rect.top, dpi);
    // At 120 dpi, left 1 and width 1 have edges 1 and 2, which become 1 and 3: width 2, where
    // scaling the width alone would give 1.
    return {left, top, ScaleLength(rect.Right(), dpi) - left,
            ScaleLength(rect.Bottom(), dpi) - top};
}

int PictureScaleFor(int dpi) {
    // Relies on kPictureScales ascending: 120 dpi stops at 125, 168 dpi at 200, and 240 dpi runs
    // through to the last.
    for (int percent : kPictureScales) {
        // percent / 100 >= dpi / 96, in integers.
        if (percent * kDesignDpi >= dpi * 100) {
            return percent;
        }
    }
    return kPictureScales[sizeof kPictureScales / sizeof kPictureScales[0] - 1];
}

int PictureResourceAt(int resourceAt100, int percent) {
    // percent must be one of kPictureScales; its place there is the block number, so 150 gives
    // block 2.
    int block = 0;
    for (int scale : kPictureScales) {
        if (scale == percent) {
            break;
        }
        ++block;
    }
    return resourceAt100 + block * IDR_SCALE_BLOCK;
}

int DesignLength(int lengthAtScale, int percent) {
    return RoundedDivision(static_cast<long long>(lengthAtScale) * 100, percent);
}

} // namespace vorkal::ui
