#include "dialogs/modules/TlvDlgConfigureNokiaTerminalConnection.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

const DialogDefinition TlvDlgConfigureNokiaTerminalConnection::kSpec{
    8101, 8102, "Configure Nokia Terminal Bearer Connection", nullptr, {}, 0, false, false};

namespace {

using Bearer = CMM_NokiaTerminalConnectionConfig;
using Page = TlvDlgConfigureNokiaTerminalConnection;

// The rows of one bearer type; the others are not inserted.
std::function<bool(const CMM_Base&)> BearerIn(std::initializer_list<std::int32_t> types) {
    std::vector<std::int32_t> wanted(types);
    return [wanted](const CMM_Base& area) {
        const std::int32_t type = static_cast<const Bearer&>(area).bearerType.value;
        return std::find(wanted.begin(), wanted.end(), type) != wanted.end();
    };
}

feature::FeatureRowTable ConnectionRows() {
    using namespace feature;
    const auto entries = [](const char* (*text)(std::int32_t), int count) {
        std::vector<ChoiceEntry<std::int32_t>> out;
        for (std::int32_t code = 0; code < count; ++code) out.push_back({code, text(code)});
        return out;
    };
    const auto withBearer = [](RowOptions options, std::function<bool(const CMM_Base&)> inserted) {
        return options.ExistsWhen(std::move(inserted));
    };
    const auto hasBearer = [](const CMM_Base& area) {
        return static_cast<const Bearer&>(area).bearerType.value != Bearer::kNoBearer;
    };
    const auto tcpPort = [hasBearer] { return Answered().EditableWhen(hasBearer); };

    FeatureRowTable rows;
    // A code without a text shows as "<%d>" and goes back as read unless chosen.
    rows.Value<Bearer>("Bearer Type", &Bearer::bearerType, Choice(entries(Bearer::BearerTypeText, 5), {}, ""),
                       Answered().Notify())
        .Value<Bearer>("ET Port", &Bearer::etPort, Decimal(), tcpPort())
        .Value<Bearer>("Gateway Port", &Bearer::gatewayPort, Decimal(), tcpPort())
        // The word is the time-out of the other bearers: a code other than the two types (a
        // time-out left by a change of bearer) shows as "<%d>", as it is written, until a type
        // is chosen; the next row's caption takes it for no MSISDN address.
        .Value<Bearer>("Connection Address Type", &Bearer::addressTypeOrTimeout,
                       Choice(entries(Bearer::AddressTypeText, 2), {}, ""),
                       withBearer(Answered().Notify(), BearerIn({Bearer::kUssd})))
        .Value<Bearer>("Timeout", &Bearer::addressTypeOrTimeout, Decimal(),
                       withBearer(Answered(), BearerIn({Bearer::kCsd, Bearer::kGprs})))
        // The captions follow the bearer and address type (the area names its fields so).
        .Value<Bearer>("Gateway Number", &Bearer::destination, Text(Page::kTextLength, tagtext::Field::Bare),
                       withBearer(Answered().CaptionFrom([](const CMM_Base& a) {
                           return std::string(Bearer::DestinationLabel(static_cast<const Bearer&>(a).bearerType.value));
                       }), BearerIn({Bearer::kCsd, Bearer::kSms, Bearer::kGprs, Bearer::kUssd})))
        .Value<Bearer>("Gateway IP Address", &Bearer::gatewayAddress,
                       Text(Page::kTextLength, tagtext::Field::Bare),
                       withBearer(Answered().CaptionFrom([](const CMM_Base& a) {
                           const auto& area = static_cast<const Bearer&>(a);
                           return std::string(Bearer::GatewayLabel(area.bearerType.value, area.addressTypeOrTimeout.value));
                       }), BearerIn({Bearer::kCsd, Bearer::kGprs, Bearer::kUssd})))
        .Value<Bearer>("Outgoing CHAP Username", &Bearer::chapUsername,
                       Text(Page::kUserNameLength, tagtext::Field::Bare),
                       withBearer(Answered(), BearerIn({Bearer::kCsd, Bearer::kGprs})))
        // Declared a secret by the area: the fixed mask, typed anew, kept when untouched.
        .Value<Bearer>("Outgoing CHAP Password", &Bearer::chapPassword,
                       Text(Page::kPasswordLength, tagtext::Field::Bare),
                       withBearer(Answered(), BearerIn({Bearer::kCsd, Bearer::kGprs})))
        .Value<Bearer>("CSD Bit Rate", &Bearer::csdBitRate, Choice(entries(Bearer::CsdBitRateText, 12), {}, ""),
                       withBearer(Answered(), BearerIn({Bearer::kCsd})));
    return rows;
}

IndexedEventDeclaration ConnectionDeclaration() {
    IndexedEventDeclaration d = DeclarationOfPage<Page>(Page::kConnections);
    d.firstLabel = 1;
    d.numberLabel = "Number:";
    d.paneNumberLabel = "Connection &Number:";
    d.areaName = "Nokia Terminal Connection";
    d.unusedQuestion =
        "The following Nokia Terminal Bearer Connections have been modified but not marked as used. Unused "
        "connectionss will not be saved.\n\n%s)\n\nAre you sure you want to continue?";
    d.width = 340;
    d.height = 180;
    return d;
}

}  // namespace

TlvDlgConfigureNokiaTerminalConnection::TlvDlgConfigureNokiaTerminalConnection(DialogServices& app, DialogMode mode,
                                                                               QWidget* parent, TlvInspectHost* host,
                                                                               int unitId)
    : TlvIndexedEventPage(app, kSpec, mode, parent, host, unitId, ConnectionDeclaration(),
                          std::make_unique<IndexedEventObjectsOf<TlvNokiaTerminalConnection>>(unitId, kConnections),
                          ConnectionRows()) {
    Flow().writtenAreaName = "Nokia Terminal Bearer Connection";
}
