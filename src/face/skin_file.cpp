#include "face/skin_file.h"

#include "common/helpers.h"
#include "platform/ini_file.h"

namespace {

const QString SetSection = QStringLiteral("Set");
const QString ShowSection = QStringLiteral("Show");
const QString ControlsSection = QStringLiteral("Controls");
const QString FontsSection = QStringLiteral("Fonts");

} // namespace

TSkinFile ReadSkin(const TIniFile& ini, const QString& suffix) {
    TSkinFile skin;
    skin.width = ini.ReadInteger(SetSection, QStringLiteral("Width"), 0);
    skin.height = ini.ReadInteger(SetSection, QStringLiteral("Height"), 0);
    skin.background = ini.ReadString(SetSection, QStringLiteral("Background"), QString());
    skin.foreground = ini.ReadString(SetSection, QStringLiteral("Foreground"), QString());
    skin.type = ini.ReadInteger(SetSection, QStringLiteral("Type"), TSkinFile::DefaultType);
    skin.alpha = ini.ReadInteger(SetSection, QStringLiteral("Alpha"), TSkinFile::DefaultAlpha);
    skin.colorKey = ini.ReadInteger(SetSection, QStringLiteral("ColorKey"), TSkinFile::DefaultColorKey);
    skin.keys = ini.ReadInteger(SetSection, QStringLiteral("Keys"), 0);
    skin.title = ini.ReadBool(ShowSection, QStringLiteral("Title"), false);
    skin.firstName = ini.ReadBool(ShowSection, QStringLiteral("FirstName"), false);
    skin.titleAfter = ini.ReadBool(ShowSection, QStringLiteral("TitleAfter"), false);

    for (const QString& line : ini.ReadSectionValues(ControlsSection)) {
        const qsizetype eq = line.indexOf(u'=');
        TSkinControl control;
        control.name = line.left(eq);
        const QStringView value = QStringView(line).sliced(eq + 1);
        if (control.IsImage()) {
            control.image = ParseImageDescriptor(value);
        } else if (control.IsLabel()) {
            control.label = ParseLabelDescriptor(value);
            ReadFont(ini, control.font, FontsSection, control.name + suffix);
        } else {
            continue;
        }
        skin.controls.push_back(std::move(control));
    }
    return skin;
}

void WriteSkin(TIniFile& ini, const TSkinFile& skin, const QString& suffix, TSkinSaveParts parts) {
    ini.WriteInteger(SetSection, QStringLiteral("Width"), skin.width);
    ini.WriteInteger(SetSection, QStringLiteral("Height"), skin.height);
    ini.WriteString(SetSection, QStringLiteral("Background"), skin.background);
    ini.WriteString(SetSection, QStringLiteral("Foreground"), skin.foreground);
    ini.WriteInteger(SetSection, QStringLiteral("Type"), skin.type);
    ini.WriteInteger(SetSection, QStringLiteral("Alpha"), skin.alpha);
    ini.WriteInteger(SetSection, QStringLiteral("ColorKey"), skin.colorKey);
    ini.WriteBool(ShowSection, QStringLiteral("Title"), skin.title);
    ini.WriteBool(ShowSection, QStringLiteral("FirstName"), skin.firstName);
    ini.WriteBool(ShowSection, QStringLiteral("TitleAfter"), skin.titleAfter);
    for (const TSkinControl& control : skin.controls) {
        if (control.IsImage()) {
            if (parts.descriptors)
                ini.WriteString(ControlsSection, control.name, ImageDescriptorText(control.image));
        } else if (control.IsLabel()) {
            if (parts.descriptors)
                ini.WriteString(ControlsSection, control.name, LabelDescriptorText(control.label));
            if (parts.fonts) WriteFont(ini, control.font, FontsSection, control.name + suffix);
        }
    }
}
