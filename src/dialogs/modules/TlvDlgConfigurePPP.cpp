/*
 * Builds the modal PPP form over one unit's TlvPPPObject. The constructor lays out five group
 * boxes from a table of setting rows and control ids, making each control through MakeControl,
 * which files it in m_controls by setting row. KindOf decides each row's editor. ShowObject copies
 * the object into the controls (numbers and texts through the exchange buffers m_numbers and
 * m_texts, then Exchange().Load()). CheckForm validates texts and edited passwords, and
 * StoreValues writes the controls back into the object. These three walk every setting in
 * ppp_settings::Settings() and index m_controls by its row, so each such row needs a placed
 * control.
 */
#include "dialogs/modules/TlvDlgConfigurePPP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <climits>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvIpAddressEdit.h"
#include "model/PppSettings.h"

const DialogDefinition TlvDlgConfigurePPP::kSpec{6201, 0, "Configure PPP", nullptr, {}, 8100, false};

namespace {

using ppp_settings::Setting;
using ppp_settings::SettingOfRow;

// Rows whose form editor overrides their setting's own editor: the three serial-port lists and the
// always-connected check box.
constexpr int kBaudRow = 3;
constexpr int kStopBitsRow = 5;
constexpr int kDataBitsRow = 6;
constexpr int kAlwaysConnectedRow = 24;

// How the form edits a setting.
enum class Kind { Address, Number, List, Flag, Check, Text, Password };

// Row overrides are tested first, so rows 3, 5 and 6 become lists and row 24 a check box whatever
// their editor is. All other rows follow the setting's editor.
Kind KindOf(const Setting& setting) {
    using ppp_settings::Editor;
    if (setting.row == kAlwaysConnectedRow) return Kind::Check;
    if (setting.row == kBaudRow || setting.row == kStopBitsRow || setting.row == kDataBitsRow) return Kind::List;
    switch (setting.editor) {
    case Editor::Address: return Kind::Address;
    case Editor::Number: return Kind::Number;
    case Editor::Choice:
        // A choice kept as its text (parity, flow control) is picked by its text; a flag by its code.
        return std::holds_alternative<std::string TlvPPPObject::*>(ppp_settings::ObjectFieldOf(setting)) ? Kind::List
                                                                                                          : Kind::Flag;
    case Editor::Text:
    case Editor::Login: return Kind::Text;
    case Editor::Password: return Kind::Password;
    }
    // Reached only for an editor value outside the switch, which falls back to a text edit.
    return Kind::Text;
}

// The entries of a drop-down list.
std::span<const ppp_settings::SettingChoice> ListOf(const Setting& setting) {
    switch (setting.row) {
    // The serial-port rows take the shared serial_port tables instead of the setting's own
    // choices.
    case kBaudRow: return serial_port::kBaudRates;
    case kStopBitsRow: return serial_port::kStopBits;
    case kDataBitsRow: return serial_port::kDataBits;
    default: return setting.choices;
    }
}

// The tag database field a text is kept in: logins and passwords bare, the others quoted; the
// PPP line's reader strips quotes from both.
tagtext::Field FieldOf(const Setting& setting) {
    // Editor::Text maps to Quoted. Login and Password editors, the only other callers, map to
    // BareAndQuoted.
    return setting.editor == ppp_settings::Editor::Text ? tagtext::Field::Quoted : tagtext::Field::BareAndQuoted;
}

// Drops one trailing colon for messages, e.g. a label "Subnet Mask:" becomes "Subnet Mask".
std::string NameOf(const Setting& setting) {
    std::string name = setting.dialogLabel;
    if (!name.empty() && name.back() == ':') name.pop_back();
    return name;
}

// Reaches the object member the setting maps to. std::get throws std::bad_variant_access if T is
// not that member's type, so each caller picks T by the setting's kind.
template <class T>
T& FieldIn(TlvPPPObject& object, const Setting& setting) {
    return object.*std::get<T TlvPPPObject::*>(ppp_settings::ObjectFieldOf(setting));
}
template <class T>
const T& FieldIn(const TlvPPPObject& object, const Setting& setting) {
    return object.*std::get<T TlvPPPObject::*>(ppp_settings::ObjectFieldOf(setting));
}

// The first entry that begins with the text, ignoring case; -1 when none does (or no text).
int FirstBeginningWith(const QComboBox* combo, const std::string& text) {
    if (text.empty()) return -1;
    const QString wanted = FromBytes(text);
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(wanted, Qt::CaseInsensitive)) return i;
    return -1;
}

}  // namespace

