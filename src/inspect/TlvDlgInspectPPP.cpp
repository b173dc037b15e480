#include "inspect/TlvDlgInspectPPP.h"

#include "inspect/engine/TlvInspectAreaObject.h"
#include "model/PppSettings.h"

const DialogDefinition TlvDlgInspectPPP::kSpec{7251, 7252, "Configure PPP", nullptr, {"PPP Config Settings List"}, 0,
                                               true};

namespace {

using ppp_settings::Editor;
using ppp_settings::Setting;

const CMM_PPP& Of(const CMM_Base& a) { return static_cast<const CMM_PPP&>(a); }

// The codec of a setting by its editor and value type.
feature::Codec<std::uint32_t> CodecOf(const Setting&, MMValue<std::uint32_t> CMM_PPP::*) {
    // A name typed in an address row is resolved in the write job; one that does not resolve
    // refuses the write.
    return feature::Ipv4OrHostName(ppp_settings::kTextLength);
}
feature::Codec<std::int32_t> CodecOf(const Setting& s, MMValue<std::int32_t> CMM_PPP::*) {
    if (s.editor == Editor::Choice) return feature::Choice(feature::Entries(s.choices), {}, s.otherText);
    return feature::Decimal();
}
feature::Codec<bool> CodecOf(const Setting& s, MMValue<bool> CMM_PPP::*) {
    auto flag = feature::Flag(ppp_settings::TextOf(s, 1), ppp_settings::TextOf(s, 0));
    flag.choices.clear();
    for (const auto& c : s.choices) flag.choices.emplace_back(c.text);
    return flag;
}
feature::Codec<std::string> CodecOf(const Setting&, MMValue<std::string> CMM_PPP::*) {
    return feature::Text(ppp_settings::kTextLength);
}

void AddSetting(feature::FeatureRowTable& rows, const Setting& s) {
    std::visit(
        [&rows, &s](auto member) {
            if (s.usedAddress == nullptr) {
                rows.Value<CMM_PPP>(s.caption, member, CodecOf(s, member));
                return;
            }
            // A login or password: one row for each form, shown for the form the device answered
            // and at that form's word (the area declares the field at the form in use).
            const auto usedAddress = s.usedAddress;
            const auto form = [usedAddress, member](std::uint32_t at) {
                return feature::ShownWhen([usedAddress, member, at](const CMM_Base& a) {
                    return (Of(a).*member).valid && Of(a).*usedAddress == at;
                });
            };
            rows.ValueAtOtherWord<CMM_PPP>(s.caption, s.address, member, CodecOf(s, member), form(s.address));
            auto shortForm = CodecOf(s, member);
            if constexpr (std::is_same_v<decltype(member), MMValue<std::string> CMM_PPP::*>) {
                shortForm = feature::Text(ppp_settings::kShortTextLength);
            }
            rows.ValueAtOtherWord<CMM_PPP>(s.caption, s.shortAddress, member, shortForm, form(s.shortAddress));
        },
        s.member);
}

feature::FeatureRowTable PppRows() {
    feature::FeatureRowTable rows;
    for (const auto section :
         {ppp_settings::Section::General, ppp_settings::Section::Incoming, ppp_settings::Section::Outgoing}) {
        rows.Heading(ppp_settings::SectionHeading(section));
        for (const Setting& s : ppp_settings::Settings())
            if (s.section == section) AddSetting(rows, s);
    }
    return rows;
}

}  // namespace

TlvDlgInspectPPP::TlvDlgInspectPPP(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}) {
    SetTable(PppRows());
    SetWork(std::make_unique<InspectObjectWork<TlvInspectPPP>>(TlvInspectPPP(unitId)));
    SetRowsDependOnAnswers(true);
    SetRowsRebuiltByWrite(false);  // Apply shows the values read back in the rows it had
    Flow().areaName = "PPP";
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
}

void TlvDlgInspectPPP::OnInitDialog() {
    TlvFeaturePage::OnInitDialog();
    // Before the first read: the three headings.
    BuildRows();
}
