// The skin file reader, its element table and writer on arbitrary bytes.
#include "face/skin_elements.h"
#include "face/skin_file.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Descriptors on their own.
    const QString text = Ansi::ToUnicode(bytes);
    const TLabelDescriptor label = ParseLabelDescriptor(text);
    if (label.link.size() > MaxLinkLength) __builtin_trap();
    if (ParseLabelDescriptor(LabelDescriptorText(label)).link != label.link) __builtin_trap();
    const TImageDescriptor image = ParseImageDescriptor(text);
    if (ImageDescriptorText(ParseImageDescriptor(ImageDescriptorText(image))) != ImageDescriptorText(image))
        __builtin_trap();

    // A whole skin file in a module slot.
    TIniFile ini{QString()};
    ini.LoadFromBytes(bytes);
    const TSkinFile skin = ReadSkin(ini, QStringLiteral("E1"));
    TSkinElements table;
    table.Build(skin, 23, QStringLiteral("E1"));
    if (table.Rows().size() > TSkinElements::MaxRows) __builtin_trap();
    for (const TSkinElement& row : table.Rows()) {
        table.FindByName(row.name);
        table.FindLinkedLabel(row.name);
        table.FindByCode(row.code, u'L');
    }
    TSkinFile saved = skin;
    saved.controls = table.FileControls(23);
    TIniFile out{QString()};
    WriteSkin(out, saved, QStringLiteral("E1"), {true, true});
    TIniFile again{QString()};
    again.LoadFromBytes(out.ToBytes());
    ReadSkin(again, QStringLiteral("E1"));
    return 0;
}
