#include "terminal/request_writer.h"

QByteArray RequestBytes(const TRequest& request) {
    Veld::TRequest out;
    WriteRequest(out, request);
    return out.OutgoingText();
}