namespace {

// One titled box, with its controls in display order. Each Placed gives the setting row, the
// control id and an optional label id.
struct Group {
    const char* title;
    std::vector<TlvDlgConfigurePPP::Placed> controls;
};

}  // namespace

TlvDlgConfigurePPP::TlvDlgConfigurePPP(DialogServices& app, int unitId, QWidget* parent)
    : TlvSingleObjectForm(app, kSpec, unitId, parent) {
    // The group order matters: the first three boxes go into the left column and the remaining two
    // into the right.
    const Group groups[] = {
        {"General PPP",
         {{1, kLocalAddressId}, {2, kSubnetMaskId}, {9, kMaxAuthRetriesId}, {13, kConnectionTimeoutId},
          {11, kEchoPeriodId}, {12, kEchoRetriesId}}},
        {"Modem Strings", {{8, kModemInitId}, {17, kModemListenId}, {10, kModemHangupId}}},
        {"Serial Port",
         {{kBaudRow, kBaudRateId}, {4, kParityId}, {kDataBitsRow, kDataBitsId}, {kStopBitsRow, kStopBitsId},
          {7, kFlowControlId}}},
        {"Incoming PPP",
         {{14, kIncomingEnabledId}, {15, kIncomingGatewayId}, {18, kIncomingInactivityId}, {19, kIncomingLoginId},
          {20, kIncomingPasswordId}, {16, kRemoteAddressId}}},
        {"Outgoing PPP",
         {{21, kOutgoingEnabledId}, {22, kUseLocalAddressId}, {23, kOutgoingGatewayId}, {25, kOutgoingLoginId},
          {26, kOutgoingPasswordId}, {28, kPhoneNumberId}, {27, kOutgoingInactivityId, kOutgoingInactivityLabelId},
          {29, kMaxConnectTimeId, kMaxConnectTimeLabelId}, {30, kMaxDialRetriesId}, {31, kRetryIntervalId},
          {32, kDisableTimeId}, {kAlwaysConnectedRow, kLinkAlwaysConnectedId}}},
    };

    auto* layout = new QVBoxLayout(this);
    // Left column: general, modem strings, serial port; right column: incoming, outgoing.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);
    int index = 0;
    for (const Group& group : groups) {
        auto* box = new QGroupBox(QString::fromLatin1(group.title), this);
        auto* grid = new QGridLayout(box);
        int line = 0;
        for (const Placed& placed : group.controls) {
            const Setting& setting = SettingOfRow(placed.row);
            QWidget* control = MakeControl(placed);
            // A check box carries its own caption, so it takes both grid columns and gets no
            // separate label.
            if (KindOf(setting) == Kind::Check) {
                grid->addWidget(control, line++, 0, 1, 2);
                continue;
            }
            auto* label = new QLabel(QString::fromLatin1(setting.dialogLabel), box);
            // Only the two outgoing rows whose labels OnLinkAlwaysConnected enables and disables
            // are given label ids.
            if (placed.labelId != 0) WithId(label, placed.labelId);
            // The buddy lets the label's mnemonic focus the control.
            label->setBuddy(control);
            grid->addWidget(label, line, 0);
            grid->addWidget(control, line++, 1);
        }
        (index++ < 3 ? left : right)->addWidget(box);
    }
    left->addStretch(1);
    right->addStretch(1);
    AddButtons(layout);

    // The controls are filled from the object before the enable state is worked out, so the state
    // matches the stored always-connected flag.
    ShowObject();
    auto* always = static_cast<QCheckBox*>(FindControl(this, kLinkAlwaysConnectedId));
    // QCheckBox::clicked fires only on user action, not on setChecked. The explicit call on the
    // next line therefore sets the initial state.
    connect(always, &QCheckBox::clicked, this, [this] { OnLinkAlwaysConnected(); });
    OnLinkAlwaysConnected();
}

