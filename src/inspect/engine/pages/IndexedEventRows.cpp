/*
 * Gives indexed event rows a float codec that shows a value that is none as "NaN".
 */
#include "inspect/engine/pages/IndexedEventRows.h"

#include <cmath>

namespace eventrows {

feature::Codec<float> FloatOrNaN() {
    feature::Codec<float> c = feature::Float(6);
    // Only the shown text changes; parsing stays Float's.
    c.format = [format = c.format](const float& v) { return std::isnan(v) ? std::string("NaN") : format(v); };
    return c;
}

}  // namespace eventrows
