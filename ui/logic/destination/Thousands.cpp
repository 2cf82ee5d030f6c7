#include "ui/logic/destination/Thousands.h"

namespace vorkal::ui {

std::string GroupThousands(std::string digits) {
    const size_t groups = (digits.size() + 2) / 3;
    for (size_t a = 1; a < groups; ++a) {
        // 1-based position counted on the string as it grows, commas included.
        const size_t position = digits.size() - 4 * a + 2;
        digits.insert(position - 1, ",");
    }
    return digits;
}

} // namespace vorkal::ui
