// The INI parser and its writers on arbitrary bytes.
#include "platform/ini_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TIniFile ini{QString()};
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& section : ini.ReadSections()) {
        for (const QString& key : ini.ReadSection(section)) {
            ini.ReadString(section, key, QString());
            ini.ReadInteger(section, key, 7);
        }
        ini.ReadSectionValues(section);
    }
    ini.WriteString(QStringLiteral("Main"), QStringLiteral("Lang"), QStringLiteral("eng"));
    ini.EraseSection(QStringLiteral("Prefixes"));
    const QByteArray once = ini.ToBytes();
    // Saving what was loaded is stable.
    TIniFile again{QString()};
    again.LoadFromBytes(once);
    if (again.ToBytes() != once) __builtin_trap();
    return 0;
}
