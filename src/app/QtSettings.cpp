#include "app/QtSettings.h"

namespace {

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

QtSettings::QtSettings() : m_settings(std::make_unique<QSettings>(QStringLiteral("Talvane"), QStringLiteral("Varnel"))) {}

QtSettings::QtSettings(const QString& iniFile) : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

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
