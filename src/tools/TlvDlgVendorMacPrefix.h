#pragma once
// Asks once for the vendor MAC prefix when Assign IP Address is chosen before it is set: the
// three bytes as XX-XX-XX, checked as a MAC address text is, stored in the per-user setting on
// OK. Cancel stores nothing.

#include <QDialog>

class DialogServices;
class QLineEdit;

class TlvDlgVendorMacPrefix : public QDialog {
public:
    static constexpr const char* kCaption = "Vendor MAC Prefix";
    static constexpr const char* kExplanation =
        "IP Addresses are given only to units whose MAC address begins with these three bytes.";
    static constexpr const char* kBadPrefix = "The vendor MAC prefix is not properly formatted (XX-XX-XX).";

    TlvDlgVendorMacPrefix(DialogServices& app, QWidget* parent = nullptr);

    QLineEdit* PrefixBox() const { return m_prefix; }

    void accept() override;

private:
    DialogServices& m_app;
    QLineEdit* m_prefix = nullptr;
};

// True when the setting holds a prefix, or when the user gave one now.
bool EnsureVendorMacPrefix(DialogServices& app, QWidget* parent);
