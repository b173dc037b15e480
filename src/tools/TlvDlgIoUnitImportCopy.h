#pragma once
// "I/O Unit Import/Copy": reads a configuration image from a unit's flash or from an image file,
// then sends it to another unit's flash, saves it to an image file, or creates a new I/O unit of
// the tag database from the source unit (mode 0 only). The device steps (reading, sending, the
// device half of the unit creation) run as jobs on the dialog's worker; the unit editor of the
// creation runs on the GUI thread through the model's dialog seam.
//
// Both unit boxes list the application's device connections and follow the device list's
// changes. A name typed into a box is taken when the box loses the focus: an entry of that name,
// else a new Ethernet connection for a valid host or address (added to the device list), else
// the connection editor opens on it, queued after the focus change.

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/TlvDeviceList.h"
#include "tools/TlvDeviceToolDialog.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TlvComboBox;

class TlvDlgIoUnitImportCopy : public TlvDeviceToolDialog {
public:
    enum : int {
        kSourceUnitRadio = 6651, kSourceFileRadio = 6652, kSourcePath = 6653, kSourceBrowse = 6654, kRead = 6655,
        kSendRadio = 6656, kSaveRadio = 6657, kCreateRadio = 6658, kDestinationPath = 6659,
        kDestinationBrowse = 6660, kSend = 6661, kSourceLabel = 6662, kDestinationLabel = 6663,
        kSourceCombo = 6664, kDestinationCombo = 6665, kSourceOptions = 6666, kDestinationOptions = 6667,
        kClose = 2,
    };
    // The options menus' commands.
    enum : int { kDestinationAdd = 40251, kDestinationModify = 40252, kSourceAdd = 40253, kSourceModify = 40254 };
    enum Source : int { kFromUnit = 0, kFromFile = 1 };
    enum Destination : int { kToUnit = 0, kToFile = 1, kNewUnit = 2 };
    static const DialogDefinition kSpec;
    static constexpr int kNameLimit = 50;  // as the Inspect window's device names

    using Connection = TlvDeviceList::Connection;
    // Shows the send's message list (tests record it); default: the message-list window.
    using MessageListPresenter = std::function<void(const std::vector<std::string>& lines, const std::string& title)>;

    TlvDlgIoUnitImportCopy(DialogServices& app, int mode, QWidget* parent = nullptr);
    ~TlvDlgIoUnitImportCopy() override;

    void SetMessageListPresenter(MessageListPresenter presenter) { m_presentMessages = std::move(presenter); }

    // What the buttons and menus run.
    void OnRead();
    void OnSend();
    void OnSourceChoice(int choice);
    void OnDestinationChoice(int choice);
    void OnOptionsCommand(int command);
    void ReadFromDevice() override { OnRead(); }

    int Mode() const { return m_mode; }
    Connection SourceUnit() const;
    Connection DestinationUnit() const;
    const std::string& ImageText() const { return m_image; }
    bool ImageHeld() const { return m_held; }
    bool ImageUsed() const { return m_used; }

    // Close and Escape: asks before an image read in is dropped unused.
    void reject() override;

protected:
    void OnInitDialog() override;
    void UpdateActions() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct UnitBox;

    void BuildControls();
    UnitBox& Box(bool source) { return *(source ? m_sourceBox : m_destinationBox); }
    void RebuildBoxes();
    void RebuildBox(UnitBox& box);
    // Makes the connection the box's choice and shows its name.
    void Choose(UnitBox& box, const Connection& connection);
    // The typed text after the box lost the focus.
    void CommitTyped(UnitBox& box);
    bool ShouldCommitOnFocusLoss(QWidget* newFocus) const;
    Connection ShownChoice(const UnitBox& box) const;
    void RunAdd(UnitBox& box, const QString& name);
    void RunModify(UnitBox& box);
    void Browse(QLineEdit* path, bool save);

    void ReadFromUnit();
    void ReadFromFile();
    void SendToUnit();
    void SaveToFile();
    void CreateUnit();
    void ReadFailed(const std::string& text, QWidget* focus);
    void ImageRead(const std::string& text);
    void Show(const std::string& text, bool information);
    void Refuse(QWidget* focus);
    std::string PathOf(const QLineEdit* edit) const;

    int m_mode;
    int m_source = kFromUnit;
    int m_destination = kToUnit;
    std::string m_image;
    bool m_held = false;
    bool m_used = false;
    std::unique_ptr<UnitBox> m_sourceBox;
    std::unique_ptr<UnitBox> m_destinationBox;
    QButtonGroup* m_sources = nullptr;
    QButtonGroup* m_destinations = nullptr;
    QLineEdit* m_sourcePath = nullptr;
    QPushButton* m_sourceBrowse = nullptr;
    QLineEdit* m_destinationPath = nullptr;
    QPushButton* m_destinationBrowse = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_help = nullptr;
    int m_listenerHandle = 0;
    MessageListPresenter m_presentMessages;
};
