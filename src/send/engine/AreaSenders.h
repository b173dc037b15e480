#pragma once
// The senders of features held as area objects: the unit's objects of one feature class, each
// writing its own copy of the area (the area class does the device work). One list sender and
// one single-object sender serve every such feature; a feature is one row of the step table
// (SendFeatureSteps.cpp) naming its class and its line formats.

#include "memmap/client/DeviceErrorText.h"
#include "send/engine/SendText.h"
#include "send/engine/TlvSendContext.h"
#include "send/engine/TlvSendSnapshot.h"

// A list feature: its "%d of %d" line (good, total), whether a partly supported area (-13)
// counts as configured, and whether the line needs objects of this unit (else: of any unit).
struct AreaListSender {
    const char* line;
    bool partialCounts = false;
    bool onlyWhenUnitHas = false;
};

// A single-object feature: its success line, its error line (taking the result as an unsigned
// number) and whether a partly supported area (-13) counts as success.
struct AreaSingleSender {
    const char* success;
    const char* error;
    bool partialCounts = false;
};

namespace send_detail {

// Writes a copy of the object's area; the result.
template <class T>
int WriteArea(TlvSendContext& ctx, const T& object) {
    auto area = object.GetArea();
    return ctx.Check(area.Write(&ctx.Client()));
}

inline bool CountsAsConfigured(int result, bool partialCounts) {
    return partialCounts ? DeviceAnswered(result) : result == kMemMapSuccess;
}

}  // namespace send_detail

template <class T, const AreaListSender& Spec>
void SendAreaList(TlvSendContext& ctx) {
    int good = 0, total = 0;
    for (const auto& object : ctx.Unit().Objects<T>()) {
        ++total;
        const int r = send_detail::WriteArea(ctx, *object);
        if (ctx.ShouldStop()) return;
        if (send_detail::CountsAsConfigured(r, Spec.partialCounts)) ++good;
    }
    if (Spec.onlyWhenUnitHas ? total > 0 : ctx.Snapshot().template StoreHas<T>()) ctx.CountLine(Spec.line, good, total);
}

template <class T, const AreaSingleSender& Spec>
void SendAreaSingle(TlvSendContext& ctx) {
    const auto& objects = ctx.Unit().Objects<T>();
    if (objects.empty()) return;
    const int r = send_detail::WriteArea(ctx, *objects.front());
    if (ctx.ShouldStop()) return;
    if (send_detail::CountsAsConfigured(r, Spec.partialCounts))
        ctx.Note(Spec.success);
    else
        ctx.Failure(SendText(Spec.error, static_cast<unsigned>(r)));
}