TlvDlgConfigurePPP::~TlvDlgConfigurePPP() = default;

// The controlId property is what CheckForm later reads back to name the control in its checks.
QWidget* TlvDlgConfigurePPP::MakeControl(const Placed& placed) {
    QWidget* control = MakeBareControl(placed);
    control->setProperty("controlId", placed.controlId);
    m_controls[static_cast<std::size_t>(placed.row)] = control;
    return control;
}

QWidget* TlvDlgConfigurePPP::MakeBareControl(const Placed& placed) {
    const Setting& setting = SettingOfRow(placed.row);
    const std::size_t row = static_cast<std::size_t>(placed.row);
    switch (KindOf(setting)) {
    case Kind::Address: {
        auto* edit = WithId(new TlvIpAddressEdit(this), placed.controlId);
        edit->setMinimumWidth(130);
        return edit;
    }
    case Kind::Number: {
        auto* edit = WithId(new QLineEdit(this), placed.controlId);
        // Ties m_numbers[row] to this edit's id with the full int range as its limits. ShowObject
        // fills the buffer and Load moves it into the edit.
        Exchange().Integer(placed.controlId, m_numbers[row], INT_MIN, INT_MAX);
        return edit;
    }
    case Kind::List:
    case Kind::Flag: {
        auto* combo = WithId(new QComboBox(this), placed.controlId);
        for (const auto& choice : ListOf(setting)) combo->addItem(QString::fromLatin1(choice.text));
        return combo;
    }
    case Kind::Check: return WithId(new QCheckBox(QString::fromLatin1(setting.dialogLabel), this), placed.controlId);
    case Kind::Text: {
        auto* edit = WithId(new QLineEdit(this), placed.controlId);
        // Ties m_texts[row] to the edit, limited to kTextLength characters.
        Exchange().Text(placed.controlId, m_texts[row], ppp_settings::kTextLength);
        return edit;
    }
    case Kind::Password: {
        auto* box = WithId(new TlvPasswordBox(this), placed.controlId);
        // The password box takes no exchange buffer. It is limited directly to printable
        // characters and kTextLength.
        TlvDataExchange::RestrictToPrintable(box, ppp_settings::kTextLength);
        return box;
    }
    }
    // Reached only for a kind outside the switch.
    return nullptr;
}

void TlvDlgConfigurePPP::ShowObject() {
    const TlvPPPObject& object = Target();
    for (const Setting& setting : ppp_settings::Settings()) {
        const std::size_t row = static_cast<std::size_t>(setting.row);
        QWidget* control = m_controls[row];
        switch (KindOf(setting)) {
        case Kind::Address: {
            const std::uint32_t address = FieldIn<std::uint32_t>(object, setting);
            auto* edit = static_cast<TlvIpAddressEdit*>(control);
            // A zero address clears the edit instead of showing 0.0.0.0.
            if (address != 0) edit->SetValue(address);
            else edit->Clear();
            break;
        }
        case Kind::Number: m_numbers[row] = FieldIn<int>(object, setting); break;
        case Kind::List: {
            // The text to look for: the stored text, the rate in decimal, "7" or "8", "2" or "1".
            std::string shown = ppp_settings::ObjectText(object, setting);
            // Any stored data-bits value other than 7 shows as "8", and any stop-bits value other
            // than 2 shows as "1". For example, a stored 5 data bits selects the entry beginning
            // "8".
            if (setting.row == kDataBitsRow) shown = FieldIn<int>(object, setting) == 7 ? "7" : "8";
            if (setting.row == kStopBitsRow) shown = FieldIn<int>(object, setting) == 2 ? "2" : "1";
            auto* combo = static_cast<QComboBox*>(control);
            // With no matching entry, the index is -1 and the combo shows no selection.
            // StoreValues then keeps the stored value.
            combo->setCurrentIndex(FirstBeginningWith(combo, shown));
            break;
        }
        // Any nonzero code selects entry 1; zero selects entry 0.
        case Kind::Flag: static_cast<QComboBox*>(control)->setCurrentIndex(FieldIn<int>(object, setting) != 0 ? 1 : 0); break;
        case Kind::Check: static_cast<QCheckBox*>(control)->setChecked(FieldIn<int>(object, setting) != 0); break;
        case Kind::Text: m_texts[row] = FieldIn<std::string>(object, setting); break;
        case Kind::Password: static_cast<TlvPasswordBox*>(control)->ShowHeld(FieldIn<std::string>(object, setting)); break;
        }
    }
    // Runs after every buffer is filled, pushing m_numbers and m_texts into their edits in one
    // pass.
    Exchange().Load();
}

