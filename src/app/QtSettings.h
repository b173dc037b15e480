#pragma once
// The per-user settings stored with QSettings: by default organisation "Talvane", application
// "Varnel" (the groups keep the names the values have always had); tests give a file of their
// own. Keys may hold any character: '/', '\' and '%' are escaped so a key never becomes a
// group of its own (dialog captions such as "Configure Event/Reactions" name values). A settings
// file that is there but is no regular file (a named pipe, a device, a folder) is never opened:
// the settings are then kept for the session only, and a line on the standard error says so.

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "platform/Settings.h"

class QtSettings final : public platform::Settings {
public:
    QtSettings();                                  // the user's own settings
    explicit QtSettings(const QString& iniFile);   // a settings file of its own
    ~QtSettings() override;

    std::optional<std::string> ReadText(const std::string& group, const std::string& key) const override;
    bool WriteText(const std::string& group, const std::string& key, const std::string& value) override;
    std::optional<std::uint32_t> ReadNumber(const std::string& group, const std::string& key) const override;
    bool WriteNumber(const std::string& group, const std::string& key, std::uint32_t value) override;
    bool Remove(const std::string& group, const std::string& key) override;
    std::vector<std::string> Keys(const std::string& group) const override;
    std::string Location() const override;

    // Writes pending changes to storage.
    void Sync();

private:
    bool Store(const std::string& group, const std::string& key, const QVariant& value);
    void OpenSessionOnly();

    std::unique_ptr<QTemporaryDir> m_sessionFolder;
    std::unique_ptr<QSettings> m_settings;
};
