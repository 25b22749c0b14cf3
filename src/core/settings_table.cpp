#include "core/settings_table.h"

namespace settings {

qint32 read(const FichierIni& file, const IntegerSetting& setting) {
    return read(file, setting, ConvertirEntier(setting.row.defaultValue, 0));
}

qint32 read(const FichierIni& file, const IntegerSetting& setting, qint32 fallback) {
    return file.LireEntier(setting.section(), setting.key(), fallback);
}

bool read(const FichierIni& file, const BooleanSetting& setting) {
    return file.LireBooleen(setting.section(), setting.key(), ConvertirEntier(setting.row.defaultValue, 0) != 0);
}

QByteArray read(const FichierIni& file, const TextSetting& setting) {
    return file.LireTexte(setting.section(), setting.key(), setting.row.defaultValue);
}

QByteArray read(const FichierIni& file, const FramedTextSetting& setting) {
    return file.LireTexteProtege(setting.section(), setting.key(), setting.row.defaultValue);
}

QList<QByteArray> read(const FichierIni& file, const ListSetting& setting) {
    return file.LireListe(setting.section(), setting.key());
}

void write(FichierIni& file, const IntegerSetting& setting, qint32 value) {
    file.EcrireEntier(setting.section(), setting.key(), value);
}

void write(FichierIni& file, const BooleanSetting& setting, bool value) {
    file.EcrireBooleen(setting.section(), setting.key(), value);
}

void write(FichierIni& file, const TextSetting& setting, const QByteArray& value) {
    file.EcrireTexte(setting.section(), setting.key(), value);
}

void write(FichierIni& file, const FramedTextSetting& setting, const QByteArray& value) {
    file.EcrireTexteProtege(setting.section(), setting.key(), value);
}

void write(FichierIni& file, const ListSetting& setting, const QList<QByteArray>& lines) {
    EnregistrerControle(file, setting.section(), setting.key(), lines);
}

void write(FichierIni& file, const QList<std::pair<IntegerSetting, qint32>>& values) {
    if (values.isEmpty()) return;
    QList<std::pair<QByteArray, qint32>> keyed;
    for (const auto& [setting, value] : values) {
        Q_ASSERT(setting.section() == values.first().first.section());
        keyed.append({setting.key(), value});
    }
    file.EcrireEntiers(values.first().first.section(), keyed);
}

} // namespace settings