void TlvDlgConfigurePPP::OnLinkAlwaysConnected() {
    const auto* always = static_cast<QCheckBox*>(FindControl(this, kLinkAlwaysConnectedId));
    // A checked box disables the outgoing inactivity and maximum connect time controls, together
    // with their labels.
    const bool enable = !always->isChecked();
    for (const int id : {kOutgoingInactivityLabelId, kOutgoingInactivityId, kMaxConnectTimeLabelId, kMaxConnectTimeId})
        FindControl(this, id)->setEnabled(enable);
}

// Stops at the first failing text or edited password and returns false, so StoreValues should run
// only after this returns true.
bool TlvDlgConfigurePPP::CheckForm() {
    for (const Setting& setting : ppp_settings::Settings()) {
        const std::size_t row = static_cast<std::size_t>(setting.row);
        // Reads back the id that MakeControl stored on the control.
        const int id = m_controls[row]->property("controlId").toInt();
        const Kind kind = KindOf(setting);
        if (kind == Kind::Text && !CheckText(id, NameOf(setting), m_texts[row], FieldOf(setting))) return false;
        if (kind == Kind::Password) {
            const auto* box = static_cast<TlvPasswordBox*>(m_controls[row]);
            // The held password was checked when it was stored.
            if (box->Edited() && !CheckText(id, NameOf(setting), ToBytes(box->text()), FieldOf(setting))) return false;
        }
    }
    return true;
}

void TlvDlgConfigurePPP::StoreValues(TlvPPPObject& object) {
    for (const Setting& setting : ppp_settings::Settings()) {
        const std::size_t row = static_cast<std::size_t>(setting.row);
        QWidget* control = m_controls[row];
        switch (KindOf(setting)) {
        case Kind::Address: FieldIn<std::uint32_t>(object, setting) = static_cast<TlvIpAddressEdit*>(control)->Value(); break;
        case Kind::Number: FieldIn<int>(object, setting) = m_numbers[row]; break;
        case Kind::List: {
            // No selection keeps what is stored (a value the list has no entry for).
            const auto* combo = static_cast<QComboBox*>(control);
            if (combo->currentIndex() < 0) break;
            const std::string text = ToBytes(combo->currentText());
            const ppp_settings::ObjectMember field = ppp_settings::ObjectFieldOf(setting);
            if (std::holds_alternative<std::string TlvPPPObject::*>(field)) FieldIn<std::string>(object, setting) = text;
            else FieldIn<int>(object, setting) = std::atoi(text.c_str());
            break;
        }
        // Only index 1 stores 1. Entry 0 or no selection stores 0.
        case Kind::Flag: FieldIn<int>(object, setting) = static_cast<QComboBox*>(control)->currentIndex() == 1 ? 1 : 0; break;
        case Kind::Check: FieldIn<int>(object, setting) = static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0; break;
        case Kind::Text: FieldIn<std::string>(object, setting) = m_texts[row]; break;
        case Kind::Password: {
            std::string& password = FieldIn<std::string>(object, setting);
            // The stored password is passed in, and what the box returns replaces it.
            password = static_cast<TlvPasswordBox*>(control)->Result(password);
            break;
        }
        }
    }
}
