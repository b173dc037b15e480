#pragma once
// The network service pages against the device simulator: the Inspect window over the dialog
// services with the real panes of this group registered, a fresh tag database for the
// configuration dialogs, helpers to edit a row, read a Value cell, type into a secret row, and
// pick the simulator's logged writes.

#include <QCheckBox>
#include <QTest>

#include "controls/TlvHorizontalListControl.h"
#include "dialogs/network/NetworkServiceDialogsRegistration.h"
#include "inspect/pages/TlvFeaturePage.h"
#include "sim/NetworkServiceAreas.h"
#include "support/FakeResolver.h"
#include "support/FeatureRowAccess.h"
#include "tests/dialogs/InspectPaneBench.h"

namespace networktest {

using devsim::NetworkServiceAreas;

class NetworkPageFixture : public dialogtest::InspectPaneBench {
protected:
    void SetUp() override {
        dialogtest::InspectPaneBench::SetUp();
        if (HasFatalFailure()) return;
        RegisterNetworkServiceDialogs(App());
    }

    // A new tag database for the configuration dialogs, in place of the open one.
    void NewDocument() {
        CloseDocument();
        ASSERT_NE(NewDatabase(databaseName), nullptr);
    }

    static void Edit(TlvFeaturePage* page, const std::string& caption, const QString& text) {
        testsupport::EditRowValue(page, caption, text);
    }
    // What the user typed into a masked row.
    static void TypeSecret(TlvFeaturePage* page, const std::string& caption, const QString& text) {
        const int row = page->RowOf(caption);
        ASSERT_GE(row, 0) << caption;
        Q_EMIT page->List()->secretEdited(row, text);
    }
    static QString Value(TlvFeaturePage* page, const std::string& caption) {
        return testsupport::RowValue(page, caption);
    }
    static std::vector<std::string> Captions(TlvFeaturePage* page) {
        std::vector<std::string> out;
        for (const auto& row : page->ShownRows()) out.push_back(feature::TrimmedCaption(row.caption));
        return out;
    }
    static QCheckBox* Used(QWidget* dialog, int id) { return static_cast<QCheckBox*>(FindControl(dialog, id)); }

    void Apply(TlvFeaturePage* page) {
        page->OnApply();
        WaitForJob();
    }
    // The writes the simulator logged in [first, last], in order.
    std::vector<devsim::LoggedRequest> WritesIn(std::uint32_t first, std::uint32_t last) const {
        std::vector<devsim::LoggedRequest> out;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write && r.address >= first && r.address <= last) out.push_back(r);
        return out;
    }
    static std::uint32_t Quadlet(const devsim::LoggedRequest& r) {
        return r.data.size() < 4 ? 0 : (std::uint32_t{r.data[0]} << 24 | std::uint32_t{r.data[1]} << 16 |
                                        std::uint32_t{r.data[2]} << 8 | r.data[3]);
    }
};

using FakeResolver = testsupport::FakeResolver;

}  // namespace networktest
