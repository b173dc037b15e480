#pragma once
// Row pieces the indexed event pages share: addresses within the record of the number on show,
// and the codecs of their enable flags, floats and configuration-only placeholders.

#include <cstdint>
#include <functional>

#include "inspect/engine/pages/FeatureRows.h"

namespace eventrows {

// table + stride x number + offset.
inline std::function<std::uint32_t(const feature::PageState&)> InRecord(std::uint32_t table, std::uint32_t stride,
                                                                        std::uint32_t offset) {
    return [=](const feature::PageState& s) { return table + stride * static_cast<std::uint32_t>(s.index) + offset; };
}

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
