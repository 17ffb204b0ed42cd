// Attribute reading, decoding and encoding on arbitrary bytes.
#include "link/codec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = Veld::DecodeText(bytes);
    Veld::GetTextAttribute(bytes, "Text");
    if (Veld::GetAttributeView(bytes, "Pass").size() > 999) __builtin_trap();
    // A name written as a literal reads what the same name given at run time reads.
    const QByteArrayView literal = Veld::GetAttributeView(bytes, "Handle");
    const QByteArrayView general = Veld::GetAttributeView(bytes, QByteArrayView("Handle"));
    if (literal != general || literal.data() != general.data()) __builtin_trap();
    // The index reads what the plain reads read.
    const Veld::TAttributeIndex index(bytes);
    for (const QByteArrayView read : {index.View("Handle"), index.View(QByteArrayView("Handle"))})
        if (read != literal || read.data() != literal.data()) __builtin_trap();
    const QByteArrayView e = Veld::GetAttributeView(bytes, "e");
    if (index.View("e") != e || index.View("e").data() != e.data()) __builtin_trap();
    if (Veld::IsClosingUnit(bytes) != bytes.contains("</")) __builtin_trap();
    // What is encoded decodes to the same text.
    bool all = false;
    const QByteArray wire = Veld::EncodeText(text, &all);
    if (all && Veld::DecodeText(wire) != text) __builtin_trap();
    Veld::TRequest r;
    r.BeginRequest("<req");
    r.AddAttribute("User", bytes);
    r.EndRequest("/>");
    // A raw value cannot end the attribute early or close the element.
    const qsizetype written = r.OutgoingText().size() - 15; // <req User="..." />
    if (written <= 999 && Veld::GetAttributeView(r.OutgoingText(), "User").size() != written)
        __builtin_trap();
    return 0;
}
