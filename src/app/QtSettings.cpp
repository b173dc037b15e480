#include "app/QtSettings.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/RegularFile.h"

namespace {

// Whether QSettings may open the file: absent (it is created on the first write) or a regular
// file. A named pipe would hold the program in QSettings's open until someone writes to it,
// and a device or a folder is no settings file; such a file is left unread (found from its
// status alone, so a device is not even opened), with a line on the standard error. The lock
// file QSettings takes beside it at every write ("<file>.lock") is looked at the same way: a
// pipe there blocks the write for ever, a device or a folder makes it spin.
bool SettingsFileUsable(const QString& path) {
    const std::string name = path.toLocal8Bit().toStdString();
    for (const std::string& file : {name, name + ".lock"}) {
        std::string reason;
        const platform::FileKind kind = platform::KindOfFile(file, reason);
        if (kind == platform::FileKind::Missing || kind == platform::FileKind::Regular) continue;
        std::fprintf(stderr, "korelix: the settings file %s is not read: %s%s\n", name.c_str(),
                     file == name ? "" : "its lock file is not a regular file: ", reason.c_str());
        return false;
    }
    return true;
}

QString EscapeKey(const std::string& key) {
    QString out;
    for (const QChar c : QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))) {
        if (c == QLatin1Char('%')) out += QLatin1String("%25");
        else if (c == QLatin1Char('/')) out += QLatin1String("%2F");
        else if (c == QLatin1Char('\\')) out += QLatin1String("%5C");
        else out += c;
    }
    return out;
}

std::string UnescapeKey(const QString& key) {
    QString out = key;
    out.replace(QLatin1String("%2F"), QLatin1String("/"));
    out.replace(QLatin1String("%5C"), QLatin1String("\\"));
    out.replace(QLatin1String("%25"), QLatin1String("%"));
    const QByteArray bytes = out.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString Path(const std::string& group, const std::string& key) {
    return QString::fromUtf8(group.data(), static_cast<qsizetype>(group.size())) + QLatin1Char('/') + EscapeKey(key);
}

}  // namespace

QtSettings::QtSettings() {
    const QString organisation = QStringLiteral("Talvane");
    const QString application = QStringLiteral("Varnel");
    // The files QSettings reads: the user's own, then (fallbacks) the organisation's and those
    // of the system's folders.
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    bool fallbacksUsable = true;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString folder = folders[i] + QLatin1Char('/');
        if (i > 0 && !SettingsFileUsable(folder + organisation + QLatin1Char('/') + application + QStringLiteral(".conf")))
            fallbacksUsable = false;
        if (!SettingsFileUsable(folder + organisation + QStringLiteral(".conf"))) fallbacksUsable = false;
    }
    const QString own = folders.isEmpty() ? QString()
                                          : folders.front() + QLatin1Char('/') + organisation + QLatin1Char('/') +
                                                application + QStringLiteral(".conf");
    if (!own.isEmpty() && !SettingsFileUsable(own)) {
        OpenSessionOnly();
    } else if (fallbacksUsable || own.isEmpty()) {
        m_settings = std::make_unique<QSettings>(organisation, application);
    } else {
        // The user's own file alone, without the fallbacks.
        m_settings = std::make_unique<QSettings>(own, QSettings::IniFormat);
    }
}

QtSettings::QtSettings(const QString& iniFile) {
    if (SettingsFileUsable(iniFile))
        m_settings = std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
    else
        OpenSessionOnly();
}

void QtSettings::OpenSessionOnly() {
    // Settings kept for this run only, in a file of a folder of its own that goes with them.
    m_sessionFolder = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<QSettings>(m_sessionFolder->filePath(QStringLiteral("settings.ini")),
                                             QSettings::IniFormat);
    std::fprintf(stderr, "korelix: settings are kept for this session only\n");
}

QtSettings::~QtSettings() { m_settings->sync(); }

std::string QtSettings::Location() const { return m_settings->fileName().toLocal8Bit().toStdString(); }

std::optional<std::string> QtSettings::ReadText(const std::string& group, const std::string& key) const {
    const QVariant value = m_settings->value(Path(group, key));
    if (!value.isValid()) return std::nullopt;
    // A value edited by hand without quotes reads as a list where it holds commas.
    const QString text = value.userType() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                                     : value.toString();
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool QtSettings::WriteText(const std::string& group, const std::string& key, const std::string& value) {
    return Store(group, key, QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

std::optional<std::uint32_t> QtSettings::ReadNumber(const std::string& group, const std::string& key) const {
    const QVariant value = m_settings->value(Path(group, key));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const qulonglong number = value.toString().trimmed().toULongLong(&ok, 0);
    if (!ok || number > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

bool QtSettings::WriteNumber(const std::string& group, const std::string& key, std::uint32_t value) {
    return Store(group, key, QVariant::fromValue<uint>(value));
}

bool QtSettings::Remove(const std::string& group, const std::string& key) {
    m_settings->remove(Path(group, key));
    return m_settings->status() == QSettings::NoError;
}

std::vector<std::string> QtSettings::Keys(const std::string& group) const {
    m_settings->beginGroup(QString::fromUtf8(group.data(), static_cast<qsizetype>(group.size())));
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    std::vector<std::string> names;
    for (const QString& key : keys) names.push_back(UnescapeKey(key));
    return names;
}

bool QtSettings::Store(const std::string& group, const std::string& key, const QVariant& value) {
    if (!m_settings->isWritable()) return false;
    m_settings->setValue(Path(group, key), value);
    return m_settings->status() == QSettings::NoError;
}

void QtSettings::Sync() { m_settings->sync(); }
