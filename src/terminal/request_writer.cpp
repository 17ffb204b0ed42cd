#include "terminal/request_writer.h"

void WriteRequest(Veld::TRequest& out, const TRequest& request) {
    out.BeginRequest("<req");
    for (const TAttribute& a : request.Attributes) {
        const QByteArray name = a.Name.toLatin1();
        out.AddTextAttribute(name, a.Value);
    }
    out.EndRequest("/>");
}

QByteArray RequestBytes(const TRequest& request) {
    Veld::TRequest out;
    WriteRequest(out, request);
    return out.OutgoingText();
}
