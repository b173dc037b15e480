#pragma once
// Row pieces the indexed event pages share: the codecs of their enable flags, floats and
// configuration-only placeholders. (Their addresses come from the layout of the area of the
// number on show, as every row's.)

#include "inspect/engine/pages/FeatureRows.h"

namespace eventrows {

// "Enabled" when non-zero; the editor lists "Disabled" first.
inline feature::Codec<bool> EnabledFlag() {
    auto flag = feature::Flag("Enabled", "Disabled");
    flag.choices = {"Disabled", "Enabled"};
    return flag;
}

// "%f", and "NaN" for a value that is none; typed values as Float (finite, C locale).
feature::Codec<float> FloatOrNaN();

// A value a configuration dialog cannot know (it comes from the device): "N/A".
template <class T>
feature::Codec<T> NotApplicable() {
    feature::Codec<T> c;
    c.kind = feature::EditKind::None;
    c.format = [](const T&) { return std::string("N/A"); };
    c.parse = [](const std::string&, T&, std::string&) { return true; };
    return c;
}

// A read-only flag of the device: "Yes" or "No".
inline feature::Codec<bool> YesNo() {
    auto flag = feature::Flag("Yes", "No");
    flag.kind = feature::EditKind::None;
    return flag;
}

}  // namespace eventrows
