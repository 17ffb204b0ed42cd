#pragma once

#include "link/codec.h"
#include "platform/code_page.h"
#include "terminal/request.h"

// Writes a terminal request through a request writer (the codec's TRequest,
// or the link window that sends it): "<req", each attribute in order (the
// value raw in the ANSI code page, only '"', '<' and '>' made safe), "/>".
template <class Writer> void WriteRequest(Writer& out, const TRequest& request) {
    out.BeginRequest("<req");
    for (const TAttribute& a : request.Attributes)
        out.AddAttribute(a.Name.toLatin1(), Ansi::FromUnicode(a.Value));
    out.EndRequest("/>");
}
QByteArray RequestBytes(const TRequest& request);
