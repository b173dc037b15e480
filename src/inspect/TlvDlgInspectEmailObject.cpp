/*
 * Builds the e-mail pane as a feature page. A fixed row table ties each SMTP and message field of
 * the device's e-mail area to its memory address and display format. An inspect-object work for
 * the unit reads and writes that area. The constructor sets the table, the work and the flow
 * settings together before the page is used.
 */
#include "inspect/TlvDlgInspectEmailObject.h"

#include "inspect/engine/TlvInspectAreaObject.h"

const DialogDefinition TlvDlgInspectEmailObject::kSpec{7001, 7002, "Configure E-mail", nullptr,
                                                       {"EMail Settings List"}, 0, true};

namespace {

using E = CMM_Email;

// The configuration dialog keeps a byte of the 50-byte texts for the terminating zero.
constexpr int kTextWidth = E::kTextBytes - 1;

// Every row is always shown. The three message texts are edited in kTextWidth characters, so a
// 50-byte text holds at most 49.
feature::FeatureRowTable EmailRows() {
    using namespace feature;
    FeatureRowTable rows;
    rows.Heading("SMTP")
        .Value<E>("    Server IP Address", E::kServerAddress, &E::server, Ipv4OrHostName(), Always())
        .Value<E>("    Port Number", E::kPortAddress, &E::port, Decimal(), Always())
        .Heading("E-MAIL")
        .Value<E>("    FROM: E-mail Address", E::kFromAddress, &E::from, Text(kTextWidth), Always())
        .Value<E>("    TO: E-mail Address", E::kToAddress, &E::to, Text(kTextWidth), Always())
        .Value<E>("    RE: E-mail Subject", E::kSubjectAddress, &E::subject, Text(kTextWidth), Always())
        .Value<E>("    Timeout (milliseconds)", E::kTimeoutAddress, &E::timeout, Decimal(), Always());
    return rows;
}

}  // namespace

TlvDlgInspectEmailObject::TlvDlgInspectEmailObject(CTalvaneMorvApp& app, QWidget* parent, TlvInspectHost* host,
                                                   int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}) {
    SetTable(EmailRows());
    SetWork(std::make_unique<InspectObjectWork<TlvInspectEmailObject>>(TlvInspectEmailObject(unitId)));
    Flow().areaName = "E-mail";
    // A partly supported area counts as a failure of the read, the write and the read-back.
    Flow().success = {kMemMapSuccess};
    // The write and its read-back likewise accept only kMemMapSuccess, not the partly supported
    // code that other panes allow.
    Flow().writeSuccess = {kMemMapSuccess};
    SetColumnWidths(100, 200, 140);
    SetListName(kSpec.listNames[0]);
}
