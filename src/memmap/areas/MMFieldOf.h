#pragma once
// A field of an area class named in code, for tables outside the area that fill the field
// themselves (the send tables): the table names the member once and takes the address, kind and
// width from the area's Layout, so nothing repeats what the area declares.
//
// The field is named by a data member pointer of the area class (&CMM_Email::from) or, for a
// member inside a record or an array, by a function that picks it from an area object:
//     MMValue<std::string>& CommunityText(CMM_SNMPAgent& a) { return a.communities[0].text; }
// Indexed areas are looked at as a default-constructed object, i.e. at record 0; the table adds
// the record's offset itself.
//
//     MMFieldOf<&CMM_Email::from>::Written().address   // 0xF130003A
//     MMFieldOf<&CMM_PPP::incomingLogin, 1>::Written()  // the second form Write sends

#include <type_traits>

#include "memmap/areas/CMM_Base.h"

namespace mm_detail {

template <class Select>
struct FieldSelector;

template <class A, class T>
struct FieldSelector<MMValue<T> A::*> {
    using Area = A;
    using Value = T;
    static MMValue<T>& Pick(A& area, MMValue<T> A::*member) { return area.*member; }
};

template <class A, class T>
struct FieldSelector<MMValue<T>& (*)(A&)> {
    using Area = A;
    using Value = T;
    static MMValue<T>& Pick(A& area, MMValue<T>& (*pick)(A&)) { return pick(area); }
};

}  // namespace mm_detail

template <auto Select, int Nth = 0>
struct MMFieldOf {
    using Selector = mm_detail::FieldSelector<decltype(Select)>;
    using Area = typename Selector::Area;
    // The host type of the field's value (std::string, bool, std::int32_t ...).
    using Value = typename Selector::Value;
    static_assert(std::is_base_of_v<CMM_Base, Area>, "a field of an area class");

    // The Nth declaration that the area's Write may send for the member (CMM_Base::WrittenField),
    // looked up once.
    static const MMFieldInfo& Written() {
        static const MMFieldInfo info = [] {
            Area area;
            return area.WrittenField(&Selector::Pick(area, Select).value, Nth);
        }();
        return info;
    }
};
