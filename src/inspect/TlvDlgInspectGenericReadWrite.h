#pragma once
// The Inspect window's raw memory-map browser ("Generic Read/Write"): any stretch of the memory
// map (start address, type, length) read as raw bytes in one request of at most 1024 bytes,
// shown as typed elements in a name/value list whose value cells edit in place, and written back
// whole by Apply. The settings live in the Inspect window, so they survive switching panes.
//
// Apply writes each row not edited since the last successful read as the bytes that read
// returned: the shown text of a float has six digits and a string shows control bytes as '?',
// so parsing it again would change values nobody touched.

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

#include "app/TlvSelkinDialog.h"
#include "controls/TlvUtilControlLayout.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TlvHorizontalListControl;
class TlvInspectHost;

class TlvDlgInspectGenericReadWrite : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    static constexpr const char* kListWidths = "Generic Read Write List";
    enum : int { kRefresh = 8703, kList = 8704, kApply = 8730, kAddress = 8735, kLength = 8736, kSpin = 8737, kType = 8739 };

    // Whether Shift is held (replaced by tests).
    static inline std::function<bool()> shiftHeld;

    TlvDlgInspectGenericReadWrite(DialogServices& app, QWidget* parent, TlvInspectHost* host);
    ~TlvDlgInspectGenericReadWrite() override;

    void ReadFromDevice() override;
    // The write of Apply.
    void OnApply();
    // Takes the address, type and length boxes (as when one loses the focus).
    void OnSettingsChange();

    std::uint32_t StartAddress() const { return m_address; }
    int DataType() const { return m_type; }
    int Length() const { return m_length; }
    TlvHorizontalListControl* List() const { return m_list; }
    QLineEdit* AddressEdit() const { return m_addressEdit; }
    QLineEdit* LengthEdit() const { return m_lengthEdit; }
    QComboBox* TypeBox() const { return m_typeBox; }
    QSpinBox* LengthSpin() const { return m_spin; }

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void accept() override {}
    void reject() override;

private:
    void RebuildList();
    void FitValueColumn();
    void ShowSettings();
    bool IsShiftHeld() const;

    TlvInspectHost* m_host;
    std::uint32_t m_address = 0;
    int m_type = 2;
    int m_length = 1;
    int m_topRow = 0;
    bool m_initialised = false;
    bool m_skipFirstRead = false;
    bool m_haveRead = false;  // the list shows the bytes of the last read
    std::array<std::uint8_t, 1024> m_read{};

    QLineEdit* m_addressEdit = nullptr;
    QComboBox* m_typeBox = nullptr;
    QLineEdit* m_lengthEdit = nullptr;
    QSpinBox* m_spin = nullptr;
    TlvHorizontalListControl* m_list = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_apply = nullptr;
    TlvUtilControlLayout m_layout;
};
