#pragma once

#include "link/codec.h"
#include "terminal/request.h"

// Writes a terminal request through a request writer (the codec's TRequest,
// or the link window that sends it): "<req", each attribute in order (text
// encoded), "/>".
template <class Writer> void WriteRequest(Writer& out, const TRequest& request) {
    out.BeginRequest("<req");
    for (const TAttribute& a : request.Attributes)
        out.AddTextAttribute(a.Name.toLatin1(), a.Value);
    out.EndRequest("/>");
}
QByteArray RequestBytes(const TRequest& request);
